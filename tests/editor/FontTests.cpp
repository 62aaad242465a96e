#include "EditorStyle.h"

#include <gtest/gtest.h>

// The layout's texts are measured for Arial. Debian has no Arial: JUCE finds no typeface of that
// name and, when it shapes a text, falls back to its default sans-serif choice. That must be
// Liberation Sans (Arial's metrics), in the asked-for weight, not a wider face.
TEST (EditorFont, ArialFallsBackToATypefaceWithArialMetrics)
{
    for (const bool bold : { false, true })
    {
        const auto font = makeArialFont (18.0f, bold);
        EXPECT_EQ (font.getTypefaceName(), "Arial");
        EXPECT_FLOAT_EQ (font.getHeight(), 18.0f);

        for (const auto* text : { "PEAK REDUCTION", "BIBLIOTECA DE PRESETS PRODUCCI\xc3\x93N", "\xe2\x88\x92" })
        {
            const auto drawnWith = font.findSuitableFontForText (juce::String::fromUTF8 (text));
            const auto typeface = drawnWith.getTypefacePtr();
            ASSERT_NE (typeface, nullptr) << text;
            EXPECT_EQ (typeface->getName(), "Liberation Sans") << text;
            EXPECT_EQ (typeface->getStyle(), bold ? "Bold" : "Regular") << text;
        }
    }
}
