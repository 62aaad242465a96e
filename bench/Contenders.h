#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The plug-ins the host benchmark runs side by side, as a host finds and loads them: NORVEL's
// built VST3 bundle through JUCE's VST3 hosting, and the free compressors Debian ships through
// JUCE's LADSPA and LV2 hosting.
namespace hostbench
{
struct Contender
{
    juce::String name;
    juce::PluginDescription description;
};

class Contenders
{
public:
    // NORVEL first, then those of the peers named in wanted that are installed here; a missing
    // peer is reported on stderr and left out.
    Contenders (const juce::File& norvelBundle, const juce::StringArray& wanted);

    const std::vector<Contender>& all() const { return found; }

    // A new instance prepared for 48 kHz stereo in blocks of blockSize, at the settings it starts
    // with, save for a peer whose defaults leave it idle on the benchmark's signal: that one is
    // set to compress. Null when it cannot be made.
    std::unique_ptr<juce::AudioPluginInstance> instantiate (const Contender& contender, int blockSize);

    // Every peer's name, in the order the table lists them.
    static juce::StringArray peerNames();

private:
    juce::AudioPluginFormat* formatNamed (const juce::String& formatName) const;
    bool add (const juce::String& name, const juce::String& formatName, const juce::String& identifier);

    juce::AudioPluginFormatManager formats;
    std::vector<Contender> found;
};
} // namespace hostbench
