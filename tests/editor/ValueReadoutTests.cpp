/*
 * Table-driven check of valueReadoutText for each format. The cases cover rounding to one decimal
 * or to a whole number, signs and units. Every bypassed case, whatever its value or format, must
 * give an empty string.
 */
#include "ValueReadout.h"

#include <gtest/gtest.h>

TEST (ValueReadout, WritesEachKnobsValueInItsFormat)
{
    const struct
    {
        double value;
        ReadoutFormat format;
        bool bypassed;
        const char* text;
    } cases[] {
        { 35.0, ReadoutFormat::oneDecimal, false, "35.0" },
        { 8.0, ReadoutFormat::oneDecimal, false, "8.0" },
        { 37.46, ReadoutFormat::oneDecimal, false, "37.5" },
        { -1.5, ReadoutFormat::decibels, false, "-1.5 dB" },
        { 0.0, ReadoutFormat::decibels, false, "0.0 dB" },
        { 24.0, ReadoutFormat::decibels, false, "24.0 dB" },
        { 37.5, ReadoutFormat::percent, false, "38 %" },
        { 38.5, ReadoutFormat::percent, false, "39 %" },        // halves away from zero, not to even
        { 0.4, ReadoutFormat::percent, false, "0 %" },
        { 99.49, ReadoutFormat::percent, false, "99 %" },
        { -2.5, ReadoutFormat::percent, false, "-3 %" },
        { -0.4, ReadoutFormat::percent, false, "0 %" },         // no "-0"
        { 1000.0, ReadoutFormat::hertz, false, "1000 Hz" },
        { 79.5, ReadoutFormat::hertz, false, "80 Hz" },
        { 35.0, ReadoutFormat::oneDecimal, true, "" },
        { -1.5, ReadoutFormat::decibels, true, "" },
        { 37.5, ReadoutFormat::percent, true, "" },
        { 1000.0, ReadoutFormat::hertz, true, "" },
    };

    // The failure message adds the value and whether it was bypassed, since the same value can
    // appear in several rows.
    for (const auto& c : cases)
        EXPECT_EQ (valueReadoutText (c.value, c.format, c.bypassed), juce::String (c.text))
            << c.value << (c.bypassed ? " bypassed" : "");
}
