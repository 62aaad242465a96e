/*
 * Finds and loads the benchmarked plug-ins through one JUCE format manager. The constructor
 * registers the default formats, then add() resolves each contender's format by name and keeps the
 * first description it reports, so found holds NORVEL before any peer, with the peers in table
 * order. instantiate() creates and prepares an instance, then, for peers listed in
 * compressingSettings, sets each named parameter by bisecting its normalised value until its shown
 * text matches.
 */
#include "Contenders.h"

#include "BenchSignal.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace hostbench
{
namespace
{
// The fastest free compressors Debian ships, each in its stereo version.
struct Peer
{
    const char* name;
    const char* package;
    const char* formatName;
    const char* identifier;
};

// Table order sets the order of peerNames() and of the peers in found; identifier is a file path
// for LADSPA and a URI for LV2.
constexpr Peer peers[] {
    { "sc4", "swh-plugins", "LADSPA", "/usr/lib/ladspa/sc4_1882.so" },
    { "darc", "x42-plugins", "LV2", "http://gareus.org/oss/lv2/darc#stereo" },
    { "Calf", "calf-plugins", "LV2", "http://calf.sourceforge.net/plugins/Compressor" },
    { "LSP", "lsp-plugins-lv2", "LV2", "http://lsp-plug.in/plugins/lv2/compressor_stereo" },
    { "ZamCompX2", "zam-plugins", "LV2", "urn:zamaudio:ZamCompX2" },
};

// Where a peer's defaults leave it idle on the benchmark's signal (a threshold above it, or no
// ratio), it compresses instead: each value in the parameter's own units, as the peer shows it.
struct Setting
{
    const char* peer;
    const char* parameter;
    float value;
};

// Each row is matched to a parameter by its exact name as getName(64) returns it; peers with no
// rows keep every default.
constexpr Setting compressingSettings[] {
    { "sc4", "Threshold level (dB)", -20.0f },
    { "sc4", "Ratio (1:n)", 4.0f },
    { "darc", "Ratio", 0.5f },
    { "ZamCompX2", "Threshold", -20.0f },
};

// The value the parameter's own text shows, found by bisection on its normalised range (the
// peers' texts grow with their normalised values); false when it can't be reached.
bool setInOwnUnits (juce::AudioProcessorParameter& parameter, float value)
{
    const auto shown = [&] (float normalised) {
        parameter.setValue (normalised);
        return parameter.getCurrentValueAsText().getFloatValue();
    };

    // Simple bisection example: 30 steps of halving take [0, 1] down to an interval of width
    // 2^-30.
    float low = 0.0f, high = 1.0f;

    for (int step = 0; step < 30; ++step)
    {
        // Keeps the shown value below the target at low and at or above it at high, relying on the
        // text growing with the normalised value.
        const auto middle = 0.5f * (low + high);
        (shown (middle) < value ? low : high) = middle;
    }

    // This last call leaves the parameter at high. The tolerance is 1 % of the target, but at
    // least 0.01: for -20 it accepts -20.2 to -19.8, and for a ratio of 0.5 it accepts 0.49 to
    // 0.51.
    return std::abs (shown (high) - value) <= 0.01f * std::max (1.0f, std::abs (value));
}

bool applyCompressingSettings (const juce::String& peer, juce::AudioPluginInstance& instance)
{
    const auto parameters = instance.getParameters();

    for (const auto& setting : compressingSettings)
    {
        if (peer != setting.peer)
            continue;

        const auto named = std::find_if (parameters.begin(), parameters.end(), [&] (auto* parameter) {
            return parameter->getName (64) == setting.parameter;
        });

        // A missing name or an unreachable value fails the whole instance.
        if (named == parameters.end() || ! setInOwnUnits (**named, setting.value))
        {
            std::cerr << peer << ": cannot set " << setting.parameter << " to " << setting.value << "\n";
            return false;
        }
    }

    return true;
}
} // namespace

Contenders::Contenders (const juce::File& norvelBundle, const juce::StringArray& wanted)
{
    formats.addDefaultFormats();

    // A missing NORVEL is only reported here; found then starts with a peer, which the host
    // benchmark's main rejects.
    if (! add ("NORVEL", juce::VST3PluginFormat::getFormatName(), norvelBundle.getFullPathName()))
        std::cerr << "NORVEL: no plug-in in " << norvelBundle.getFullPathName() << "\n";

    for (const auto& peer : peers)
    {
        if (! wanted.contains (peer.name))
            continue;

        // Tells a format this build lacks apart from a plug-in that is not installed.
        if (formatNamed (peer.formatName) == nullptr)
            std::cerr << peer.name << ": left out, this build hosts no " << peer.formatName
                      << " plug-ins (scripts/install-bench-peers.sh installs what it needs and configures the build again)\n";
        else if (! add (peer.name, peer.formatName, peer.identifier))
            std::cerr << peer.name << ": not installed, left out (Debian's " << peer.package
                      << "; scripts/install-bench-peers.sh installs it)\n";
    }
}

juce::StringArray Contenders::peerNames()
{
    juce::StringArray names;

    for (const auto& peer : peers)
        names.add (peer.name);

    return names;
}

juce::AudioPluginFormat* Contenders::formatNamed (const juce::String& formatName) const
{
    for (auto* format : formats.getFormats())
        if (format->getName() == formatName)
            return format;

    return nullptr;
}

bool Contenders::add (const juce::String& name, const juce::String& formatName, const juce::String& identifier)
{
    auto* format = formatNamed (formatName);

    if (format == nullptr)
        return false;

    juce::OwnedArray<juce::PluginDescription> descriptions;
    format->findAllTypesForFile (descriptions, identifier);

    if (descriptions.isEmpty())
        return false;

    // Only the first description is kept, as a copy.
    found.push_back ({ name, *descriptions.getFirst() });
    return true;
}

std::unique_ptr<juce::AudioPluginInstance> Contenders::instantiate (const Contender& contender, int blockSize)
{
    juce::String error;
    auto instance = formats.createPluginInstance (contender.description, benchsignal::sampleRate, blockSize, error);

    if (instance == nullptr)
    {
        std::cerr << contender.name << ": cannot be made: " << error << "\n";
        return nullptr;
    }

    // After preparing: JUCE's LV2 hosting sets a plug-in's parameters to their defaults there.
    instance->prepareToPlay (benchsignal::sampleRate, blockSize);

    // A peer that cannot be set to compress is returned as null rather than measured idle.
    if (! applyCompressingSettings (contender.name, *instance))
        return nullptr;

    return instance;
}
} // namespace hostbench
