/*
 * Paints the editor window in two layers. The faceplate picture is drawn first at window size
 * through its cache. Everything else is drawn in reference-space coordinates under one scale
 * transform: the knob glows, the size and settings strip, each knob's value readout, and the mode
 * and meter selector pills. When the plug-in is powered, the favourite star, the A/B lamp and the
 * preset dot follow. The bypass toggle is read once per paint and passed to the helpers, so bypass
 * removes every selection and every lamp in the same frame.
 */
#include "OlvanEditor.h"

#include "EditorStyle.h"
#include "ValueReadout.h"

#include <array>
#include <cmath>

// Everything below the background is drawn in the reference space, scaled to the window without
// rounding, so the overlays stay over the art at every window size.
namespace
{
// The faceplate picture has 50 rows above and 81 below what the window shows.
constexpr int firstShownRow = 50;

const juce::Colour panelBlack { 10, 9, 8 };
const juce::Colour lampBrown { 92, 50, 18 };

// The minus sign of the "smaller" glyph, U+2212.
const juce::String& minusSign()
{
    // Static, so the string is built on first use and then shared by every later paint.
    static const juce::String sign (juce::CharPointer_UTF8 ("\xe2\x88\x92"));
    return sign;
}

void drawCentredText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                      float fontHeight, bool bold = false)
{
    g.setFont (makeArialFont (fontHeight, bold));
    g.drawText (text, area, juce::Justification::centred, true);
}

void drawKnobGlow (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.setColour (palette::amber.withAlpha (0.04f));
    fillCircle (g, centre, radius);

    // The ring sits 8 units inside the faint disc with a 5-unit stroke: at radius 113 it is drawn
    // at 105 and covers 102.5 to 107.5.
    const auto ringRadius = radius - 8.0f;
    g.setColour (palette::amber.withAlpha (0.065f));
    g.drawEllipse (centre.x - ringRadius, centre.y - ringRadius, 2.0f * ringRadius, 2.0f * ringRadius, 5.0f);
}

void drawValueBox (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& text, float fontHeight)
{
    g.setColour (palette::ink.withAlpha (0.96f));
    // The fill is inset by 2 units, but the text is centred on the full box.
    g.fillRoundedRectangle (box.reduced (2.0f), 6.0f);
    g.setColour (palette::paleCream);
    drawCentredText (g, text, box, fontHeight);
}

void drawSegment (juce::Graphics& g, juce::Rectangle<float> segment, const juce::String& label, bool selected,
                  float fontHeight, bool showLamp)
{
    auto labelArea = segment;

    if (selected)
    {
        // A corner radius of half the height rounds both ends fully, giving a pill shape; the
        // gradient runs from brown at the left edge to black at the right.
        const auto half = segment.getHeight() / 2.0f;
        const auto cy = segment.getY() + half;

        g.setGradientFill (juce::ColourGradient (lampBrown.withAlpha (0.88f), segment.getX(), cy,
                                                 panelBlack.withAlpha (0.98f), segment.getRight(), cy, false));
        g.fillRoundedRectangle (segment, half);
        g.setColour (palette::amber.withAlpha (0.96f));
        g.drawRoundedRectangle (segment, half, 1.2f);

        if (showLamp)
        {
            // The lamp sits 31 units in from the segment's left edge. Its glow is radial: pale
            // cream at the centre fades to transparent at radius 18, and a small solid dot is
            // drawn on top.
            const juce::Point<float> lamp { segment.getX() + 31.0f, cy };
            g.setGradientFill (juce::ColourGradient (palette::paleCream.withAlpha (0.52f), lamp,
                                                     palette::amber.withAlpha (0.0f), lamp.translated (18.0f, 0.0f), true));
            fillCircle (g, lamp, 18.0f);
            g.setColour (palette::paleCream);
            fillCircle (g, lamp, 5.5f);

            // The label area moves 18 units right so the centred text clears the lamp; jmax keeps
            // the width at zero or more for a segment narrower than 18.
            labelArea = { segment.getX() + 18.0f, segment.getY(), juce::jmax (0.0f, segment.getWidth() - 18.0f),
                          segment.getHeight() };
        }

        g.setColour (palette::paleCream);
    }
    else
    {
        g.setColour (palette::cream.withAlpha (0.82f));
    }

    drawCentredText (g, label, labelArea, fontHeight);
}

// The strip of the smaller, settings and larger buttons: a dark box, the hovered cell lit,
// two separators, the two size glyphs and the gear.
void drawSizeAndSettingsBox (juce::Graphics& g, const std::array<const juce::Button*, 3>& cells)
{
    // The box is three 32-unit cells starting at x 1243, in the order of the array. Cell i spans
    // 1243 + 32i, so cell 1, the gear, spans 1275 to 1307, and those two x values are where the
    // separators go.
    const juce::Rectangle<float> box { 1243.0f, 36.0f, 96.0f, 48.0f };
    g.setColour (panelBlack.withAlpha (0.96f));
    g.fillRoundedRectangle (box, 9.0f);
    g.setColour (palette::amber.withAlpha (0.38f));
    g.drawRoundedRectangle (box, 9.0f, 1.0f);

    g.setColour (palette::amber.withAlpha (0.15f));

    // Each cell under the mouse, or being dragged, is lit with its own rounded fill.
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i]->isMouseOverOrDragging (false))
            g.fillRoundedRectangle (1243.0f + 32.0f * static_cast<float> (i), 36.0f, 32.0f, 48.0f, 8.0f);

    g.setColour (palette::amber.withAlpha (0.28f));
    g.drawVerticalLine (1275, 43.0f, 77.0f);
    g.drawVerticalLine (1307, 43.0f, 77.0f);

    const auto glyphColour = palette::paleCream.withAlpha (0.92f);
    g.setColour (glyphColour);
    drawCentredText (g, minusSign(), { 1243.0f, 39.0f, 32.0f, 40.0f }, 20.0f, true);
    drawCentredText (g, "+", { 1307.0f, 39.0f, 32.0f, 40.0f }, 20.0f, true);

    // The gear's centre, 1291, is the middle of the middle cell (1275 + 16).
    const juce::Point<float> gear { 1291.0f, 60.0f };
    g.drawEllipse (gear.x - 7.5f, gear.y - 7.5f, 15.0f, 15.0f, 1.5f);
    g.drawEllipse (gear.x - 2.5f, gear.y - 2.5f, 5.0f, 5.0f, 1.2f);

    // Eight teeth, 45 degrees apart. Each is a short radial stroke from 8.5 to 11 units out, just
    // outside the 7.5-unit outer ring.
    for (int k = 0; k < 8; ++k)
    {
        const auto angle = static_cast<float> (k) * juce::MathConstants<float>::twoPi / 8.0f;
        const auto c = std::cos (angle);
        const auto s = std::sin (angle);
        g.drawLine (gear.x + 8.5f * c, gear.y + 8.5f * s, gear.x + 11.0f * c, gear.y + 11.0f * s, 1.5f);
    }
}

void drawSelectorPill (juce::Graphics& g, juce::Rectangle<float> pill, float corner)
{
    g.setColour (palette::ink);
    g.fillRoundedRectangle (pill, corner);
    g.setColour (palette::amber.withAlpha (0.35f));
    g.drawRoundedRectangle (pill, corner, 1.0f);
}

// A parameter's choice index from its normalised value, or 0 when there is no such parameter.
int choiceIndex (const juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, int lastIndex)
{
    // The normalised value times lastIndex gives the index. For meter (lastIndex 2), a value of
    // 0.5 gives 1. A value of 0.25 gives 0.5, which rounds to the even neighbour, 0. jlimit keeps
    // the result in 0 to lastIndex.
    if (auto* parameter = state.getParameter (parameterId))
        return juce::jlimit (0, lastIndex, roundHalfToEven (parameter->getValue() * static_cast<float> (lastIndex)));

    return 0;
}

void drawFavouriteStar (juce::Graphics& g)
{
    juce::Path star;

    // Ten vertices, 36 degrees apart, alternating between radius 12 and radius 5.2 around (995,
    // 64). The start angle of minus 90 degrees puts the first point straight up, at y 52, since y
    // grows downward.
    for (int i = 0; i < 10; ++i)
    {
        const auto angle = static_cast<float> (i) * juce::MathConstants<float>::pi / 5.0f
                         - juce::MathConstants<float>::halfPi;
        const auto radius = i % 2 == 0 ? 12.0f : 5.2f;
        const juce::Point<float> point { 995.0f + radius * std::cos (angle), 64.0f + radius * std::sin (angle) };

        if (i == 0)
            star.startNewSubPath (point);
        else
            star.lineTo (point);
    }

    star.closeSubPath();

    // A wide, rounded, faint amber stroke is drawn under the fill so the star has a halo.
    g.setColour (palette::amber.withAlpha (0.2f));
    g.strokePath (star, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (palette::paleCream.withAlpha (0.92f));
    g.fillPath (star);
}

void drawABLamp (juce::Graphics& g, int activeSlot)
{
    // Slot 0 lights the left position; any other value lights the right one. The ellipse spans y
    // 43 to 77, centred on 60.
    const auto cx = activeSlot == 0 ? 1056.0f : 1099.0f;
    g.setGradientFill (juce::ColourGradient (palette::paleCream.withAlpha (0.23f), cx, 60.0f,
                                             palette::amber.withAlpha (0.0f), cx + 20.0f, 60.0f, true));
    g.fillEllipse (cx - 20.0f, 43.0f, 40.0f, 34.0f);
}

// Four of the preset bar's five dots light in turn as the program number counts up; a negative
// program (a restored state may carry one) lights them in the same cycle.
void drawPresetDot (juce::Graphics& g, int program)
{
    // The double modulo keeps the position in 0 to 3 for negative programs too. Program -1 gives
    // -1 % 4 = -1, then (-1 + 4) % 4 = 3, so x = 686 + 57 = 743. Program 5 gives position 1, so x
    // = 705.
    const auto position = ((program % 4) + 4) % 4;
    const juce::Point<float> dot { 686.0f + 19.0f * static_cast<float> (position), 106.0f };
    g.setColour (palette::amber.withAlpha (0.24f));
    fillCircle (g, dot, 8.0f);
    g.setColour (palette::paleCream);
    fillCircle (g, dot, 2.5f);
}

// One table row per readout, so paint draws every value box in a single loop.
struct ValueBox
{
    // A pointer to member; paint applies it to this to reach the slider.
    juce::Slider OlvanEditor::*knob;
    juce::Rectangle<float> box;
    float fontHeight;
    ReadoutFormat format;
};

const ValueBox valueBoxes[] {
    { &OlvanEditor::reductionKnob, { 133.0f, 521.0f, 143.0f, 45.0f }, 18.0f, ReadoutFormat::oneDecimal },
    { &OlvanEditor::gainKnob, { 1170.0f, 521.0f, 143.0f, 45.0f }, 18.0f, ReadoutFormat::oneDecimal },
    { &OlvanEditor::inputKnob, { 63.0f, 859.0f, 96.0f, 38.0f }, 13.0f, ReadoutFormat::decibels },
    { &OlvanEditor::outputKnob, { 238.0f, 859.0f, 96.0f, 38.0f }, 13.0f, ReadoutFormat::decibels },
    { &OlvanEditor::mixKnob, { 406.0f, 859.0f, 96.0f, 38.0f }, 13.0f, ReadoutFormat::percent },
    { &OlvanEditor::sidechainKnob, { 579.0f, 859.0f, 96.0f, 38.0f }, 13.0f, ReadoutFormat::hertz },
    { &OlvanEditor::linkKnob, { 746.0f, 859.0f, 96.0f, 38.0f }, 13.0f, ReadoutFormat::percent },
    { &OlvanEditor::characterKnob, { 914.0f, 859.0f, 96.0f, 38.0f }, 13.0f, ReadoutFormat::percent },
    { &OlvanEditor::attackKnob, { 1094.0f, 859.0f, 96.0f, 38.0f }, 13.0f, ReadoutFormat::percent },
    { &OlvanEditor::releaseKnob, { 1276.0f, 859.0f, 96.0f, 38.0f }, 13.0f, ReadoutFormat::percent },
};

struct Segment
{
    const char* label;
    juce::Rectangle<float> area;
};

// The array order matches the parameter's choice index: 0 is COMPRESS and 1 is LIMIT. Both areas
// lie inside the pill drawn before them.
const Segment modeSegments[] { { "COMPRESS", { 550.0f, 508.0f, 196.0f, 49.0f } },
                               { "LIMIT", { 745.0f, 508.0f, 154.0f, 49.0f } } };

// Index 0 is gain reduction, 1 is input and 2 is output. All three lie inside the 454 to 974 pill.
const Segment meterSegments[] { { "GAIN REDUCTION", { 559.0f, 581.0f, 149.0f, 50.0f } },
                                { "INPUT", { 708.0f, 581.0f, 125.0f, 50.0f } },
                                { "OUTPUT", { 833.0f, 581.0f, 135.0f, 50.0f } } };
} // namespace

void OlvanEditor::paintFaceplate (juce::Graphics& g)
{
    // This runs in window pixels, before the transform is added. It shows referenceSpace::height
    // rows of the picture, starting at firstShownRow, stretched to the window.
    faceplateCache.draw (g, faceplate, firstShownRow, referenceSpace::height, getWidth(), getHeight());
}

void OlvanEditor::paint (juce::Graphics& g)
{
    // The black fill shows wherever the faceplate draws nothing, for instance when the picture is
    // invalid.
    g.fillAll (juce::Colours::black);
    paintFaceplate (g);

    // The saved state restores the transform when paint returns, including the early return under
    // bypass.
    const juce::Graphics::ScopedSaveState savedState (g);
    // The x and y scales are set separately. For a 760 by 501 window they are about 0.5241 and
    // 0.5246, so the layout follows the window exactly.
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (getWidth()) / static_cast<float> (referenceSpace::width),
                                                  static_cast<float> (getHeight()) / static_cast<float> (referenceSpace::height)));

    const auto bypassed = bypassButton.getToggleState();

    if (! bypassed)
    {
        drawKnobGlow (g, { 210.0f, 342.0f }, 113.0f);
        drawKnobGlow (g, { 1238.0f, 342.0f }, 113.0f);
    }

    drawSizeAndSettingsBox (g, { &smallerButton, &settingsButton, &largerButton });

    for (const auto& valueBox : valueBoxes)
        drawValueBox (g, valueBox.box, valueReadoutText ((this->*valueBox.knob).getValue(), valueBox.format, bypassed),
                      valueBox.fontHeight);

    const auto& parameters = processorRef.parameterState;
    const auto modeIndex = choiceIndex (parameters, "mode", 1);
    drawSelectorPill (g, { 548.0f, 507.0f, 352.0f, 52.0f }, 26.0f);

    for (int i = 0; i < 2; ++i)
        drawSegment (g, modeSegments[i].area, modeSegments[i].label, ! bypassed && modeIndex == i, 16.0f, true);

    const auto meterIndex = choiceIndex (parameters, "meter", 2);
    drawSelectorPill (g, { 454.0f, 579.0f, 520.0f, 55.0f }, 27.5f);

    for (int i = 0; i < 3; ++i)
        drawSegment (g, meterSegments[i].area, meterSegments[i].label, ! bypassed && meterIndex == i, 13.0f, false);

    // Everything after this point is drawn only while powered.
    if (bypassed)
        return;

    if (processorRef.isCurrentPresetFavourite())
        drawFavouriteStar (g);

    drawABLamp (g, processorRef.activeABSlot.load());
    drawPresetDot (g, processorRef.getCurrentProgram());
}
