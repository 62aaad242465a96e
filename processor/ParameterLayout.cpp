/*
 * Builds the layout that the parameter state is made from: ten float parameters in real units,
 * each with a step and a unit label, two choice parameters and one switch, each under a version 1
 * ID. Presets, saved trees and the engine's handles find parameters by the IDs given here.
 */
#include "OlvanProcessor.h"

namespace
{
using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

void addFloatParameter (ParameterList& list, const char* id, const char* name,
                        juce::NormalisableRange<float> range, float defaultValue, const char* label)
{
    const auto attributes = juce::AudioParameterFloatAttributes().withLabel (label);
    list.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range,
                                                                 defaultValue, attributes));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout OlvanProcessor::createParameterLayout()
{
    ParameterList list;
    // With skew 1 the host's 0 to 1 maps evenly onto the range, so the input's 0 dB default sits
    // at 0.5 of its -24 to 24 dB span.
    addFloatParameter (list, "input", "Input", { -24.0f, 24.0f, 0.1f, 1.0f }, 0.0f, "dB");
    addFloatParameter (list, "reduction", "Peak Reduction", { 0.0f, 100.0f, 0.1f, 1.0f }, 37.0f, "%");
    addFloatParameter (list, "gain", "Gain", { -20.0f, 40.0f, 0.1f, 1.0f }, 8.0f, "dB");
    addFloatParameter (list, "output", "Output", { -24.0f, 24.0f, 0.1f, 1.0f }, 0.0f, "dB");
    addFloatParameter (list, "mix", "Mix", { 0.0f, 100.0f, 0.1f, 1.0f }, 100.0f, "%");
    // A skew below 1 gives the low end more travel: ((80 - 20) / 980) raised to 0.42 puts the 80
    // Hz default near 0.31 of the knob, where an even mapping would put it near 0.06.
    addFloatParameter (list, "sidechain", "Sidechain HPF", { 20.0f, 1000.0f, 1.0f, 0.42f }, 80.0f, "Hz");
    addFloatParameter (list, "link", "Stereo Link", { 0.0f, 100.0f, 0.1f, 1.0f }, 100.0f, "%");
    addFloatParameter (list, "character", "Analog Character", { 0.0f, 100.0f, 0.1f, 1.0f }, 42.0f, "%");
    addFloatParameter (list, "attack", "Attack Feel", { 0.0f, 100.0f, 0.1f, 1.0f }, 50.0f, "%");
    addFloatParameter (list, "release", "Release Feel", { 0.0f, 100.0f, 0.1f, 1.0f }, 60.0f, "%");

    // A choice parameter holds its index as its real value, so mode 0 is Compress and 1 is Limit.
    list.push_back (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { "mode", 1 }, "Mode", juce::StringArray { "Compress", "Limit" }, 0));
    list.push_back (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { "meter", 1 }, "Meter", juce::StringArray { "Gain Reduction", "Input", "Output" }, 0));
    list.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bypass", 1 }, "Bypass", false));

    // The parameters keep this order, which is the order their indices follow.
    return { list.begin(), list.end() };
}
