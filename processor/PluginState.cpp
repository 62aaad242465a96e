#include "OlvanProcessor.h"
#include "StateDocumentChecks.h"

namespace
{
struct SlotAttributes
{
    const char* presetName;
    const char* presetIndex;
    const char* state;
};

constexpr SlotAttributes slotAttributes[2] {
    { "presetNameA", "presetIndexA", "abStateA" },
    { "presetNameB", "presetIndexB", "abStateB" },
};

// The comparison bookkeeping lives in the saved chunk only; the live tree never carries it.
constexpr const char* comparisonAttributes[] {
    "abStateA", "abStateB", "activeAB", "presetNameA", "presetNameB", "presetIndexA", "presetIndexB",
};

juce::ValueTree parseSlotDocument (const juce::String& text, const juce::Identifier& expectedType)
{
    if (! isSafeStateDocument (text))
        return {};

    if (auto element = juce::parseXML (text))
    {
        auto tree = juce::ValueTree::fromXml (*element);

        if (tree.hasType (expectedType))
        {
            tidyRestoredTree (tree);
            return tree;
        }
    }

    return {};
}
} // namespace

void OlvanProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock operation (stateOperationLock);

    const auto active = static_cast<size_t> (activeABSlot.load());
    abStates[active] = parameterState.copyState();
    auto saved = parameterState.copyState();

    {
        const juce::ScopedLock lock (presetLock);
        abPresetIndices[active] = currentPresetIndex;
        abPresetNames[active] = currentPresetName;

        saved.setProperty ("presetName", currentPresetName, nullptr);
        saved.setProperty ("presetIndex", currentPresetIndex, nullptr);
        saved.setProperty ("activeAB", activeABSlot.load(), nullptr);
        saved.setProperty ("favourites", joinedFavourites(), nullptr);

        for (size_t slot = 0; slot < 2; ++slot)
        {
            saved.setProperty (slotAttributes[slot].presetName, abPresetNames[slot], nullptr);
            saved.setProperty (slotAttributes[slot].presetIndex, abPresetIndices[slot], nullptr);

            if (auto slotXml = abStates[slot].createXml())
                saved.setProperty (slotAttributes[slot].state, slotXml->toString(), nullptr);
        }
    }

    if (auto xml = saved.createXml())
        copyXmlToBinary (*xml, destData);
}

// A parameter that the restored tree holds no child for keeps its present value.
void OlvanProcessor::addMissingParameterChildren (juce::ValueTree& tree) const
{
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (! tree.getChildWithProperty ("id", ranged->paramID).isValid())
                tree.appendChild (juce::ValueTree ("PARAM", { { "id", ranged->paramID },
                                                              { "value", ranged->convertFrom0to1 (ranged->getValue()) } }),
                                  nullptr);
}

void OlvanProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! isSafeStateChunk (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
        return;

    auto restored = juce::ValueTree::fromXml (*xml);
    const auto stateType = parameterState.state.getType();

    if (! restored.hasType (stateType))
        return;

    tidyRestoredTree (restored);

    const juce::ScopedLock operation (stateOperationLock);

    auto live = restored.createCopy();
    for (const auto* attribute : comparisonAttributes)
        live.removeProperty (attribute, nullptr);

    addMissingParameterChildren (live);
    parameterState.replaceState (live);

    const auto active = juce::jlimit (0, 1, static_cast<int> (restored.getProperty ("activeAB", 0)));
    activeABSlot.exchange (active);

    for (size_t slot = 0; slot < 2; ++slot)
    {
        auto slotTree = parseSlotDocument (restored.getProperty (slotAttributes[slot].state).toString(), stateType);
        abStates[slot] = slotTree.isValid() ? slotTree : live.createCopy();
    }

    const juce::ScopedLock lock (presetLock);

    favouriteNames.clear();
    favouriteNames.addLines (restored.getProperty ("favourites").toString());
    favouriteNames.removeEmptyStrings (true);

    const auto fallbackName = restored.getProperty ("presetName", "Custom");
    const auto fallbackIndex = restored.getProperty ("presetIndex", 0);

    for (size_t slot = 0; slot < 2; ++slot)
    {
        abPresetNames[slot] = restored.getProperty (slotAttributes[slot].presetName, fallbackName).toString();
        abPresetIndices[slot] = static_cast<int> (restored.getProperty (slotAttributes[slot].presetIndex, fallbackIndex));
    }

    currentPresetName = abPresetNames[static_cast<size_t> (active)];
    currentPresetIndex = abPresetIndices[static_cast<size_t> (active)];
}
