/*
 * Keeps the favourite preset names and the two A/B comparison slots. Each change runs under
 * stateOperationLock, with presetLock held around the current preset's index and name, and the
 * favourites list is mirrored into the state tree as one newline-joined string.
 */
#include "OlvanProcessor.h"

juce::String OlvanProcessor::joinedFavourites() const
{
    return favouriteNames.joinIntoString ("\n");
}

bool OlvanProcessor::isCurrentPresetFavourite() const
{
    const juce::ScopedLock lock (presetLock);
    return favouriteNames.contains (currentPresetName);
}

void OlvanProcessor::toggleCurrentFavourite()
{
    const juce::ScopedLock operation (stateOperationLock);
    juce::String joined;

    {
        const juce::ScopedLock lock (presetLock);

        if (favouriteNames.contains (currentPresetName))
            favouriteNames.removeString (currentPresetName);
        else
            favouriteNames.add (currentPresetName);

        // joinedFavourites takes no lock of its own, so it is called here while presetLock is
        // held.
        joined = joinedFavourites();
    }

    parameterState.state.setProperty ("favourites", joined, nullptr);
}

void OlvanProcessor::selectABSlot (int slot)
{
    const juce::ScopedLock operation (stateOperationLock);

    if (static_cast<unsigned> (slot) > 1u || slot == activeABSlot.load())
        return;

    const auto left = static_cast<size_t> (activeABSlot.exchange (slot));
    const auto entered = static_cast<size_t> (slot);

    // The slot being left keeps the live state and preset identity as they are now, before the
    // entered slot's copy replaces them. An entered slot with no valid state leaves the live state
    // as it is.
    abStates[left] = captureLiveState();

    {
        const juce::ScopedLock lock (presetLock);
        abPresetIndices[left] = currentPresetIndex;
        abPresetNames[left] = currentPresetName;
    }

    if (abStates[entered].isValid())
        replaceLiveState (abStates[entered].createCopy());

    const juce::ScopedLock lock (presetLock);
    currentPresetIndex = abPresetIndices[entered];
    currentPresetName = abPresetNames[entered];
    // Written after the swap, so the tree holds the present favourites whatever the entered
    // snapshot carried.
    parameterState.state.setProperty ("favourites", joinedFavourites(), nullptr);
}
