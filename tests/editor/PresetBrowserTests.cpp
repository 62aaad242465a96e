/*
 * Tests NorvelPresetBrowser's category classifier, its size-dependent layout and how it answers a
 * mouse release. The static tests call classifyPresetCategory and layoutFor directly. The fixture
 * tests release the mouse on an overlay at 1360 x 790, at points taken from the same layout, and
 * read the preset indices its handler records. A release on a row picks that row's preset and
 * leaves the overlay open. A release on the close box hides the overlay without a pick, and a
 * release anywhere else does nothing.
 */
#include "PresetBrowserTestSupport.h"

#include <array>

namespace
{
// Column numbers 0 to 4 as classifyPresetCategory returns them, leftmost first.
enum Tab
{
    vocales,
    teclas,
    instrumentos,
    ritmo,
    produccion
};
} // namespace

TEST (PresetBrowserCategories, TheFirstMatchingKeywordDecidesTheTab)
{
    struct Case
    {
        const char* category;
        int tab;
    };

    // Mixed categories show the precedence, wherever the words stand in the string: vocal beats
    // keys, keys beat master, drum beats bus. Case does not matter, and anything unmatched, empty
    // included, goes to instrumentos.
    const Case cases[] = {
        { "Worship / Voice", vocales },
        { "Vocal", vocales },
        { "Choir", vocales },
        { "Jazz / Keys", teclas },
        { "Worship / Piano", teclas },
        { "Rhodes", teclas },
        { "PIANO", teclas },
        { "Drums", ritmo },
        { "Rhythm", ritmo },
        { "Percussion", ritmo },
        { "Production", produccion },
        { "Mix Bus", produccion },
        { "Mastering", produccion },
        { "Jazz / Bass", instrumentos },
        { "Instrument", instrumentos },
        { "General", instrumentos },
        { "", instrumentos },
        { "Keys / Vocal", vocales },
        { "Bus / Drum", ritmo },
        { "Master Keys", teclas },
    };

    for (const auto& c : cases)
    {
        // The name is full of keywords of other tabs: only the category may count.
        const Preset preset { "Vocal Piano Drum Bus", c.category, {} };
        // The expected tab is compared as a plain int, so the enum order must match the
        // classifier's numbering.
        EXPECT_EQ (NorvelPresetBrowser::classifyPresetCategory (preset), c.tab) << c.category;
    }
}

TEST (PresetBrowserLayout, ScaleFollowsTheWidthWithinLimits)
{
    struct Case
    {
        int width;
        float scale;
    };

    // Scale is width / 1360, held between 0.62 and 1.15. For example, 713 / 1360 ≈ 0.52 rises to
    // 0.62, and 1632 / 1360 = 1.2 drops to 1.15.
    for (const auto& c : { Case { 1360, 1.0f }, Case { 700, 0.62f }, Case { 713, 0.62f }, Case { 1000, 1000.0f / 1360.0f },
                           Case { 1632, 1.15f }, Case { 2000, 1.15f } })
        EXPECT_FLOAT_EQ (NorvelPresetBrowser::layoutFor (c.width, 790).scale, c.scale) << c.width;
}

TEST (PresetBrowserLayout, ReferenceSize)
{
    const auto layout = NorvelPresetBrowser::layoutFor (1360, 790);

    // The close box's right edge is 1342, 18 in from the 1360 width, and its bottom is 44.
    EXPECT_EQ (layout.closeBox, juce::Rectangle<float> (1272.0f, 14.0f, 70.0f, 30.0f));
    EXPECT_FLOAT_EQ (layout.columnWidth, 256.0f);
    EXPECT_FLOAT_EQ (layout.rowsTop, 114.0f);
    EXPECT_FLOAT_EQ (layout.rowPitch, 55.0f) << "the fitted 82.25 is capped";
    EXPECT_FLOAT_EQ (layout.columnLeft (4), 1084.0f);
    // Row (1, 2) starts at 114 + 2 × 55 = 224 and is 52 tall, leaving a 3-unit gap to the next
    // row.
    EXPECT_EQ (layout.row (1, 2), juce::Rectangle<float> (289.0f, 224.0f, 250.0f, 52.0f));

    // Row 11 ends at 114 + 11 × 55 + 52 = 771, which fits in 790; row 12 would end at 826, which
    // does not.
    EXPECT_LE (layout.row (0, 11).getBottom(), 790.0f) << "twelve whole rows fit";
    EXPECT_GT (layout.row (0, 12).getBottom(), 790.0f);
}

TEST (PresetBrowserLayout, RowPitchFollowsTheHeightWithinLimits)
{
    struct Case
    {
        int width, height;
        float pitch;
    };

    // At scale 1 the pitch is (height − 132) / 8, kept between 29 and 55. A height of 300 gives
    // 21, raised to 29; 500 gives 46, inside the range. Both limits scale with the layout.
    for (const auto& c : { Case { 1360, 300, 29.0f },                              // 21 raised
                           Case { 1360, 500, (500.0f - 114.0f - 18.0f) / 8.0f },  // fitted
                           Case { 713, 414, 55.0f * 0.62f },                       // smallest window
                           Case { 713, 200, 29.0f * 0.62f },
                           Case { 1632, 948, 55.0f * 1.15f } })                    // largest window
        EXPECT_FLOAT_EQ (NorvelPresetBrowser::layoutFor (c.width, c.height).rowPitch, c.pitch)
            << c.width << " x " << c.height;
}

// The factory list fills every tab with eight presets, each tab in the list's order.
TEST_F (PresetBrowserTest, EveryRowPicksItsPreset)
{
    // Each tab's preset indices in its row order; the indices rise within a tab, following the
    // factory list.
    const std::array<std::array<int, 8>, 5> expected { {
        { 0, 1, 2, 3, 4, 16, 17, 18 },
        { 5, 6, 7, 8, 19, 20, 21, 22 },
        { 9, 10, 11, 12, 23, 24, 25, 26 },
        { 13, 14, 27, 28, 29, 30, 31, 32 },
        { 15, 33, 34, 35, 36, 37, 38, 39 },
    } };

    for (int tab = 0; tab < 5; ++tab)
    {
        // Entry 8 probes a ninth row, which must not exist.
        for (int entry = 0; entry < 9; ++entry)
        {
            picks.clear();
            releaseAt (rowBounds (tab, entry).getCentre());

            if (entry < 8)
                EXPECT_EQ (picks, std::vector<int> { expected[static_cast<size_t> (tab)][static_cast<size_t> (entry)] })
                    << "tab " << tab << " entry " << entry;
            else
                EXPECT_TRUE (picks.empty()) << "tab " << tab << " has a ninth row";
        }
    }

    // Rows only report picks through the handler; they never hide the overlay.
    EXPECT_TRUE (browser.isVisible()) << "a pick leaves closing to the editor";
}

TEST_F (PresetBrowserTest, RowEdgesAndGapsPickNothing)
{
    struct Case
    {
        const char* where;
        juce::Point<float> position;
        int pick;
    };

    // Row (2, 3) holds preset 12, per the table above.
    const auto row = rowBounds (2, 3);
    const auto nextRow = rowBounds (2, 4);
    const auto rightNeighbour = rowBounds (3, 3);

    // Rows count their top and left edges as inside and their right and bottom edges as outside.
    // Gaps and headings pick nothing.
    const Case cases[] = {
        { "top-left corner", row.getTopLeft(), 12 },
        { "just inside the bottom-right corner", row.getBottomRight() - juce::Point<float> (0.01f, 0.01f), 12 },
        { "right edge", { row.getRight(), row.getCentreY() }, -1 },
        { "bottom edge", { row.getCentreX(), row.getBottom() }, -1 },
        { "gap between rows", { row.getCentreX(), (row.getBottom() + nextRow.getY()) / 2.0f }, -1 },
        { "gap between columns", { (row.getRight() + rightNeighbour.getX()) / 2.0f, row.getCentreY() }, -1 },
        { "left of the first column", { 10.0f, rowBounds (0, 0).getCentreY() }, -1 },
        { "title", { 100.0f, 28.0f }, -1 },
        { "subtitle", { 100.0f, 53.0f }, -1 },
        { "heading", { rowBounds (1, 0).getCentreX(), 95.0f }, -1 },
    };

    for (const auto& c : cases)
    {
        picks.clear();
        releaseAt (c.position);
        EXPECT_EQ (picks, c.pick < 0 ? std::vector<int>() : std::vector<int> { c.pick }) << c.where;
        EXPECT_TRUE (browser.isVisible()) << c.where;
    }
}

TEST_F (PresetBrowserTest, TheReleasePointDecidesThePick)
{
    // Pressed on preset 0 but released on tab 4, entry 1, so preset 33 is picked.
    releaseAt (rowBounds (4, 1).getCentre(), rowBounds (0, 0).getCentre());
    EXPECT_EQ (picks, std::vector<int> { 33 });

    picks.clear();
    releaseAt ({ 100.0f, 28.0f }, rowBounds (0, 0).getCentre());
    EXPECT_TRUE (picks.empty());
}

TEST_F (PresetBrowserTest, CloseBoxHidesWithoutPicking)
{
    // The close box's top-left corner, its centre and just inside its far corner all hide the
    // overlay.
    for (const auto& position : { juce::Point<float> (1272.0f, 14.0f), juce::Point<float> (1307.0f, 29.0f),
                                  juce::Point<float> (1341.9f, 43.9f) })
    {
        // Shown again on each pass, because a hit hides it.
        browser.setVisible (true);
        releaseAt (position);
        EXPECT_FALSE (browser.isVisible()) << position.toString();
    }

    // The right edge at 1342 and the bottom edge at 44 are outside the box.
    for (const auto& position : { juce::Point<float> (1342.0f, 29.0f), juce::Point<float> (1307.0f, 44.0f) })
    {
        browser.setVisible (true);
        releaseAt (position);
        EXPECT_TRUE (browser.isVisible()) << position.toString();
    }

    EXPECT_TRUE (picks.empty());
}

TEST_F (PresetBrowserTest, ScaledOverlayPicksAtItsOwnGeometry)
{
    // At the smallest width the layout scale is 0.62.
    browser.setSize (713, 414);
    const auto s = 0.62f;

    releaseAt (rowBounds (3, 7).getCentre());
    EXPECT_EQ (picks, std::vector<int> { 32 });

    picks.clear();
    // Half of the 3-unit gap below the row, scaled, lands between rows.
    releaseAt ({ rowBounds (3, 7).getCentreX(), rowBounds (3, 7).getBottom() + 1.5f * s });
    EXPECT_TRUE (picks.empty());

    // The scaled close box begins 88 × s from the right edge and 14 × s from the top; one pixel
    // inside that corner must hide the overlay.
    releaseAt ({ 713.0f - 88.0f * s + 1.0f, 14.0f * s + 1.0f });
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (picks.empty());
}

TEST (PresetBrowserWithoutHandler, ARowClickDoesNothing)
{
    OlvanProcessor processor;
    // The handler is empty, so a row release must leave the overlay open and do nothing else.
    NorvelPresetBrowser browser (processor, {});
    browser.setSize (1360, 790);
    browser.setVisible (true);

    releaseMouseAt (browser, NorvelPresetBrowser::layoutFor (1360, 790).row (0, 0).getCentre());

    EXPECT_TRUE (browser.isVisible());
}

// With an unreadable preset document the overlay shows its headings and no rows.
TEST (PresetBrowserWithoutPresets, OnlyTheCloseBoxAnswers)
{
    OlvanProcessor processor;
    // With no presets, the first row of every column must stay silent.
    processor.presets.clear();
    std::vector<int> picks;
    NorvelPresetBrowser browser (processor, [&picks] (int index) { picks.push_back (index); });
    browser.setSize (1360, 790);
    browser.setVisible (true);

    const auto layout = NorvelPresetBrowser::layoutFor (1360, 790);

    for (int tab = 0; tab < 5; ++tab)
        releaseMouseAt (browser, layout.row (tab, 0).getCentre());

    EXPECT_TRUE (picks.empty());
    EXPECT_TRUE (browser.isVisible());
    // The overlay still paints into a valid image when it has no rows.
    EXPECT_TRUE (browser.createComponentSnapshot (browser.getLocalBounds()).isValid());

    releaseMouseAt (browser, layout.closeBox.getCentre());
    EXPECT_FALSE (browser.isVisible());
}
