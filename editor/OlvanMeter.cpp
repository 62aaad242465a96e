/*
 * Paints the needle meter's lit parts in a fixed 680 x 335 drawing space that paint scales to the
 * component's bounds. It draws a glowing arc along a quadratic scale curve from its left end to
 * the needle, then the needle from near its pivot out to the arc, then a soft glow at the hub. The
 * needle's place comes from smoothedValueDb and meterMode through needlePosition, and the glow
 * strengths come from levelAmount and reductionAmount. Nothing is drawn while powerOn is false.
 */
#include "OlvanMeter.h"

#include "EditorStyle.h"

namespace
{
// The meter's own drawing space, scaled to the component's bounds.
constexpr float drawingWidth = 680.0f;
constexpr float drawingHeight = 335.0f;

const juce::Colour brightAmber { 255, 189, 95 };

// The scale arc, a quadratic curve from its left end over a control point to its right end.
const juce::Point<float> scaleStart { 94.0f, 174.0f };
const juce::Point<float> scaleControl { 340.0f, 92.0f };
const juce::Point<float> scaleEnd { 586.0f, 174.0f };

const juce::Point<float> needlePivot { 340.0f, 264.0f };
constexpr float needleInnerEnd = 52.0f;

const juce::Point<float> hubGlowCentre { 340.0f, 237.0f };
const juce::Rectangle<float> hubGlowBounds { 288.0f, 213.0f, 104.0f, 48.0f };
constexpr float hubGlowRadius = 52.0f;

// Point at t on the quadratic curve from scaleStart past scaleControl to scaleEnd: t = 0 gives
// scaleStart, t = 1 gives scaleEnd, and t = 0.5 gives (340, 133), halfway from the ends' height to
// the control point's.
juce::Point<float> scalePoint (float t)
{
    const auto u = 1.0f - t;
    return scaleStart * (u * u) + scaleControl * (2.0f * u * t) + scaleEnd * (t * t);
}

// The needle's position on the scale, 0 at the left end and 1 at the right end.
float needlePosition (float valueDb, int meterMode)
{
    // In level mode -17 dB gives (-17 + 40) / 46 = 0.5, the scale's middle; in gain-reduction mode
    // 10 dB gives 0.5.
    const auto position = meterMode != 0 ? (valueDb + 40.0f) / 46.0f  // level: -40 dB to +6 dB
                                         : valueDb / 20.0f;           // gain reduction: 0 to 20 dB
    // Values beyond either end are clamped, so the needle rests at that end instead of leaving the
    // scale.
    return juce::jlimit (0.0f, 1.0f, position);
}

// The scale arc from its left end to the needle, in straight pieces in proportion to its length.
juce::Path litArcPath (float position)
{
    // About 64 pieces for the full scale and fewer for a shorter arc, but never fewer than 2:
    // position 0.5 gives 32 pieces, each 0.5 / 32 of t long.
    const auto steps = juce::jmax (juce::roundToInt (position * 64.0f), 2);

    juce::Path path;
    path.preallocateSpace (3 * (steps + 1));
    path.startNewSubPath (scaleStart);

    for (int i = 1; i <= steps; ++i)
        path.lineTo (scalePoint (static_cast<float> (i) * position / static_cast<float> (steps)));

    return path;
}
} // namespace

OlvanMeter::OlvanMeter()
{
    // Clicks pass through the meter to whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
}

OlvanMeter::~OlvanMeter() = default;

void OlvanMeter::paint (juce::Graphics& g)
{
    // A zero width or height would give a zero scale, so nothing is drawn then.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // The scale transform stays inside this saved state and is undone when paint returns.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (getWidth()) / drawingWidth,
                                                  static_cast<float> (getHeight()) / drawingHeight));

    if (! powerOn)
        return;

    const auto position = needlePosition (smoothedValueDb, meterMode);
    // needleGlow leans on gain reduction and arcGlow on level, with a floor of 0.18: with both
    // amounts at 0 the arc glows at 0.18 and the needle at 0; with both at 1 they reach 1.28 and
    // 1.38 and clamp to 1.
    const auto needleGlow = juce::jlimit (0.0f, 1.0f, reductionAmount * 0.86f + levelAmount * 0.42f);
    const auto arcGlow = juce::jlimit (0.0f, 1.0f, (levelAmount * 0.62f + 0.18f) + reductionAmount * 0.58f);
    const auto tip = scalePoint (position);

    // Below this position the arc would be little more than a dot, so only the needle and hub are
    // drawn.
    if (position > 0.004f)
    {
        const auto arc = litArcPath (position);

        // The same arc is stroked twice: a wide, faint stroke as a halo, then a thin, bright core.
        // Both fade from amber at the left end to bright amber at the tip.
        g.setGradientFill (juce::ColourGradient (palette::amber.withAlpha (0.24f * arcGlow), scaleStart,
                                                 brightAmber.withAlpha (0.82f * arcGlow), tip, false));
        g.strokePath (arc, juce::PathStrokeType (11.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        g.setGradientFill (juce::ColourGradient (palette::amber.withAlpha (0.5f + 0.3f * arcGlow), scaleStart,
                                                 brightAmber.withAlpha (0.86f + 0.14f * arcGlow), tip, false));
        g.strokePath (arc, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The needle starts needleInnerEnd units out from the pivot along the line to the tip; the
    // length floor of 1 keeps that division away from zero.
    const auto towardsTip = tip - needlePivot;
    const auto length = juce::jmax (towardsTip.getDistanceFromOrigin(), 1.0f);
    const juce::Line<float> needle { needlePivot + towardsTip * needleInnerEnd / length, tip };

    // A wide translucent stroke under a thin cream one gives the needle its glow; the glow stroke
    // widens from 7 to 10 as needleGlow rises.
    g.setColour (palette::amber.withAlpha (0.12f + 0.22f * needleGlow));
    g.drawLine (needle, 7.0f + 3.0f * needleGlow);
    g.setColour (palette::paleCream.withAlpha (0.92f + 0.08f * needleGlow));
    g.drawLine (needle, 1.8f);

    // A radial gradient from the hub centre fades to clear at hubGlowRadius and fills an ellipse
    // that is wider than it is tall.
    g.setGradientFill (juce::ColourGradient (palette::paleCream.withAlpha (0.1f + 0.28f * needleGlow), hubGlowCentre,
                                             palette::amber.withAlpha (0.0f),
                                             hubGlowCentre.translated (hubGlowRadius, 0.0f), true));
    g.fillEllipse (hubGlowBounds);
}
