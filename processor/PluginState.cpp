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

// What a save writes onto the saved root, in the order it writes them.
constexpr const char* savedAttributes[] {
    "presetName", "presetIndex", "activeAB", "favourites", "presetNameA",
    "presetIndexA", "abStateA", "presetNameB", "presetIndexB", "abStateB",
};

void removeSavedAttributes (juce::ValueTree& tree)
{
    for (const auto* attribute : savedAttributes)
        tree.removeProperty (attribute, nullptr);
}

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

// A copy of the live state for an A/B slot. The current preset and the favourites are saved on the
// chunk's root; a restore leaves copies of them on the live tree, which the slot leaves out, so
// that a restored chunk saves back to the same bytes.
juce::ValueTree OlvanProcessor::captureLiveState()
{
    auto captured = parameterState.copyState();
    removeSavedAttributes (captured);
    return captured;
}

void OlvanProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock operation (stateOperationLock);

    const auto active = static_cast<size_t> (activeABSlot.load());
    abStates[active] = captureLiveState();
    auto saved = parameterState.copyState();

    // The saved attributes always follow the live tree's own, in one order, whether or not a
    // restore left some of them on the live tree.
    removeSavedAttributes (saved);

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

// A parameter that the new tree holds no child for keeps its present value.
void OlvanProcessor::addMissingParameterChildren (juce::ValueTree& tree) const
{
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (! tree.getChildWithProperty ("id", ranged->paramID).isValid())
                tree.appendChild (juce::ValueTree ("PARAM", { { "id", ranged->paramID },
                                                              { "value", ranged->convertFrom0to1 (ranged->getValue()) } }),
                                  nullptr);
}

// The parameter state leaves a parameter alone when the new tree holds the value the parameter
// already counts as: a switch the host left at 0.35 counts as off, so a tree saying "off" keeps
// 0.35 and the host goes on reading it. Every parameter is brought to exactly the tree's value.
void OlvanProcessor::makeParameterValuesExact()
{
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (const auto* value = parameterState.getRawParameterValue (ranged->paramID))
                if (const auto exact = ranged->convertTo0to1 (value->load()); ranged->getValue() != exact)
                    ranged->setValueNotifyingHost (exact);
}

// Makes newState the live tree (a restore, or an A/B switch): every parameter takes the value the
// tree holds for it, exactly, and keeps its present value where the tree holds none.
void OlvanProcessor::replaceLiveState (juce::ValueTree newState)
{
    addMissingParameterChildren (newState);
    parameterState.replaceState (newState);
    makeParameterValuesExact();
    refreshHostValuesAtNextBlock();
}

void OlvanProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! isSafeStateChunk (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
        return;

    auto restored = juce::ValueTree::fromXml (*xml);

    // The live tree is read only under the lock: a switch or another restore may be replacing it.
    const juce::ScopedLock operation (stateOperationLock);
    const auto stateType = parameterState.state.getType();

    if (! restored.hasType (stateType))
        return;

    tidyRestoredTree (restored);

    auto live = restored.createCopy();
    for (const auto* attribute : comparisonAttributes)
        live.removeProperty (attribute, nullptr);

    replaceLiveState (live);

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
