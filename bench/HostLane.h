#pragma once

#include "BenchSignal.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace hostbench
{
// One plug-in instance run as a host runs it at one block size: each block copied from the signal
// into the host's own buffer, then processed there in place.
class HostLane
{
public:
    HostLane (std::unique_ptr<juce::AudioPluginInstance> instance, int hostBlockSize)
        : plugin (std::move (instance)),
          blockSize (hostBlockSize),
          buffer (std::max ({ 2, plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels() }),
                  hostBlockSize)
    {
        buffer.clear();
    }

    int getBlockSize() const { return blockSize; }

    // Plays as many whole blocks of the signal as it holds and returns how many samples that was;
    // after each block, afterBlock (buffer, index of the block's first sample) sees what the
    // plug-in made of it.
    template <typename AfterBlock>
    std::size_t play (const benchsignal::Stereo& signal, AfterBlock&& afterBlock)
    {
        const auto length = static_cast<std::size_t> (blockSize);
        const auto numSamples = signal.left.size() / length * length;

        for (std::size_t start = 0; start < numSamples; start += length)
        {
            buffer.copyFrom (0, 0, signal.left.data() + start, blockSize);
            buffer.copyFrom (1, 0, signal.right.data() + start, blockSize);

            for (int channel = 2; channel < buffer.getNumChannels(); ++channel)
                buffer.clear (channel, 0, blockSize);

            plugin->processBlock (buffer, midi);
            afterBlock (std::as_const (buffer), start);
        }

        return numSamples;
    }

    std::size_t play (const benchsignal::Stereo& signal)
    {
        return play (signal, [] (const juce::AudioBuffer<float>&, std::size_t) {});
    }

private:
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    int blockSize;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};
} // namespace hostbench
