#include "OlvanEditor.h"

#include "EditorSizes.h"
#include "EditorStyle.h"

#include <algorithm>

namespace
{
// Where a requested height governs the size, it is brought into this range.
constexpr int lowestGoverningHeight = 500;
constexpr int highestGoverningHeight = 1146;

// Marks the three size attributes on the state tree as written by this version of the rules.
constexpr int sizeSchema = 3;

// The widths the size buttons step through; a width within the tolerance of a step counts as it.
constexpr int stepWidths[] { 760, 960, 1200, 1450 };
constexpr int stepTolerance = 4;

constexpr float fitWidthShare = 0.86f;
constexpr float fitHeightShare = 0.78f;

// The step width the size buttons move to from the current width, or 0 at the end of the range.
int nextStepWidth (int current, bool larger)
{
    if (larger)
    {
        const auto* step = std::find_if (std::begin (stepWidths), std::end (stepWidths),
                                         [current] (int width) { return width > current + stepTolerance; });
        return step != std::end (stepWidths) ? *step : 0;
    }

    const auto step = std::find_if (std::rbegin (stepWidths), std::rend (stepWidths),
                                    [current] (int width) { return width < current - stepTolerance; });
    return step != std::rend (stepWidths) ? *step : 0;
}

int intOr (const juce::var& value, int absent)
{
    return value.isVoid() ? absent : static_cast<int> (value);
}
} // namespace

juce::Point<int> fitToScreenRequest (juce::Rectangle<int> userArea)
{
    const auto width = roundHalfToEven (static_cast<float> (userArea.getWidth()) * fitWidthShare);
    const auto height = roundHalfToEven (static_cast<float> (userArea.getHeight()) * fitHeightShare);
    return { std::min (width, referenceSpace::width), std::min (height, referenceSpace::height) };
}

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
        saveSize (getLocalBounds());
        sizeChoiceTime = juce::Time::getMillisecondCounter();
    }
}

// What the host answers to a size choice is saved in its place: the saved size is the one the
// window shows. Other resizes by the host, and by the corner resizer, are not saved.
void OlvanEditor::parentSizeChanged()
{
    if (answeringSizeChoice())
        saveSize (hostWindowFit.windowArea().value_or (getLocalBounds()));
}

bool OlvanEditor::answeringSizeChoice() const
{
    return sizeChoiceTime.has_value() && juce::Time::getMillisecondCounter() - *sizeChoiceTime < hostAnswerMilliseconds;
}

void OlvanEditor::saveSize (juce::Rectangle<int> area)
{
    processorRef.writeWindowSizeAttributes (area.getWidth(), area.getHeight(), sizeSchema);
}

// The window opens at the size last saved on the state tree, brought onto the ratio and into the
// limits again; nothing is written back. Without a saved size it opens at the reference size.
void OlvanEditor::restoreSavedSize()
{
    const auto saved = processorRef.readWindowSizeAttributes();
    auto width = referenceSpace::width;
    auto height = referenceSpace::height;

    if (intOr (saved.schema, 0) >= sizeSchema)
    {
        width = intOr (saved.width, referenceSpace::width);
        height = intOr (saved.height, referenceSpace::height);
    }

    applySize (width, height, false);
}

// Moves to the next larger (direction above 0) or smaller step width; nothing at either end. The
// height is worked out in single precision before the size rules see it.
void OlvanEditor::stepSize (int direction)
{
    const auto step = nextStepWidth (getWidth(), direction > 0);

    if (step == 0)
        return;

    applySize (step, roundHalfToEven (static_cast<float> (step) / static_cast<float> (windowAspectRatio)), true);
}
