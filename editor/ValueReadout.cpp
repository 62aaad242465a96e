/*
 * Turns a knob's value into its faceplate readout, choosing the rounding and the unit by format,
 * and gives empty text while bypassed.
 */
#include "ValueReadout.h"

#include <cmath>

namespace
{
juce::String wholeNumber (double value)
{
    // std::round takes halves away from zero: 37.5 gives 38 and -0.5 gives -1.
    return juce::String (static_cast<juce::int64> (std::round (value)));
}
} // namespace

juce::String valueReadoutText (double value, ReadoutFormat format, bool bypassed)
{
    if (bypassed)
        return {};

    switch (format)
    {
        case ReadoutFormat::oneDecimal: return juce::String (value, 1);
        case ReadoutFormat::decibels: return juce::String (value, 1) + " dB";
        case ReadoutFormat::percent: return wholeNumber (value) + " %";
        case ReadoutFormat::hertz: return wholeNumber (value) + " Hz";
    }

    return {};
}
