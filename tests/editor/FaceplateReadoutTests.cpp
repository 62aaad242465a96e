#include "DrawnTextSupport.h"
#include "EditorStyle.h"
#include "EditorTestSupport.h"
#include "ImageTestSupport.h"

#include <cmath>

// What the faceplate tells the user about the processor, read from pictures of the whole window at
// its reference size over a faceplate of one flat colour: the ten value boxes, the favourite star
// and the A/B lamp.
namespace
{
class FaceplateReadouts : public EditorTest
{
protected:
    OlvanEditor& openWindow()
    {
        auto& window = openEditor();
        window.faceplate = flatFaceplate();
        return window;
    }

    juce::Image windowShot() { return editor->createComponentSnapshot (editor->getLocalBounds()); }
};

// The smallest rectangle holding every pixel of an area of the picture that differs from the flat
// faceplate; empty when nothing is painted there.
juce::Rectangle<int> paintedArea (const juce::Image& shot, juce::Rectangle<int> area)
{
    return imageTest::differingArea (shot.getClippedImage (area), imageTest::blankImage (area.getWidth(), area.getHeight(),
                                                                                          flatPlateColour))
        .translated (area.getX(), area.getY());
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

void expectEdgesNear (juce::Rectangle<int> painted, juce::Rectangle<float> expected, float tolerance)
{
    EXPECT_NEAR (static_cast<float> (painted.getX()), expected.getX(), tolerance) << painted.toString();
    EXPECT_NEAR (static_cast<float> (painted.getY()), expected.getY(), tolerance) << painted.toString();
    EXPECT_NEAR (static_cast<float> (painted.getRight()), expected.getRight(), tolerance) << painted.toString();
    EXPECT_NEAR (static_cast<float> (painted.getBottom()), expected.getBottom(), tolerance) << painted.toString();
}
} // namespace

// Each knob's value box shows that knob's value in its own format. The values differ from box to
// box, so a box showing another knob's value, or the right value in another format, reads wrong.
TEST_F (FaceplateReadouts, EachValueBoxShowsItsOwnKnobsValueInItsFormat)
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
                                             juce::Justification::centred, palette::paleCream };
        const auto reading = drawnText::read (shot, expected, box.box.toNearestInt().reduced (6));
        EXPECT_GT (reading.textPixels, 10);
        EXPECT_LE (reading.mismatches, 2) << "does not show \"" << box.text << "\"";
    }
}

// The favourite button marks the current preset and the star beside the preset name shows it;
// a second click takes both back.
TEST_F (FaceplateReadouts, FavouriteClickLightsTheStarBesideThePresetName)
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

// The lamp glows over the letter of the active slot, centred on it, after a click on either letter.
TEST_F (FaceplateReadouts, ABLampGlowsOverTheActiveSlotsLetter)
{
    const juce::Rectangle<int> lampSurroundings { 1026, 40, 104, 40 };
    auto& window = openWindow();

    const struct
    {
        juce::TextButton OlvanEditor::*button;
        float lampCentreX;
    } clicks[] { { &OlvanEditor::stateBButton, 1099.0f }, { &OlvanEditor::stateAButton, 1056.0f } };

    for (const auto& c : clicks)
    {
        SCOPED_TRACE ((window.*c.button).getButtonText());
        click (window.*c.button);
        const auto lit = paintedArea (windowShot(), lampSurroundings);
        EXPECT_NEAR (lit.toFloat().getCentreX(), c.lampCentreX, 1.0f) << lit.toString();
        EXPECT_NEAR (lit.toFloat().getCentreY(), 60.0f, 1.0f) << lit.toString();
        EXPECT_NEAR (static_cast<float> (lit.getWidth()), 40.0f, 3.0f) << lit.toString();
        EXPECT_NEAR (static_cast<float> (lit.getHeight()), 34.0f, 1.0f) << lit.toString();
    }
}
