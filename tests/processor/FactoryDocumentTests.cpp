/*
 * Checks the embedded factory preset JSON against FactoryPresetTable in three ways: byte for byte
 * against text rebuilt from the table, value by value through parsePresetDocument, and by
 * confirming that the presets whose mode is 1 are exactly factoryLimitPresets. expectedFactoryText
 * fixes the layout: one preset per line, values with one decimal, and blank lines after certain
 * rows.
 */
#include "FactoryPresetTable.h"
#include "NorvelBinaryData.h"
#include "Preset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace
{
std::string embeddedFactoryText()
{
    return std::string (BinaryData::factory_json, static_cast<size_t> (BinaryData::factory_jsonSize));
}

std::string oneDecimal (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.1f", value);
    return text;
}

// The document as it is laid out: one preset per line, a blank line closing each group.
std::string expectedFactoryText()
{
    // Row indices followed by a blank line; for example 15 is "Mix Bus Candle", so a blank line
    // comes before "Spoken Olvan".
    const std::set<size_t> groupEnds { 15, 18, 22, 26, 32 };

    std::string text = "{\n  \"version\": 1,\n  \"presets\": [\n";

    for (size_t i = 0; i < factoryPresetTable.size(); ++i)
    {
        const auto& row = factoryPresetTable[i];
        text += std::string ("    { \"name\": \"") + row.name + "\", \"category\": \"" + row.category + "\", \"values\": { ";

        for (size_t v = 0; v < factoryValueIds.size(); ++v)
            text += std::string (v == 0 ? "" : ", ") + "\"" + factoryValueIds[v] + "\": " + oneDecimal (row.values[v]);

        // Every row but the last ends with a comma, as JSON requires.
        text += i + 1 < factoryPresetTable.size() ? " } },\n" : " } }\n";

        if (groupEnds.count (i) != 0)
            text += "\n";
    }

    return text + "  ]\n}\n";
}
} // namespace

TEST (FactoryDocument, IsTheExactShippedText)
{
    const auto text = embeddedFactoryText();

    // The fixed size and the absence of carriage returns catch a change to the file's line endings
    // before the text comparison does.
    EXPECT_EQ (BinaryData::factory_jsonSize, 9959);
    EXPECT_EQ (text.find ('\r'), std::string::npos);
    EXPECT_EQ (text, expectedFactoryText());
}

TEST (FactoryDocument, ParsesToTheFortyFactoryPresets)
{
    const auto presets = parsePresetDocument (juce::String::fromUTF8 (BinaryData::factory_json, BinaryData::factory_jsonSize));

    ASSERT_EQ (presets.size(), factoryPresetTable.size());

    for (size_t i = 0; i < presets.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& row = factoryPresetTable[i];
        EXPECT_EQ (presets[i].name, juce::String (row.name));
        EXPECT_EQ (presets[i].category, juce::String (row.category));
        ASSERT_EQ (presets[i].values.size(), factoryValueIds.size());

        for (size_t v = 0; v < factoryValueIds.size(); ++v)
        {
            // Each of the eleven ids must be present; ASSERT stops this row before dereferencing a
            // missing entry.
            const auto entry = presets[i].values.find (factoryValueIds[v]);
            ASSERT_NE (entry, presets[i].values.end()) << factoryValueIds[v];
            EXPECT_FLOAT_EQ (entry->second, static_cast<float> (row.values[v])) << factoryValueIds[v];
        }
    }
}

TEST (FactoryDocument, EightPresetsSelectLimit)
{
    const auto presets = parsePresetDocument (juce::String::fromUTF8 (BinaryData::factory_json, BinaryData::factory_jsonSize));

    std::vector<int> limitPresets;
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].values.at ("mode") == 1.0f)
            limitPresets.push_back (static_cast<int> (i));

    EXPECT_EQ (limitPresets, std::vector<int> (factoryLimitPresets.begin(), factoryLimitPresets.end()));
}
