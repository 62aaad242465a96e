#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The NORVEL bundle under test, as a host finds, loads and runs it through JUCE's VST3 hosting.
namespace hosted
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Where the host finds the parameters the tests move: the plug-in's 13 in their own order, then
// the client's "Bypass" and "Program".
constexpr int inputIndex = 0;
constexpr int peakReductionIndex = 1;
constexpr int mixIndex = 4;
constexpr int attackIndex = 8;
constexpr int releaseIndex = 9;
constexpr int modeIndex = 10;
constexpr int meterIndex = 11;
constexpr int pluginBypassIndex = 12;
constexpr int hostBypassIndex = 13;
constexpr int programIndex = 14;
constexpr int pluginParameterCount = 13;

void setBundle (const juce::File& bundle);
const juce::File& bundle();

juce::OwnedArray<juce::PluginDescription> describeBundle();

// A new instance of the bundle's plug-in, not yet prepared; null when it can't be loaded.
std::unique_ptr<juce::AudioPluginInstance> loadNorvel();

// The hosted parameter at index; throws std::out_of_range when there is none.
juce::AudioPluginInstance::HostedParameter& parameter (juce::AudioPluginInstance& plugin, int index);

// Sets a parameter as a host does when the user or automation moves it.
void setParameter (juce::AudioPluginInstance& plugin, int index, float normalisedValue);

// Runs audio through the plug-in in place, in blocks of blockSize (the last may be shorter).
void process (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio);

// The host's own bypass: the same blocks, through processBlockBypassed.
void processBypassed (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio);

// One block of silence, which carries queued parameter changes both ways.
void processOneSilentBlock (juce::AudioPluginInstance& plugin);
} // namespace hosted
