#include "ImageTestSupport.h"
#include "OlvanLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// JUCE's default rotary travel, which the window's knobs keep.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;

const juce::Colour darkGrey { 40, 40, 40 };

// The value dots reach slightly past a knob's bounds, so the knobs are drawn with a margin round them.
constexpr int margin = 4;

juce::Image drawKnob (OlvanLookAndFeel& lookAndFeel, const juce::String& componentId, int size, float position,
                      juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Slider slider;
    slider.setComponentID (componentId);

    auto image = imageTest::blankImage (size + 2 * margin, size + 2 * margin, background);
    juce::Graphics g (image);
    lookAndFeel.drawRotarySlider (g, margin, margin, size, size, position, startAngle, endAngle, slider);
    return image;
}

// The animation phase at which the tip glow's pulse factor takes the given value (0.44 to 1).
float phaseForPulse (float pulse)
{
    return std::asin ((pulse - 0.72f) / 0.28f) / 2.7f;
}

// A point of a drawn knob, given as a fraction of its radius: the knob draws inside its bounds inset by 3 px.
juce::Point<float> knobPoint (int size, float angle, float radiusFraction)
{
    const auto centre = static_cast<float> (margin) + static_cast<float> (size) / 2.0f;
    const auto radius = (static_cast<float> (size) - 6.0f) / 2.0f;
    return { centre + radiusFraction * radius * std::sin (angle), centre - radiusFraction * radius * std::cos (angle) };
}
} // namespace

TEST (KnobDrawing, BypassedKnobLeavesTheFaceplateUntouched)
{
    struct Case
    {
        const char* id;
        int size;
        float position, glow;
    };

    for (const auto& c : { Case { "peak-reduction-knob", 228, 1.0f, 1.0f },
                           Case { "gain-knob", 228, 0.0f, 0.0f },
                           Case { "mix-knob", 118, 0.5f, 0.6f } })
    {
        SCOPED_TRACE (c.id);
        OlvanLookAndFeel lookAndFeel;
        lookAndFeel.glowLevel = c.glow;
        lookAndFeel.pulsePhase = phaseForPulse (1.0f);
        const auto faceplate = imageTest::blankImage (c.size + 2 * margin, c.size + 2 * margin, darkGrey);

        EXPECT_FALSE (imageTest::sameImages (drawKnob (lookAndFeel, c.id, c.size, c.position, darkGrey), faceplate));

        lookAndFeel.powerOn = false;
        EXPECT_TRUE (imageTest::sameImages (drawKnob (lookAndFeel, c.id, c.size, c.position, darkGrey), faceplate));
    }
}

// Drawn dark (no glow) on a knob large enough that a dot's core covers a whole pixel: a drawn dot
// is opaque there, the lit one pale cream (blue 201) and the others light amber (blue 158).
TEST (KnobDrawing, ValueDotsLightTheScaleUpToTheValueOnTheTwoLargeKnobsOnly)
{
    struct Case
    {
        const char* id;
        int size;
        float position;
        int dots;
    };

    for (const auto& c : { Case { "peak-reduction-knob", 400, 0.0f, 1 },
                           Case { "gain-knob", 400, 0.07f, 2 },
                           Case { "gain-knob", 400, 1.0f, 21 },
                           Case { "peak-reduction-knob", 400, 0.5f, 11 },
                           Case { "peak-reduction-knob", 400, 0.025f, 1 }, // halfway to the even twentieth
                           Case { "gain-knob", 400, 0.075f, 3 },
                           Case { "Gain-Knob", 400, 1.0f, 0 },
                           Case { "PEAK-REDUCTION-KNOB", 400, 1.0f, 0 },
                           Case { "input-knob", 400, 1.0f, 0 },
                           Case { "release-knob", 118, 1.0f, 0 } })
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.position));
        OlvanLookAndFeel lookAndFeel;
        const auto image = drawKnob (lookAndFeel, c.id, c.size, c.position);

        for (int i = 0; i <= 20; ++i)
        {
            SCOPED_TRACE ("dot " + juce::String (i));
            const auto angle = (endAngle - startAngle) * (static_cast<float> (i) / 20.0f) + startAngle;
            const auto pixel = imageTest::pixelAt (image, knobPoint (c.size, angle, 1.02f));

            if (i < c.dots)
            {
                EXPECT_GT (pixel.getAlpha(), 180);
                EXPECT_EQ (pixel.getBlue() > 180, i == c.dots - 1);
            }
            else
            {
                EXPECT_EQ (pixel.getAlpha(), 0);
            }
        }
    }
}

// On a small knob (no dots) the pulse changes nothing but the tip glow, and the tip glow shows
// only while glow level x pulse exceeds 0.025.
TEST (KnobDrawing, TipGlowShowsOnceGlowTimesPulseExceedsTheThreshold)
{
    struct Case
    {
        float glow, pulseA, pulseB;
        bool same;
    };

    constexpr int size = 118;
    constexpr float position = 0.6f;

    for (const auto& c : { Case { 0.0f, 0.44f, 1.0f, true },
                           Case { 0.03f, 0.44f, 0.72f, true },   // 0.0132 and 0.0216
                           Case { 0.03f, 0.72f, 1.0f, false },   // 0.0216 and 0.03
                           Case { 0.04f, 0.44f, 0.6f, true },    // 0.0176 and 0.024
                           Case { 0.04f, 0.6f, 0.72f, false },   // 0.024 and 0.0288
                           Case { 1.0f, 0.44f, 1.0f, false } })
    {
        SCOPED_TRACE ("glow " + juce::String (c.glow) + ", pulse " + juce::String (c.pulseA) + " and " + juce::String (c.pulseB));
        OlvanLookAndFeel lookAndFeel;
        lookAndFeel.glowLevel = c.glow;
        lookAndFeel.pulsePhase = phaseForPulse (c.pulseA);
        const auto first = drawKnob (lookAndFeel, "attack-knob", size, position);
        lookAndFeel.pulsePhase = phaseForPulse (c.pulseB);
        const auto second = drawKnob (lookAndFeel, "attack-knob", size, position);

        EXPECT_EQ (imageTest::sameImages (first, second), c.same);

        if (! c.same)
        {
            const auto tip = knobPoint (size, (endAngle - startAngle) * position + startAngle, 0.91f);
            const auto glowRadius = 0.29f * (static_cast<float> (size) - 6.0f) / 4.0f + 1.5f;
            const auto changed = imageTest::differingArea (first, second).toFloat();
            EXPECT_TRUE (juce::Rectangle<float> (2.0f * glowRadius, 2.0f * glowRadius).withCentre (tip).contains (changed))
                << "changed " << changed.toString() << ", tip " << tip.toString();
        }
    }
}

TEST (KnobDrawing, GlowLevelOutsideZeroToOneActsAsItsLimit)
{
    for (const auto& [glow, limit] : { std::pair { 1.7f, 1.0f }, std::pair { -0.3f, 0.0f } })
    {
        SCOPED_TRACE (glow);
        OlvanLookAndFeel lookAndFeel;
        lookAndFeel.pulsePhase = 0.3f;
        lookAndFeel.glowLevel = glow;
        const auto outside = drawKnob (lookAndFeel, "gain-knob", 228, 0.5f);
        lookAndFeel.glowLevel = limit;
        EXPECT_TRUE (imageTest::sameImages (outside, drawKnob (lookAndFeel, "gain-knob", 228, 0.5f)));
    }
}

TEST (PresetBoxText, SpreadsOverTheWholeBoxCentredInArialNeverBelowTwelvePixels)
{
    for (const auto& [boxHeight, fontHeight] : { std::pair { 62, 17.98f }, std::pair { 33, 12.0f } })
    {
        SCOPED_TRACE (boxHeight);
        OlvanLookAndFeel lookAndFeel;
        juce::ComboBox box;
        box.setBounds (568, 35, 316, boxHeight);
        juce::Label label;

        lookAndFeel.positionComboBoxText (box, label);

        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 316, boxHeight));
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), fontHeight);
        EXPECT_EQ (label.getFont().getTypefaceName(), "Arial");
        EXPECT_FALSE (label.getFont().isBold());
        EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
    }
}

// The faceplate supplies every visual of the window's buttons and combo boxes.
TEST (WidgetDrawing, ButtonsAndComboBoxesDrawNoWidgetOfTheirOwn)
{
    OlvanLookAndFeel lookAndFeel;
    juce::TextButton button ("UNDO");
    juce::ComboBox box;

    for (juce::Component* widget : { static_cast<juce::Component*> (&button), static_cast<juce::Component*> (&box) })
    {
        widget->setLookAndFeel (&lookAndFeel);
        widget->setBounds (0, 0, 120, 50);
        EXPECT_TRUE (imageTest::isFullyTransparent (widget->createComponentSnapshot (widget->getLocalBounds())));
        widget->setLookAndFeel (nullptr);
    }
}
