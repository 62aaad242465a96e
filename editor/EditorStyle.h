#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// What every part of the window shares: the palette, the one font helper, the circle fill, the
// reference space the faceplate is laid out and painted in, the window's fixed aspect ratio, and
// its one way of rounding to whole pixels.
namespace palette
{
inline const juce::Colour ink { 7, 7, 7 };
inline const juce::Colour amber { 241, 153, 55 };
inline const juce::Colour cream { 235, 226, 214 };
inline const juce::Colour paleCream { 255, 238, 201 };
} // namespace palette

// "Arial" at the given height, bold or plain; every text of the window is drawn with it.
juce::Font makeArialFont (float height, bool bold);

// Fills the circle of the given radius about a point.
inline void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
}

namespace referenceSpace
{
constexpr int width = 1450;
constexpr int height = 955;
} // namespace referenceSpace

// The reference width over height in single precision, widened: 1.518324613571167 (slightly above
// the exact quotient); narrowed back to float it is the single-precision ratio again, exactly.
constexpr double windowAspectRatio = static_cast<double> (static_cast<float> (referenceSpace::width)
                                                          / static_cast<float> (referenceSpace::height));

// Nearest integer, an exact half going to the even neighbour (the default rounding mode). A float
// argument widens exactly, so it rounds as it would in single precision.
inline int roundHalfToEven (double value)
{
    return static_cast<int> (std::nearbyint (value));
}
