/*
 * Helpers that let the tests act as a VST3 host for one bundle through JUCE's hosting. setBundle
 * stores the bundle path in a file-local variable that describeBundle and loadNorvel read, so it
 * has to run before either of them. loadNorvel describes the bundle and creates an instance at the
 * shared sample rate and block size. setParameter wraps each value change in a gesture. The
 * process helpers slice a caller's buffer into blocks and hand each one to the plug-in, which
 * works on it in place.
 */
#include "HostedNorvel.h"

#include <stdexcept>
#include <string>

namespace hosted
{
namespace
{
// Stays empty until setBundle runs; every lookup below scans whatever path it holds at that
// moment.
juce::File bundleFile;

template <typename ProcessBlock>
void processInBlocks (juce::AudioBuffer<float>& audio, ProcessBlock&& processBlock)
{
    // One empty MIDI buffer is shared by all blocks of a call.
    juce::MidiBuffer midi;

    // Example: 96000 samples give 187 full blocks of 512 (95744 samples) and a last block of 256;
    // an empty buffer makes no calls at all.
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
        // The block points into the caller's channel data at offset start rather than owning a
        // copy, so the plug-in's output lands directly in audio.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, length);
        processBlock (block, midi);
    }
}
} // namespace

void setBundle (const juce::File& bundle)
{
    bundleFile = bundle;
}

const juce::File& bundle()
{
    return bundleFile;
}

juce::OwnedArray<juce::PluginDescription> describeBundle()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundleFile.getFullPathName());
    return descriptions;
}

std::unique_ptr<juce::AudioPluginInstance> loadNorvel()
{
    const auto descriptions = describeBundle();

    // Both an empty scan, such as a wrong path, and a bundle with several plug-ins count as
    // failure.
    if (descriptions.size() != 1)
        return nullptr;

    juce::VST3PluginFormat format;
    juce::String error;
    // The error text is dropped, so a null return is the only failure signal callers get.
    return format.createInstanceFromDescription (*descriptions.getFirst(), sampleRate, blockSize, error);
}

juce::AudioPluginInstance::HostedParameter& parameter (juce::AudioPluginInstance& plugin, int index)
{
    if (auto* hostedParameter = plugin.getHostedParameter (index))
        return *hostedParameter;

    throw std::out_of_range ("no hosted parameter " + std::to_string (index));
}

void setParameter (juce::AudioPluginInstance& plugin, int index, float normalisedValue)
{
    auto& hostedParameter = parameter (plugin, index);
    // Begin, set, end: the change reaches the plug-in as one complete gesture, the way a host
    // reports a user or automation move.
    hostedParameter.beginChangeGesture();
    hostedParameter.setValueNotifyingHost (normalisedValue);
    hostedParameter.endChangeGesture();
}

void process (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio)
{
    processInBlocks (audio, [&] (auto& block, auto& midi) { plugin.processBlock (block, midi); });
}

void processBypassed (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio)
{
    processInBlocks (audio, [&] (auto& block, auto& midi) { plugin.processBlockBypassed (block, midi); });
}

void processOneSilentBlock (juce::AudioPluginInstance& plugin)
{
    // Two channels to match the stereo-only layout, and exactly blockSize samples, so process
    // calls the plug-in exactly once.
    juce::AudioBuffer<float> silence (2, blockSize);
    silence.clear();
    process (plugin, silence);
}
} // namespace hosted
