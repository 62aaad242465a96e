/*
 * Parses the bundled factory preset JSON into Preset entries, appends them to the processor's
 * preset list, and serves that list to the host as programs. loadPreset is the one path that
 * applies a preset, and setCurrentProgram, the preset stepping and the constructor all go through
 * it. It sets each parameter the preset names, then records the index and name under presetLock,
 * then stores the result as the active A/B slot's state and finally asks for host values to be
 * re-sent at the next block.
 */
#include "NorvelBinaryData.h"
#include "OlvanProcessor.h"

std::vector<Preset> parsePresetDocument (const juce::String& jsonText)
{
    std::vector<Preset> result;

    const auto document = juce::JSON::parse (jsonText);
    // A document that fails to parse or has no "presets" array gives a null list, so the function
    // returns no presets instead of failing.
    const auto* list = document.getProperty ("presets", juce::var()).getArray();

    if (list == nullptr || list->isEmpty())
        return result;

    for (const auto& element : *list)
    {
        Preset preset;
        // Missing names and categories fall back to "Unnamed" and "General". A preset without a
        // "values" object keeps an empty value map, so loading it sets no parameter.
        preset.name = element.getProperty ("name", "Unnamed").toString();
        preset.category = element.getProperty ("category", "General").toString();

        if (auto* values = element.getProperty ("values", juce::var()).getDynamicObject())
            for (const auto& member : values->getProperties())
                preset.values[member.name.toString()] = static_cast<float> (static_cast<double> (member.value));

        result.push_back (std::move (preset));
    }

    return result;
}

void OlvanProcessor::loadFactoryPresets()
{
    auto parsed = parsePresetDocument (
        juce::String::fromUTF8 (BinaryData::factory_json, BinaryData::factory_jsonSize));
    // Appends, so any presets already in the list stay ahead of the factory ones and keep their
    // indices.
    presets.insert (presets.end(), std::make_move_iterator (parsed.begin()), std::make_move_iterator (parsed.end()));
}

bool OlvanProcessor::loadPreset (int index)
{
    // The unsigned cast folds the negative case into one check: -1 becomes a huge value and is
    // rejected like any index at or past the end.
    if (static_cast<unsigned> (index) >= static_cast<unsigned> (presets.size()))
        return false;

    const juce::ScopedLock operation (stateOperationLock);
    const auto& preset = presets[static_cast<size_t> (index)];

    for (const auto& [parameterId, value] : preset.values)
        if (auto* parameter = parameterState.getParameter (parameterId))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));

    {
        const juce::ScopedLock lock (presetLock);
        currentPresetIndex = index;
        currentPresetName = preset.name;
        const auto slot = static_cast<size_t> (activeABSlot.load());
        abPresetIndices[slot] = index;
        abPresetNames[slot] = preset.name;
    }

    // Captured after the values are applied, so switching A/B away and back returns to this preset
    // instead of to what the slot held before.
    abStates[static_cast<size_t> (activeABSlot.load())] = captureLiveState();
    refreshHostValuesAtNextBlock();
    return true;
}

// Steps in 32-bit signed arithmetic that wraps on overflow, with a remainder that keeps the
// sign of the dividend, so a restored out-of-range index steps predictably (and a negative
// target loads nothing).
static int wrappedStep (int index, int offset, int count)
{
    const auto sum = static_cast<int> (static_cast<unsigned> (index) + static_cast<unsigned> (offset));
    return sum % count;
}

void OlvanProcessor::previousPreset()
{
    if (presets.empty())
        return;

    const auto count = static_cast<int> (presets.size());
    // Adding count - 1 steps back one. With 5 presets, index 0 gives (0 + 4) % 5 = 4, and
    // nextPreset from 4 gives 5 % 5 = 0.
    loadPreset (wrappedStep (getCurrentProgram(), count - 1, count));
}

void OlvanProcessor::nextPreset()
{
    if (presets.empty())
        return;

    loadPreset (wrappedStep (getCurrentProgram(), 1, static_cast<int> (presets.size())));
}

juce::String OlvanProcessor::getCurrentPresetName() const
{
    const juce::ScopedLock lock (presetLock);
    return currentPresetName;
}

int OlvanProcessor::getNumPrograms()
{
    // Reports at least one program even when the list is empty, so the host is never told of zero
    // programs.
    return juce::jmax (1, static_cast<int> (presets.size()));
}

int OlvanProcessor::getCurrentProgram()
{
    const juce::ScopedLock lock (presetLock);
    return currentPresetIndex;
}

void OlvanProcessor::setCurrentProgram (int index)
{
    loadPreset (index);
}

const juce::String OlvanProcessor::getProgramName (int index)
{
    if (static_cast<unsigned> (index) >= static_cast<unsigned> (presets.size()))
        return {};

    return presets[static_cast<size_t> (index)].name;
}

// Renames from the host are ignored.
void OlvanProcessor::changeProgramName (int, const juce::String&) {}
