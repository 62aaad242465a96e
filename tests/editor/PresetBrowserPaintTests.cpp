#include "PresetBrowserTestSupport.h"

#include "EditorStyle.h"
#include "ImageTestSupport.h"
#include "PictureFiles.h"
#include "ProcessorTestSupport.h"

#include <array>
#include <functional>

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

// The kept picture is blended over what lies beneath once, where drawing the content directly lays
// it over twice, so its translucent edge may round differently by this much in a colour channel.
constexpr int roundingTolerance = 2;

int largestDifference (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
    int largest = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            largest = juce::jmax (largest, imageTest::largestChannelDifference (first.getPixelColour (x, y),
                                                                                second.getPixelColour (x, y)));

    return largest;
}

// An opaque picture of a component's size at a pixel scale, filled with a colour for the
// overlay's translucent edge to show over, and painted by the given function in the component's
// coordinates.
template <typename Paint>
juce::Image paintedAtScale (const juce::Component& component, float pixelScale, Paint&& paint)
{
    juce::Image image (juce::Image::RGB, juce::roundToInt (static_cast<float> (component.getWidth()) * pixelScale),
                       juce::roundToInt (static_cast<float> (component.getHeight()) * pixelScale), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (120, 110, 96));
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    paint (g);
    return image;
}

// The overlay drawn straight from its content at its place in its parent, with no picture kept,
// twice over: once as a child of the window and once more over every child.
void paintContentTwice (juce::Graphics& g, const NorvelPresetBrowser& overlay, int highlightedProgram)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        const juce::Graphics::ScopedSaveState savedState (g);
        g.reduceClipRegion (overlay.getBounds());
        g.addTransform (juce::AffineTransform::translation (overlay.getPosition().toFloat()));
        overlay.paintContent (g, highlightedProgram);
    }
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

// Whatever changes, the overlay shows what drawing its content directly shows; a repaint with
// nothing changed copies the kept picture without drawing it again.
TEST_F (PresetBrowserPaint, ThePictureFollowsSizeHighlightAndPixelScale)
{
    struct Step
    {
        const char* change;
        std::function<void()> make;
        float pixelScale;
        bool redraws;
    };

    const Step steps[] {
        { "first paint", [] {}, 1.0f, true },
        { "nothing", [] {}, 1.0f, false },
        { "width only", [this] { browser.setSize (1359, 790); }, 1.0f, true },
        { "height only", [this] { browser.setSize (1359, 700); }, 1.0f, true },
        { "program from the host", [this] { processor.setCurrentProgram (21); }, 1.0f, true },
        { "nothing", [] {}, 1.0f, false },
        { "pixel scale", [] {}, 2.0f, true },
        { "pixel scale", [] {}, 1.5f, true },
        { "preset loaded", [this] { ASSERT_TRUE (processor.loadPreset (39)); }, 1.5f, true },
        { "program outside the list", [this] { restoreWithProgramOutsideTheList (processor, 99); }, 1.5f, true },
        { "nothing", [] {}, 1.5f, false },
        { "both sides", [this] { browser.setSize (713, 414); }, 1.0f, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (testing::Message() << "after a change of " << step.change << ", at pixel scale " << step.pixelScale);
        step.make();
        const auto redrawsBefore = browser.pictureCache().redrawCount();

        const auto shown = paintedAtScale (browser, step.pixelScale,
                                           [this] (juce::Graphics& g) { browser.paintEntireComponent (g, true); });
        const auto direct = paintedAtScale (browser, step.pixelScale, [this] (juce::Graphics& g)
                                            { paintContentTwice (g, browser, processor.getCurrentProgram()); });

        EXPECT_LE (largestDifference (shown, direct), roundingTolerance);
        EXPECT_EQ (browser.pictureCache().redrawCount() - redrawsBefore, step.redraws ? 1 : 0);
    }
}

using PresetBrowserInTheWindow = EditorTest;

// The open overlay lies over every other child of the window, at every size and pixel scale,
// also where its corner falls between two display pixels (at 1450 x 955 and pixel scale 1.5 it
// sits at 67.5 display pixels from the left), and where one pixel more of the window's height
// moves it down by one window pixel, half a display pixel more than a whole one, at the same size.
TEST_F (PresetBrowserInTheWindow, ShowsWhatDrawingItsContentDirectlyShows)
{
    auto& window = openEditor();
    ASSERT_TRUE (processor.loadPreset (21));
    auto& overlay = *window.presetBrowser;

    struct Case
    {
        int width, height;
        float pixelScale;
    };

    for (const auto& c : { Case { 1450, 955, 1.0f }, Case { 760, 501, 1.0f }, Case { 1740, 1146, 1.0f },
                           Case { 1200, 790, 1.25f }, Case { 1450, 955, 1.5f }, Case { 1450, 911, 1.5f },
                           Case { 1450, 912, 1.5f }, Case { 760, 501, 1.5f },
                           Case { 1740, 1146, 2.0f } })
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height << " at pixel scale " << c.pixelScale);
        window.setSize (c.width, c.height);
        ASSERT_FALSE (overlay.isVisible());

        const auto direct = paintedAtScale (window, c.pixelScale, [&] (juce::Graphics& g)
        {
            window.paintEntireComponent (g, true);
            paintContentTwice (g, overlay, processor.getCurrentProgram());
        });

        window.togglePresetBrowser();
        const auto shown = paintedAtScale (window, c.pixelScale,
                                           [&] (juce::Graphics& g) { window.paintEntireComponent (g, true); });
        window.togglePresetBrowser();

        EXPECT_LE (largestDifference (shown, direct), roundingTolerance);
    }
}
