#pragma once

#include <juce_graphics/juce_graphics.h>

// The limits the framework holds host and corner resizes to, at the window's fixed aspect ratio.
// At that ratio the tallest window is 1146 high.
namespace windowSizeLimits
{
constexpr int minimumWidth = 760;
constexpr int minimumHeight = 501;
constexpr int maximumWidth = 1740;
constexpr int maximumHeight = 1147;
} // namespace windowSizeLimits

// A host answers a size choice by resizing its window, at once or a moment later (Ardour 7
// grants a smaller size and then gives back the size its window keeps); a resize by the host
// within this time after a choice is its answer, and is saved in the choice's place.
constexpr juce::uint32 hostAnswerMilliseconds = 1000;

// The size "Fit to screen" asks for on a display whose user area (the part that the taskbar and
// other system bars leave free) is the given one: 86 % of its width and 78 % of its height, at
// most the reference size. There is no lower bound here; applying the request brings it into
// the window's limits.
juce::Point<int> fitToScreenRequest (juce::Rectangle<int> userArea);
