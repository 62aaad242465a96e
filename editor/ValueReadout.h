#pragma once

#include <juce_core/juce_core.h>

// The text a knob's value box shows on the faceplate.
enum class ReadoutFormat
{
    oneDecimal,  // "35.0"
    decibels,    // "-1.5 dB"
    percent,     // "38 %"
    hertz        // "1000 Hz"
};

// The value with one decimal place (decibels and plain numbers) or rounded to a whole number,
// halves away from zero (percent and hertz), then the unit after a space; empty while bypassed.
juce::String valueReadoutText (double value, ReadoutFormat format, bool bypassed);
