/*
 * Checks how parsePresetDocument turns JSON text into a list of Preset records. Documents without
 * a usable presets array give an empty list, and every array element gives exactly one preset,
 * with fallbacks. Values become floats, document order is kept and the last of a duplicate key
 * wins. valuesOf and parseOnePresetList let each case state only the array contents and compare
 * whole value sets in one expectation.
 */
#include "Preset.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// Copying into a std::map sorts the ids, so the comparison does not depend on the order the preset
// keeps its values in.
std::map<std::string, float> valuesOf (const Preset& preset)
{
    std::map<std::string, float> values;
    for (const auto& [id, value] : preset.values)
        values[id.toStdString()] = value;
    return values;
}

std::vector<Preset> parseOnePresetList (const std::string& elementsJson)
{
    // The element text is spliced in raw, so several comma-separated elements also work, as the
    // ordering test uses.
    return parsePresetDocument ("{ \"version\": 1, \"presets\": [ " + elementsJson + " ] }");
}
} // namespace

TEST (PresetDocument, DocumentsWithoutPresetsGiveAnEmptyList)
{
    // Each entry fails in a different way: empty or truncated text, text that is not JSON, a top
    // level that is not an object, an object with no presets key, or a presets member that is
    // empty, null, a number, a string holding array-like text, or an object.
    const char* documents[] {
        "",
        "{ \"presets\": [ { \"name\": \"A\" } ",
        "not json at all",
        "null",
        "42",
        "[ { \"name\": \"A\" } ]",
        "\"presets\"",
        "{}",
        "{ \"version\": 1 }",
        "{ \"presets\": [] }",
        "{ \"presets\": null }",
        "{ \"presets\": 3 }",
        "{ \"presets\": \"[ { } ]\" }",
        "{ \"presets\": { \"name\": \"A\" } }",
    };

    for (const auto* document : documents)
        EXPECT_TRUE (parsePresetDocument (document).empty()) << document;
}

TEST (PresetDocument, ElementsFallBackToUnnamedGeneralAndNoValues)
{
    struct Case
    {
        const char* element;
        const char* name;
        const char* category;
        std::map<std::string, float> values;
    };

    // Any element that is not an object still yields a preset called Unnamed in General. Explicit
    // nulls give empty strings rather than the fallbacks. A numeric name becomes its text, and a
    // values member that is not an object gives no values.
    const Case cases[] {
        { "3", "Unnamed", "General", {} },
        { "\"Vocal\"", "Unnamed", "General", {} },
        { "null", "Unnamed", "General", {} },
        { "[ 1, 2 ]", "Unnamed", "General", {} },
        { "{}", "Unnamed", "General", {} },
        { "{ \"name\": null, \"category\": null }", "", "", {} },
        { "{ \"name\": 7, \"category\": \"Keys\" }", "7", "Keys", {} },
        { "{ \"name\": \"A\", \"values\": 5 }", "A", "General", {} },
        { "{ \"name\": \"A\", \"values\": [ 1, 2 ] }", "A", "General", {} },
        { "{ \"name\": \"A\", \"values\": \"input\" }", "A", "General", {} },
        { "{ \"category\": \"Drums\", \"values\": { \"input\": 1.5 } }", "Unnamed", "Drums", { { "input", 1.5f } } },
    };

    for (const auto& c : cases)
    {
        const auto presets = parseOnePresetList (c.element);
        ASSERT_EQ (presets.size(), 1u) << c.element;
        EXPECT_EQ (presets[0].name.toStdString(), c.name) << c.element;
        EXPECT_EQ (presets[0].category.toStdString(), c.category) << c.element;
        EXPECT_EQ (valuesOf (presets[0]), c.values) << c.element;
    }
}

TEST (PresetDocument, ValuesAreConvertedToNumbers)
{
    // Worked conversions: true gives 1 and false 0; a string is read as its leading number, so
    // "12abc" gives 12 and "abc" gives 0; null, objects and arrays give 0; 1e3 gives 1000.
    const auto presets = parseOnePresetList (
        "{ \"name\": \"A\", \"values\": { \"yes\": true, \"no\": false, \"leading\": \"12abc\", \"text\": \"abc\","
        " \"nothing\": null, \"object\": { \"x\": 1 }, \"list\": [ 4 ], \"negative\": -3.25, \"whole\": 2,"
        " \"large\": 1e3 } }");

    ASSERT_EQ (presets.size(), 1u);
    const std::map<std::string, float> expected {
        { "yes", 1.0f },    { "no", 0.0f },      { "leading", 12.0f }, { "text", 0.0f },  { "nothing", 0.0f },
        { "object", 0.0f }, { "list", 0.0f },    { "negative", -3.25f }, { "whole", 2.0f }, { "large", 1000.0f },
    };
    EXPECT_EQ (valuesOf (presets[0]), expected);
}

TEST (PresetDocument, KeepsDocumentOrderAndTheLastOfDuplicateKeys)
{
    // The middle element 0 is not an object, yet it still becomes the second preset, named
    // Unnamed, so preset positions stay aligned with the array.
    const auto presets = parseOnePresetList (
        "{ \"name\": \"First\", \"values\": { \"gain\": 1.0, \"gain\": 2.5 } }, 0, { \"name\": \"Third\" }");

    ASSERT_EQ (presets.size(), 3u);
    EXPECT_EQ (presets[0].name, "First");
    // gain appears twice in one object, and the later 2.5 replaces the earlier 1.0.
    EXPECT_EQ (valuesOf (presets[0]), (std::map<std::string, float> { { "gain", 2.5f } }));
    EXPECT_EQ (presets[1].name, "Unnamed");
    EXPECT_EQ (presets[2].name, "Third");
}
