/*
 * Checks, from a snapshot of the preset browser at scale 1, that every text it shows is drawn in
 * the expected font, place and colour. The test builds one list of expected texts: the title, the
 * subtitle and the close box at fixed spots, then one heading per column, then each preset name in
 * the next free row of its category's column. It then reads each entry out of the same snapshot
 * with drawnText::read and requires both some drawn pixels and no mismatches.
 */
#include "DrawnTextSupport.h"
#include "EditorStyle.h"
#include "PresetBrowserTestSupport.h"

#include <array>

// Every text of the preset library, read from a picture of the overlay at its reference size
// (scale 1): the title, the subtitle, "CERRAR", the five headings and all preset names upper-cased,
// each in its font, place and colour.
namespace
{
using PresetBrowserTexts = PresetBrowserTest;

const juce::Colour paleCream { 255, 238, 201 };
const juce::Colour cream { 235, 226, 214 };

// A column's heading and its colour; the colour is also used for the current preset's name in that
// column.
struct Heading
{
    juce::String text;
    juce::Colour colour;
};

// A function-local static built on first use; the position in the array is the column index passed
// to layout.columnLeft and compared with classifyPresetCategory's result.
const std::array<Heading, 5>& headings()
{
    static const std::array<Heading, 5> list { {
        { "VOCALES", juce::Colour (255, 95, 158) },
        { "TECLAS", juce::Colour (88, 216, 255) },
        { "INSTRUMENTOS", juce::Colour (169, 121, 255) },
        { "RITMO", juce::Colour (255, 143, 79) },
        { juce::String (juce::CharPointer_UTF8 ("PRODUCCI\xc3\x93N")), juce::Colour (255, 223, 102) },
    } };
    return list;
}

// One check: `what` labels the trace, `expected` says what drawnText::read should find, and
// `compared` limits the part of the snapshot that is compared.
struct ShownText
{
    juce::String what;
    drawnText::Expected expected;
    juce::Rectangle<int> compared;  // its first row holds no text
};
} // namespace

TEST_F (PresetBrowserTexts, ShowsItsTitlesHeadingsAndUpperCasedNamesWhereTheyBelong)
{
    // Makes preset 20 current, so exactly one name below is drawn bold in its heading colour.
    ASSERT_TRUE (processor.loadPreset (20));
    const auto current = processor.getCurrentProgram();
    const auto width = browser.getWidth();
    const auto layout = NorvelPresetBrowser::layoutFor (width, browser.getHeight());
    // Every hard-coded pixel position below assumes the reference scale.
    ASSERT_FLOAT_EQ (layout.scale, 1.0f);

    // Title and subtitle run up to the close box.
    const auto leftOfCloseBox = [&] (juce::Rectangle<int> area)
    { return area.withRight (juce::jmin (area.getRight(), juce::roundToInt (layout.closeBox.getX()) - 2)); };

    // The title's right edge is only a starting width; leftOfCloseBox then stops it 2 pixels
    // before the close box if it would reach further.
    const juce::Rectangle<int> title { 24, 14, width - 110, 30 };
    const juce::Rectangle<int> subtitle { 24, 43, width - 80, 20 };
    const auto closeBox = layout.closeBox.toNearestInt();

    std::vector<ShownText> texts {
        { "title",
          { "BIBLIOTECA DE PRESETS", makeArialFont (17.0f, true), title.toFloat(), juce::Justification::centredLeft, paleCream },
          leftOfCloseBox (title) },
        { "subtitle",
          { juce::String (juce::CharPointer_UTF8 ("VOCAL  /  TECLAS  /  INSTRUMENTOS  /  RITMO  /  PRODUCCI\xc3\x93N")),
            makeArialFont (11.0f, false), subtitle.toFloat(), juce::Justification::centredLeft, cream.withAlpha (0.64f) },
          leftOfCloseBox (subtitle) },
        { "close box",
          { "CERRAR", makeArialFont (12.0f, true), closeBox.toFloat(), juce::Justification::centred, cream },
          closeBox.reduced (3) },
    };

    // Each heading sits at y 79, 28 pixels tall, inset 4 pixels from each side of its column and
    // aligned to the bottom left.
    for (size_t tab = 0; tab < headings().size(); ++tab)
    {
        const auto& heading = headings()[tab];
        const auto area = juce::Rectangle<float> (layout.columnLeft (static_cast<int> (tab)) + 4.0f, 79.0f,
                                                  layout.columnWidth - 8.0f, 28.0f)
                              .toNearestInt();
        texts.push_back ({ heading.text,
                           { heading.text, makeArialFont (13.0f, true), area.toFloat(), juce::Justification::bottomLeft,
                             heading.colour.withAlpha (0.95f) },
                           area });
    }

    // Rows used so far in each column; it gives each preset its row in the order of
    // processor.presets.
    std::array<int, 5> entries {};

    for (size_t index = 0; index < processor.presets.size(); ++index)
    {
        const auto& preset = processor.presets[index];
        const auto tab = static_cast<size_t> (NorvelPresetBrowser::classifyPresetCategory (preset));
        // The post-increment gives the first preset of a column row 0, the next row 1, and so on.
        const auto row = layout.row (static_cast<int> (tab), entries[tab]++);
        const auto isCurrent = static_cast<int> (index) == current;
        // The name is inset 13 pixels left and right and 1 pixel top and bottom inside its row.
        const auto area = juce::Rectangle<float> (row.getX() + 13.0f, row.getY() + 1.0f, row.getWidth() - 26.0f,
                                                  row.getHeight() - 2.0f)
                              .toNearestInt();
        // The compared area drops 2 more pixels top and bottom.
        texts.push_back ({ preset.name,
                           { preset.name.toUpperCase(), makeArialFont (12.5f, isCurrent), area.toFloat(),
                             juce::Justification::centredLeft,
                             isCurrent ? headings()[tab].colour : cream.withAlpha (0.9f) },
                           area.reduced (0, 2) });
    }

    // One snapshot of the whole component at scale 1, clipped to its bounds, serves every check.
    const auto shot = browser.createComponentSnapshot (browser.getLocalBounds(), true, 1.0f);

    for (const auto& shown : texts)
    {
        SCOPED_TRACE (shown.what);
        const auto reading = drawnText::read (shot, shown.expected, shown.compared);
        // Requiring more than 10 text pixels keeps the zero-mismatch check from passing on an area
        // where nothing was drawn.
        EXPECT_GT (reading.textPixels, 10);
        EXPECT_EQ (reading.mismatches, 0) << "does not show \"" << shown.expected.text << "\"";
    }
}
