#include "DrawnTextSupport.h"
#include "EditorStyle.h"
#include "EditorTestSupport.h"
#include "ImageTestSupport.h"

#include <cmath>

// What the window paints over the faceplate, checked on snapshots of a window whose faceplate is
// one flat colour, so that whatever differs from it was painted.
namespace
{
const auto& plate = flatPlateColour;
const juce::Colour paleCream { 255, 238, 201 };
const juce::Colour ink { 7, 7, 7 };

class FaceplatePaint : public EditorTest
{
protected:
    OlvanEditor& openWindow()
    {
        auto& window = openEditor();
        window.faceplate = flatFaceplate();
        return window;
    }

    // The whole window with its children, after one tick of the meter timer.
    juce::Image windowShot()
    {
        editor->timerCallback();
        return editor->createComponentSnapshot (editor->getLocalBounds());
    }

    // The editor's own painting only, without its children.
    juce::Image paintShot()
    {
        juce::Image image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        editor->paint (g);
        return image;
    }
};

bool allPixelsAre (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getARGB() != colour.getARGB())
                return false;

    return true;
}

bool isUniform (const juce::Image& image, juce::Rectangle<int> area)
{
    return allPixelsAre (image, area, image.getPixelAt (area.getX(), area.getY()));
}

bool isPaleCream (juce::Colour colour)
{
    return colour.getARGB() == paleCream.getARGB();
}

// The horizontal middle of the bright label pixels in a band of the image.
float brightTextCentre (const juce::Image& image, juce::Rectangle<int> band)
{
    int left = band.getRight(), right = band.getX() - 1;

    for (int y = band.getY(); y < band.getBottom(); ++y)
        for (int x = band.getX(); x < band.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getRed() > 180 && c.getGreen() > 170)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }

    return left <= right ? (static_cast<float> (left) + static_cast<float> (right) + 1.0f) / 2.0f : -1.0f;
}

// The smallest rectangle holding every pixel of an area of the picture that differs from the flat
// faceplate; empty when nothing is painted there.
juce::Rectangle<int> paintedArea (const juce::Image& shot, juce::Rectangle<int> area)
{
    const auto plateOnly = imageTest::blankImage (area.getWidth(), area.getHeight(), plate);
    return imageTest::differingArea (shot.getClippedImage (area), plateOnly).translated (area.getX(), area.getY());
}

void expectEdgesNear (juce::Rectangle<int> painted, juce::Rectangle<float> expected, float tolerance)
{
    EXPECT_NEAR (static_cast<float> (painted.getX()), expected.getX(), tolerance) << painted.toString();
    EXPECT_NEAR (static_cast<float> (painted.getY()), expected.getY(), tolerance) << painted.toString();
    EXPECT_NEAR (static_cast<float> (painted.getRight()), expected.getRight(), tolerance) << painted.toString();
    EXPECT_NEAR (static_cast<float> (painted.getBottom()), expected.getBottom(), tolerance) << painted.toString();
}

// The outline of the favourite star: ten points alternately 12 and 5.2 from its centre, the first
// straight above it.
juce::Rectangle<float> starOutlineBounds (juce::Point<float> centre)
{
    juce::Path star;

    for (int i = 0; i < 10; ++i)
    {
        const auto angle = static_cast<float> (i) * juce::MathConstants<float>::pi / 5.0f - juce::MathConstants<float>::halfPi;
        const auto radius = i % 2 == 0 ? 12.0f : 5.2f;
        const juce::Point<float> point { centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle) };

        if (i == 0)
            star.startNewSubPath (point);
        else
            star.lineTo (point);
    }

    return star.getBounds();
}
} // namespace

// Bypass leaves the faceplate, the size-and-settings box, the two pills with unselected labels
// and ten empty value boxes; the knobs' light, the glows, the meter, the preset name, the star,
// the A/B lamp and the preset dot vanish.
TEST_F (FaceplatePaint, BypassLeavesTheBoxesAndPillsAndHidesEverythingThatShowsState)
{
    if (! processor.isCurrentPresetFavourite())
        processor.toggleCurrentFavourite();

    auto& window = openWindow();
    processor.meterInputDb = -8.0f;
    processor.meterGainReductionDb = 7.0f;

    for (int tick = 0; tick < 20; ++tick)
        window.timerCallback();

    const auto on = windowShot();
    setRealValue (processor, "bypass", 1.0f);
    const auto bypassed = windowShot();

    const struct
    {
        const char* what;
        juce::Rectangle<int> area;
        bool staysWhenBypassed;
    } regions[] {
        { "peak reduction knob and glow", { 96, 228, 228, 228 }, false },
        { "gain knob and glow", { 1124, 228, 228, 228 }, false },
        { "input knob", { 51, 715, 118, 118 }, false },
        { "release knob", { 1265, 715, 118, 118 }, false },
        { "needle meter", { 383, 150, 680, 335 }, false },
        { "preset name", { 568, 35, 316, 62 }, false },
        { "star", { 980, 49, 30, 30 }, false },
        { "A/B lamp", { 1036, 43, 40, 34 }, false },
        { "preset dots", { 676, 96, 96, 20 }, false },
        { "size-and-settings box", { 1243, 36, 96, 48 }, true },
        { "mode pill", { 548, 507, 352, 52 }, true },
        { "meter pill", { 454, 579, 520, 55 }, true },
        { "peak reduction value box", { 133, 521, 143, 45 }, true },
        { "mix value box", { 406, 859, 96, 38 }, true },
    };

    for (const auto& region : regions)
    {
        SCOPED_TRACE (region.what);
        EXPECT_FALSE (allPixelsAre (on, region.area, plate));
        EXPECT_EQ (allPixelsAre (bypassed, region.area, plate), ! region.staysWhenBypassed);
    }

    // The value boxes keep their fill and lose their text; no segment is selected.
    for (const auto& box : { juce::Rectangle<int> (133, 521, 143, 45), juce::Rectangle<int> (1170, 521, 143, 45),
                             juce::Rectangle<int> (579, 859, 96, 38), juce::Rectangle<int> (1276, 859, 96, 38) })
    {
        const auto inside = box.reduced (10);
        EXPECT_FALSE (isUniform (on, inside)) << box.toString();
        EXPECT_TRUE (isUniform (bypassed, inside)) << box.toString();
    }

    EXPECT_TRUE (isPaleCream (on.getPixelAt (581, 532)));
    EXPECT_FALSE (isPaleCream (bypassed.getPixelAt (581, 532)));
    EXPECT_EQ (bypassed.getPixelAt (565, 606), ink) << "a meter segment is still filled";
}

// Four of the five dots light in turn; a negative program lights them in the same cycle.
TEST_F (FaceplatePaint, PresetDotCyclesThroughFourDots)
{
    const struct
    {
        int program;
        int dot;
    } cases[] { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 0 }, { 5, 1 }, { 6, 2 }, { 7, 3 },
                { -1, 3 }, { -4, 0 }, { -5, 3 }, { INT_MIN, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.program);
        restoreStateWithProgram (processor, c.program);
        ASSERT_EQ (processor.getCurrentProgram(), c.program);

        openWindow();
        const auto shot = paintShot();

        for (int dot = 0; dot < 5; ++dot)
            EXPECT_EQ (isPaleCream (shot.getPixelAt (686 + 19 * dot, 106)), dot == c.dot) << "dot " << dot;

        editor.reset();
    }
}

// The lamp glows centred over the letter of the active slot.
TEST_F (FaceplatePaint, ABLampShowsTheActiveSlot)
{
    const juce::Rectangle<int> lampSurroundings { 1026, 40, 104, 40 };
    const struct
    {
        int slot;
        int litX, darkX;
    } cases[] { { 0, 1056, 1099 }, { 1, 1099, 1056 }, { 2, 1099, 1056 } };

    openWindow();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slot);
        processor.activeABSlot = c.slot;
        const auto shot = paintShot();
        EXPECT_GT (shot.getPixelAt (c.litX, 60).getBrightness(), plate.getBrightness() + 0.05f);
        EXPECT_EQ (shot.getPixelAt (c.darkX, 60), plate);

        const auto lit = paintedArea (shot, lampSurroundings).toFloat();
        EXPECT_NEAR (lit.getCentreX(), static_cast<float> (c.litX), 1.0f) << lit.toString();
        EXPECT_NEAR (lit.getCentreY(), 60.0f, 1.0f) << lit.toString();
        EXPECT_NEAR (lit.getWidth(), 40.0f, 3.0f) << lit.toString();
        EXPECT_NEAR (lit.getHeight(), 34.0f, 1.0f) << lit.toString();
    }
}

// The selected segment is filled; in the mode selector it carries a lamp and its label moves
// right of the lamp, in the meter selector the label stays centred in the segment.
TEST_F (FaceplatePaint, SelectedSegmentsLightWithTheirLampAndLabel)
{
    const struct
    {
        const char* parameterId;
        float choice;
        juce::Rectangle<int> segment;
        bool lamp;
        float labelCentre;
    } cases[] {
        { "mode", 0.0f, { 550, 508, 196, 49 }, true, 568.0f + 178.0f / 2.0f },
        { "mode", 1.0f, { 745, 508, 154, 49 }, true, 763.0f + 136.0f / 2.0f },
        { "meter", 0.0f, { 559, 581, 149, 50 }, false, 559.0f + 149.0f / 2.0f },
        { "meter", 1.0f, { 708, 581, 125, 50 }, false, 708.0f + 125.0f / 2.0f },
        { "meter", 2.0f, { 833, 581, 135, 50 }, false, 833.0f + 135.0f / 2.0f },
    };

    openWindow();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.parameterId << " " << c.choice);
        setRealValue (processor, c.parameterId, c.choice);
        const auto shot = paintShot();
        const auto cy = c.segment.getCentreY();
        const auto lampX = c.segment.getX() + 31;

        EXPECT_EQ (isPaleCream (shot.getPixelAt (lampX, cy)), c.lamp);

        const auto fill = shot.getPixelAt (c.segment.getX() + 12, cy);
        EXPECT_GT (fill.getRed(), fill.getBlue() + 30) << "segment not filled";

        const auto labelBand = c.lamp ? c.segment.withTrimmedLeft (18 + 31) : c.segment.reduced (8, 6);
        EXPECT_NEAR (brightTextCentre (shot, labelBand), c.labelCentre, 2.5f);
    }

    // Only the selected segment of a selector is filled.
    setRealValue (processor, "mode", 1.0f);
    const auto shot = paintShot();
    EXPECT_EQ (shot.getPixelAt (562, 532), ink) << "COMPRESS filled while LIMIT is selected";
    EXPECT_FALSE (isPaleCream (shot.getPixelAt (581, 532)));
}

// Each knob's value box shows that knob's value in its own format. The values differ from box to
// box, so a box showing another knob's value, or the right value in another format, reads wrong.
TEST_F (FaceplatePaint, EachValueBoxShowsItsOwnKnobsValueInItsFormat)
{
    const struct
    {
        const char* parameterId;
        float value;
        juce::Rectangle<float> box;
        float fontHeight;
        const char* text;
    } boxes[] {
        { "reduction", 35.0f, { 133, 521, 143, 45 }, 18.0f, "35.0" },
        { "gain", 12.3f, { 1170, 521, 143, 45 }, 18.0f, "12.3" },
        { "input", -1.5f, { 63, 859, 96, 38 }, 13.0f, "-1.5 dB" },
        { "output", 4.2f, { 238, 859, 96, 38 }, 13.0f, "4.2 dB" },
        { "mix", 37.6f, { 406, 859, 96, 38 }, 13.0f, "38 %" },
        { "sidechain", 1000.0f, { 579, 859, 96, 38 }, 13.0f, "1000 Hz" },
        { "link", 64.0f, { 746, 859, 96, 38 }, 13.0f, "64 %" },
        { "character", 21.0f, { 914, 859, 96, 38 }, 13.0f, "21 %" },
        { "attack", 77.0f, { 1094, 859, 96, 38 }, 13.0f, "77 %" },
        { "release", 12.0f, { 1276, 859, 96, 38 }, 13.0f, "12 %" },
    };

    openWindow();

    for (const auto& box : boxes)
        setRealValue (processor, box.parameterId, box.value);

    const auto shot = windowShot();

    for (const auto& box : boxes)
    {
        SCOPED_TRACE (box.parameterId);
        const drawnText::Expected expected { box.text, makeArialFont (box.fontHeight, false), box.box,
                                             juce::Justification::centred, paleCream };
        const auto reading = drawnText::read (shot, expected, box.box.toNearestInt().reduced (6));
        EXPECT_GT (reading.textPixels, 10);
        EXPECT_EQ (reading.mismatches, 0) << "does not show \"" << box.text << "\"";
    }
}

// The favourite button marks the current preset and the star beside the preset name shows it;
// a second click takes both back.
TEST_F (FaceplatePaint, FavouriteClickLightsTheStarBesideThePresetName)
{
    const juce::Rectangle<int> starSurroundings { 960, 38, 70, 52 };
    const auto strokeHalfWidth = 3.5f;
    auto& window = openWindow();
    ASSERT_FALSE (processor.isCurrentPresetFavourite());
    EXPECT_TRUE (paintedArea (windowShot(), starSurroundings).isEmpty());

    click (window.favouriteButton);
    EXPECT_TRUE (processor.isCurrentPresetFavourite());
    const auto shot = windowShot();
    expectEdgesNear (paintedArea (shot, starSurroundings),
                     starOutlineBounds ({ 995.0f, 64.0f }).expanded (strokeHalfWidth), 1.0f);
    EXPECT_GT (shot.getPixelAt (995, 64).getBrightness(), 0.85f);

    click (window.favouriteButton);
    EXPECT_FALSE (processor.isCurrentPresetFavourite());
    EXPECT_TRUE (paintedArea (windowShot(), starSurroundings).isEmpty());
}
