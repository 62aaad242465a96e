#include "PresetBrowserTestSupport.h"

#include "EditorStyle.h"
#include "PictureFiles.h"
#include "ProcessorTestSupport.h"

#include <array>

namespace
{
const std::array<juce::Colour, 5> tabColours { juce::Colour (255, 95, 158), juce::Colour (88, 216, 255),
                                               juce::Colour (169, 121, 255), juce::Colour (255, 143, 79),
                                               juce::Colour (255, 223, 102) };

// A program index outside the factory list, as a restored state may bring back.
void restoreWithProgramOutsideTheList (OlvanProcessor& processor, int program)
{
    const auto root = savedDocument (processor);
    ASSERT_NE (root, nullptr);
    root->setAttribute ("activeAB", 0);
    root->setAttribute ("presetIndexA", program);

    restoreState (processor, makeStateChunk (*root));
    ASSERT_EQ (processor.getCurrentProgram(), program);
}
} // namespace

class PresetBrowserPaint : public PresetBrowserTest
{
protected:
    // Every row whose accent bar shows in its tab's colour, as (tab, entry).
    std::vector<std::pair<int, int>> rowsWithAccentBar()
    {
        const auto snapshot = browser.createComponentSnapshot (browser.getLocalBounds(), true, 1.0f);
        std::vector<std::pair<int, int>> accented;

        for (int tab = 0; tab < 5; ++tab)
        {
            for (int entry = 0; entry < 8; ++entry)
            {
                const auto row = rowBounds (tab, entry);
                const auto pixel = snapshot.getPixelAt (juce::roundToInt (row.getX() + 1.5f),
                                                        juce::roundToInt (row.getCentreY()));

                if (pixel == tabColours[static_cast<size_t> (tab)])
                    accented.emplace_back (tab, entry);
            }
        }

        return accented;
    }
};

TEST_F (PresetBrowserPaint, TheCurrentPresetIsHighlightedInItsOwnColumnOnly)
{
    using Rows = std::vector<std::pair<int, int>>;

    EXPECT_EQ (rowsWithAccentBar(), (Rows { { 0, 0 } })) << "Worship Vocal, the first preset";

    ASSERT_TRUE (processor.loadPreset (20));
    EXPECT_EQ (rowsWithAccentBar(), (Rows { { 1, 5 } })) << "Soft Felt Piano, sixth in TECLAS";

    ASSERT_TRUE (processor.loadPreset (39));
    EXPECT_EQ (rowsWithAccentBar(), (Rows { { 4, 7 } })) << "Final Touch, last in PRODUCCION";

    restoreWithProgramOutsideTheList (processor, 99);
    EXPECT_TRUE (rowsWithAccentBar().empty());

    restoreWithProgramOutsideTheList (processor, -1);
    EXPECT_TRUE (rowsWithAccentBar().empty());
}

// Renders for the eye at the reference size and at the smallest and largest windows, over a
// dark background with room for the shadow.
TEST_F (PresetBrowserPaint, RendersForReview)
{
    ASSERT_TRUE (processor.loadPreset (21));

    for (const auto size : { juce::Point<int> (1360, 790), juce::Point<int> (713, 414), juce::Point<int> (1632, 948) })
    {
        browser.setSize (size.x, size.y);

        constexpr int margin = 24;
        juce::Image image (juce::Image::ARGB, size.x + 2 * margin, size.y + 2 * margin, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colour (40, 36, 32));
            g.setOrigin ({ margin, margin });
            browser.paintEntireComponent (g, true);
        }

        const auto name = "preset-browser-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png";
        ASSERT_TRUE (pictureFiles::writePng (image, "browser-renders", name)) << name;
    }
}
