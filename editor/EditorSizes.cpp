#include "OlvanEditor.h"

#include "EditorStyle.h"
#include "WindowSizeLimits.h"

#include <cmath>

namespace
{
// Where a requested height governs the size, it is brought into this range.
constexpr int lowestGoverningHeight = 500;
constexpr int highestGoverningHeight = 1146;

// Marks the three size attributes on the state tree as written by this version of the rules.
constexpr int sizeSchema = 3;

const juce::Identifier uiWidth { "uiWidth" };
const juce::Identifier uiHeight { "uiHeight" };
const juce::Identifier uiSizeSchema { "uiSizeSchema" };

// Nearest whole pixel, an exact half going to the even neighbour (the default rounding mode).
int roundHalfToEven (double value)
{
    return static_cast<int> (std::nearbyint (value));
}
} // namespace

// The width governs; a requested height counts only where it is positive and smaller than the
// height that the width implies.
void OlvanEditor::applySize (int width, int height, bool save)
{
    auto w = juce::jlimit (windowSizeLimits::minimumWidth, windowSizeLimits::maximumWidth, width);
    auto h = roundHalfToEven (w / windowAspectRatio);

    if (h > height && height > 0)
    {
        h = juce::jlimit (lowestGoverningHeight, highestGoverningHeight, height);
        w = roundHalfToEven (h * windowAspectRatio);
    }

    if (w < windowSizeLimits::minimumWidth)
    {
        w = windowSizeLimits::minimumWidth;
        h = windowSizeLimits::minimumHeight;
    }

    setSize (w, h);

    if (save)
    {
        auto& state = processorRef.parameterState.state;
        state.setProperty (uiWidth, w, nullptr);
        state.setProperty (uiHeight, h, nullptr);
        state.setProperty (uiSizeSchema, sizeSchema, nullptr);
    }
}

// The window opens at the size last saved on the state tree, brought onto the ratio and into the
// limits again; nothing is written back. Without a saved size it opens at the reference size.
void OlvanEditor::restoreSavedSize()
{
    const auto& state = processorRef.parameterState.state;
    auto width = referenceSpace::width;
    auto height = referenceSpace::height;

    if (static_cast<int> (state.getProperty (uiSizeSchema, 0)) >= sizeSchema)
    {
        width = static_cast<int> (state.getProperty (uiWidth, referenceSpace::width));
        height = static_cast<int> (state.getProperty (uiHeight, referenceSpace::height));
    }

    applySize (width, height, false);
}
