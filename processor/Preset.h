#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

// One factory preset: parameter ID to the parameter's real (not normalised) value.
struct Preset
{
    juce::String name;
    juce::String category;
    std::map<juce::String, float> values;
};

// Reads a preset document ({"version": 1, "presets": [...]}) into presets in document order.
// Text that is not JSON, or has no non-empty "presets" array, gives no presets.
std::vector<Preset> parsePresetDocument (const juce::String& jsonText);
