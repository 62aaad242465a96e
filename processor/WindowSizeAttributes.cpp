/*
 * Reads and writes the editor's window size as three properties on the live tree, each call under
 * stateOperationLock.
 */
#include "OlvanProcessor.h"

namespace
{
const juce::Identifier uiWidth { "uiWidth" };
const juce::Identifier uiHeight { "uiHeight" };
const juce::Identifier uiSizeSchema { "uiSizeSchema" };
} // namespace

OlvanProcessor::WindowSizeAttributes OlvanProcessor::readWindowSizeAttributes() const
{
    const juce::ScopedLock operation (stateOperationLock);
    // A reference, not a copy: the lock stops a restore or an A/B switch from replacing the tree
    // while the three are read.
    const auto& state = parameterState.state;
    return { state.getProperty (uiWidth), state.getProperty (uiHeight), state.getProperty (uiSizeSchema) };
}

// Always the three together, in this order, outside the undo history.
void OlvanProcessor::writeWindowSizeAttributes (int width, int height, int schema)
{
    const juce::ScopedLock operation (stateOperationLock);
    auto& state = parameterState.state;
    state.setProperty (uiWidth, width, nullptr);
    state.setProperty (uiHeight, height, nullptr);
    state.setProperty (uiSizeSchema, schema, nullptr);
}
