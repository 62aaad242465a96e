/*
 * Gives the editor's controls their look. The button and combo box drawers are empty, so the
 * faceplate art shows through, and the combo box label fills its box with centred text. Rotary
 * knobs are drawn as an amber halo, a value arc, a tip glow, a dot scale on the two large knobs, a
 * pointer and a hub. drawRotarySlider reads the class members powerOn, glowLevel and pulsePhase,
 * which this file never sets; with power off it draws nothing.
 */
#include "OlvanLookAndFeel.h"

#include "EditorStyle.h"

namespace
{
const juce::Colour lightAmber { 255, 216, 158 };
const juce::Colour hubBrown { 31, 27, 23 };
const juce::Colour menuBackground { 18, 16, 14 };
const juce::Colour menuHighlight { 96, 57, 23 };

// Only the two large knobs carry the row of value dots.
bool hasValueDots (const juce::Slider& slider)
{
    const auto& id = slider.getComponentID();
    return id == "peak-reduction-knob" || id == "gain-knob";
}

// The point at a rotary angle (0 straight up, growing clockwise) and a distance from a centre.
juce::Point<float> pointAtAngle (juce::Point<float> centre, float angle, float distance)
{
    return { centre.x + distance * std::sin (angle), centre.y - distance * std::cos (angle) };
}
} // namespace

OlvanLookAndFeel::OlvanLookAndFeel()
{
    setColour (juce::ComboBox::textColourId, palette::cream);
    setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    setColour (juce::PopupMenu::textColourId, palette::cream);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, menuHighlight);
    setColour (juce::PopupMenu::highlightedTextColourId, palette::paleCream);
}

OlvanLookAndFeel::~OlvanLookAndFeel() = default;

// Empty on purpose: buttons and combo boxes show only through the faceplate and their labels.
void OlvanLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}
void OlvanLookAndFeel::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
void OlvanLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

void OlvanLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The font is 29% of the box height, never under 12: a 30-high box gets 12, a 60-high box
    // 17.4.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
    label.setFont (makeArialFont (juce::jmax (0.29f * static_cast<float> (box.getHeight()), 12.0f), false));
    label.setJustificationType (juce::Justification::centred);
}

void OlvanLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPosProportional, float rotaryStartAngle,
                                         float rotaryEndAngle, juce::Slider& slider)
{
    // With power off the knob shows no art of its own but still takes mouse input.
    if (! powerOn)
        return;

    // Inset 3 pixels; the radius is half the shorter side, so the knob stays round in a non-square
    // slider.
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (3.0f);
    const auto centre = bounds.getCentre();
    const auto radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f;
    const auto travel = rotaryEndAngle - rotaryStartAngle;
    // The value angle moves linearly from the start angle at position 0 to the end angle at 1.
    const auto valueAngle = travel * sliderPosProportional + rotaryStartAngle;
    const auto hovered = slider.isMouseOverOrDragging (false);

    // glowLevel is clamped to 0..1 before it scales any alpha.
    const auto glow = juce::jlimit (0.0f, 1.0f, glowLevel);
    // pulse swings between 0.44 and 1.0 as pulsePhase advances.
    const auto pulse = 0.72f + 0.28f * std::sin (2.7f * pulsePhase);
    const auto tipGlow = glow * pulse;

    // Halo ring just inside the knob's edge.
    g.setColour (palette::amber.withAlpha (hovered ? 0.25f : 0.075f + 0.1f * glow));
    // The stroke is 3.5% of the radius but never under 2 pixels; the halo brightens on hover or as
    // glow rises.
    g.drawEllipse (bounds.getX() + 0.055f * radius, bounds.getY() + 0.055f * radius,
                   juce::jmax (bounds.getWidth() - 0.11f * radius, 0.0f),
                   juce::jmax (bounds.getHeight() - 0.11f * radius, 0.0f),
                   juce::jmax (0.035f * radius, 2.0f));

    // Value arc from the start of travel to the value, a wide soft stroke under a thin bright one.
    const auto arcRadius = 0.91f * radius;
    juce::Path valueArc;
    valueArc.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, valueAngle, true);

    g.setColour (palette::amber.withAlpha (hovered ? 0.46f : 0.16f + 0.25f * glow));
    g.strokePath (valueArc, juce::PathStrokeType (juce::jmax (0.14f * radius, 8.0f),
                                                  juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (lightAmber.withAlpha (hovered ? 1.0f : 0.84f + 0.16f * glow));
    g.strokePath (valueArc, juce::PathStrokeType (juce::jmax (0.035f * radius, 2.2f),
                                                  juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto dx = radius * std::sin (valueAngle);
    const auto dy = -radius * std::cos (valueAngle);

    // Pulsing glow at the arc's tip.
    if (tipGlow > 0.025f)
    {
        // Drawn only when tipGlow exceeds 0.025, so with glow at 0 there is no tip at all.
        const juce::Point<float> tip { centre.x + 0.91f * dx, centre.y + 0.91f * dy };
        g.setColour (palette::amber.withAlpha (0.16f * tipGlow));
        fillCircle (g, tip, (0.1f + 0.045f * tipGlow) * radius);
        g.setColour (palette::paleCream.withAlpha (0.3f + 0.68f * tipGlow));
        fillCircle (g, tip, 0.025f * radius);
    }

    // A scale of twentieths, lit from the start of travel up to the value.
    if (hasValueDots (slider))
    {
        // The position rounded to twentieths: 0.5 gives step 10, so eleven dots are drawn up to
        // the value.
        const auto step = juce::roundToInt (sliderPosProportional * 20.0f);

        if (step >= 0)
        {
            // Capped at 21, the dot count at full travel.
            const auto dotCount = juce::jmin (step + 1, 21);

            for (int i = 0; i < dotCount; ++i)
            {
                // Only the last dot, at the value, is lit and pulses; the rest use a fixed weight
                // of 0.2.
                const auto isLit = i == dotCount - 1;
                const auto weight = isLit ? pulse : 0.2f;
                const auto dotAngle = travel * (static_cast<float> (i) / 20.0f) + rotaryStartAngle;
                // Dots sit at 1.02 of the radius, just outside the arc at 0.91.
                const auto dot = pointAtAngle (centre, dotAngle, 1.02f * radius);

                g.setColour (palette::amber.withAlpha (0.08f + 0.16f * weight * glow));
                fillCircle (g, dot, 0.03f * radius);
                g.setColour ((isLit ? palette::paleCream : lightAmber).withAlpha (0.8f + 0.2f * weight * glow));
                fillCircle (g, dot, 0.009f * radius);
            }
        }
    }

    // Pointer from near the hub towards the arc.
    const juce::Line<float> pointer { centre.x + 0.16f * dx, centre.y + 0.16f * dy,
                                      centre.x + 0.72f * dx, centre.y + 0.72f * dy };
    // A wide faint stroke under a thin bright one, both brighter on hover.
    g.setColour (palette::amber.withAlpha (hovered ? 0.32f : 0.12f));
    g.drawLine (pointer, juce::jmax (0.075f * radius, 6.0f));
    g.setColour (palette::paleCream.withAlpha (hovered ? 1.0f : 0.78f));
    g.drawLine (pointer, juce::jmax (0.022f * radius, 2.0f));

    // Hub.
    g.setColour (palette::amber.withAlpha (0.48f));
    fillCircle (g, centre, 0.075f * radius);
    g.setColour (hubBrown);
    fillCircle (g, centre, 0.0425f * radius);
}
