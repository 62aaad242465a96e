/*
 * Hosts the bundle through JUCE's VST3 format and checks what a host sees. It covers the single
 * description, the stereo-only bus layout, the 15 host-visible parameters with their names and
 * starting texts, the factory programs, gain reduction on a sine, bypass by either route, and the
 * saved state. Most tests load and prepare a fresh instance. After a parameter or program change
 * they run a silent block, so queued changes reach both sides before values are read. The fixture
 * saves one edited instance; its blob is taken apart with the HostedState helpers and restored
 * into a new instance.
 */
#include "HostedNorvel.h"
#include "HostedState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using namespace hosted;  // the parameter indices
// The 13 plug-in parameters plus the client's Bypass and Program, i.e. pluginParameterCount + 2.
constexpr int parameterCount = 15;

// A failed load comes back as null and unprepared, so each test can ASSERT on it before use.
std::unique_ptr<juce::AudioPluginInstance> loadPreparedNorvel()
{
    auto plugin = hosted::loadNorvel();

    if (plugin != nullptr)
        plugin->prepareToPlay (hosted::sampleRate, hosted::blockSize);

    return plugin;
}

// Two seconds of a -6 dBFS 1 kHz sine on both channels.
juce::AudioBuffer<float> testSine()
{
    // 96000 samples at 48 kHz.
    const auto length = static_cast<int> (2.0 * hosted::sampleRate);
    // A gain of about 0.501.
    const auto amplitude = juce::Decibels::decibelsToGain (-6.0f);
    juce::AudioBuffer<float> sine (2, length);

    for (int i = 0; i < length; ++i)
    {
        // The phase is computed in double so late samples keep their precision; at 1 kHz one cycle
        // is 48 samples.
        const auto phase = juce::MathConstants<double>::twoPi * 1000.0 * i / hosted::sampleRate;
        const auto sample = amplitude * static_cast<float> (std::sin (phase));
        sine.setSample (0, i, sample);
        sine.setSample (1, i, sample);
    }

    return sine;
}

float lastSecondRmsDb (const juce::AudioBuffer<float>& audio)
{
    // Only the final 48000 samples count, so the first second, where the dynamics are still
    // settling, is left out; the buffer must hold at least one second.
    const auto second = static_cast<int> (hosted::sampleRate);
    const auto start = audio.getNumSamples() - second;
    // The louder channel decides.
    const auto rms = std::max (audio.getRMSLevel (0, start, second), audio.getRMSLevel (1, start, second));
    // Example: an unprocessed -6 dBFS sine has an RMS of about 0.354, which is about -9 dB.
    return juce::Decibels::gainToDecibels (rms);
}

bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumSamples() != b.getNumSamples() || a.getNumChannels() != b.getNumChannels())
        return false;

    // The comparison is on raw bytes, so -0.0 against 0.0, or two different NaN payloads, count as
    // different.
    const auto bytes = sizeof (float) * static_cast<size_t> (a.getNumSamples());

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), bytes) != 0)
            return false;

    return true;
}
} // namespace

TEST (HostedNorvel, BundleDescribesOneStereoDynamicsEffect)
{
    const auto descriptions = hosted::describeBundle();

    // The bundle path is printed on failure to show which file was scanned.
    ASSERT_EQ (descriptions.size(), 1) << hosted::bundle().getFullPathName();
    const auto& description = *descriptions.getFirst();
    EXPECT_EQ (description.name, "NORVEL");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.category, "Fx|Dynamics");
    EXPECT_EQ (description.version, "0.1.9");
    EXPECT_EQ (description.manufacturerName, "Kofu");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (HostedNorvel, AcceptsOnlyStereoInAndOut)
{
    const auto plugin = hosted::loadNorvel();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getBusCount (true), 1);
    EXPECT_EQ (plugin->getBusCount (false), 1);
    // By default the single input bus and the single output bus are both stereo.
    EXPECT_EQ (plugin->getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());

    const struct
    {
        juce::AudioChannelSet input, output;
        bool accepted;
    } layouts[] {
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), false },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
    };

    // Only stereo in with stereo out may be accepted; mono on either side must be refused.
    for (const auto& layout : layouts)
    {
        juce::AudioProcessor::BusesLayout proposed;
        proposed.inputBuses.add (layout.input);
        proposed.outputBuses.add (layout.output);

        EXPECT_EQ (plugin->checkBusesLayoutSupported (proposed), layout.accepted)
            << layout.input.getDescription() << " in, " << layout.output.getDescription() << " out";
    }
}

TEST (HostedNorvel, ListsItsParametersThenTheClientsBypassAndProgram)
{
    const auto plugin = hosted::loadNorvel();
    ASSERT_NE (plugin, nullptr);

    // steps 0: continuous. The value texts are those of the first factory preset, "Worship Vocal".
    const struct
    {
        const char* name;
        const char* label;
        int steps;
        const char* textAtStart;
    } expected[parameterCount] {
        { "Input", "dB", 0, "1.0" },
        { "Peak Reduction", "%", 0, "46.0" },
        { "Gain", "dB", 0, "8.5" },
        { "Output", "dB", 0, "0.0" },
        { "Mix", "%", 0, "100.0" },
        { "Sidechain HPF", "Hz", 0, "95" },
        { "Stereo Link", "%", 0, "100.0" },
        { "Analog Character", "%", 0, "44.0" },
        { "Attack Feel", "%", 0, "42.0" },
        { "Release Feel", "%", 0, "55.0" },
        { "Mode", "", 2, "Compress" },
        { "Meter", "", 3, "Gain Reduction" },
        { "Bypass", "", 2, "Off" },
        { "Bypass", "", 2, "Off" },
        { "Program", "", 40, "Worship Vocal" },
    };

    // The order checked below matters: the host indices in HostedNorvel.h rely on it.
    ASSERT_EQ (plugin->getParameters().size(), parameterCount);

    for (int i = 0; i < parameterCount; ++i)
    {
        const auto& row = expected[i];
        const auto& parameter = hosted::parameter (*plugin, i);
        // The index is in the trace because two rows share the name Bypass.
        SCOPED_TRACE (juce::String (i) + " " + row.name);

        EXPECT_EQ (parameter.getName (100), row.name);
        EXPECT_EQ (parameter.getLabel(), row.label);
        // Every row is checked for being discrete; the step count is checked only for the discrete
        // ones.
        EXPECT_EQ (parameter.isDiscrete(), row.steps != 0);

        if (row.steps != 0)
        {
            EXPECT_EQ (parameter.getNumSteps(), row.steps);
        }

        EXPECT_EQ (parameter.getCurrentValueAsText(), row.textAtStart);
        // All 15 must be automatable, including the client's Bypass and Program.
        EXPECT_TRUE (parameter.isAutomatable());
    }

    // The defaults the host resets to are the parameters' own, not the first preset's.
    EXPECT_FLOAT_EQ (hosted::parameter (*plugin, peakReductionIndex).getDefaultValue(), 0.37f);
    EXPECT_FLOAT_EQ (hosted::parameter (*plugin, modeIndex).getDefaultValue(), 0.0f);

    // The host's bypass switch is the client's, not the plug-in's own "Bypass".
    EXPECT_EQ (plugin->getBypassParameter(), &hosted::parameter (*plugin, hostBypassIndex));
}

TEST (HostedNorvel, OffersTheFactoryPresetsAsPrograms)
{
    const auto plugin = loadPreparedNorvel();
    ASSERT_NE (plugin, nullptr);

    // Matches the 40 steps of the Program parameter.
    ASSERT_EQ (plugin->getNumPrograms(), 40);

    const struct
    {
        int index;
        const char* name;
    } programs[] { { 0, "Worship Vocal" }, { 5, "Prayer Piano" }, { 13, "Drum Room Glue" }, { 39, "Final Touch" } };

    for (const auto& program : programs)
        EXPECT_EQ (plugin->getProgramName (program.index), program.name) << program.index;

    // A freshly prepared instance starts on program 0.
    EXPECT_EQ (plugin->getCurrentProgram(), 0);

    // The host keeps processing while the user picks a program.
    auto& mode = hosted::parameter (*plugin, modeIndex);
    // The silent block after the pick is what carries the program's values into the parameters
    // before they are read.
    plugin->setCurrentProgram (13);
    hosted::processOneSilentBlock (*plugin);
    EXPECT_EQ (plugin->getCurrentProgram(), 13);
    EXPECT_EQ (hosted::parameter (*plugin, programIndex).getCurrentValueAsText(), "Drum Room Glue");
    // Mode has two steps, so Limit is its top value, 1.0.
    EXPECT_EQ (mode.getValue(), 1.0f);
    EXPECT_EQ (mode.getCurrentValueAsText(), "Limit");
    EXPECT_EQ (hosted::parameter (*plugin, peakReductionIndex).getCurrentValueAsText(), "52.0");

    // Selecting the program that is already current does not load it again.
    hosted::setParameter (*plugin, modeIndex, 0.0f);
    // Mode is moved off the program's value first, so reloading program 13 would show up as Mode
    // going back to Limit.
    hosted::processOneSilentBlock (*plugin);
    plugin->setCurrentProgram (13);
    hosted::processOneSilentBlock (*plugin);
    EXPECT_EQ (mode.getCurrentValueAsText(), "Compress");
}

TEST (HostedNorvel, LevelsASineWithGainReduction)
{
    const auto plugin = loadPreparedNorvel();
    ASSERT_NE (plugin, nullptr);

    const auto input = testSine();
    auto leveled = input;
    // leveled now holds the plug-in's output, written in place block by block.
    hosted::process (*plugin, leveled);

    // The same settings without gain reduction: "Peak Reduction" at 0 % turns the gain computer off.
    plugin->releaseResources();
    hosted::setParameter (*plugin, peakReductionIndex, 0.0f);
    plugin->prepareToPlay (hosted::sampleRate, hosted::blockSize);
    auto unreduced = input;
    hosted::process (*plugin, unreduced);

    // The output must differ from the input, and its last second must sit more than 6 dB below the
    // unreduced run; for example, an unreduced -9 dB means leveled must be under -15 dB.
    EXPECT_FALSE (bitIdentical (leveled, input));
    EXPECT_LT (lastSecondRmsDb (leveled), lastSecondRmsDb (unreduced) - 6.0f)
        << "leveled " << lastSecondRmsDb (leveled) << " dB, unreduced " << lastSecondRmsDb (unreduced) << " dB";
}

TEST (HostedNorvel, PassesAudioUntouchedWhenBypassed)
{
    const struct
    {
        const char* route;
        bool throughPluginParameter;
    } routes[] { { "the plug-in's own Bypass parameter", true }, { "the host's bypass", false } };

    // Each route gets its own fresh instance, so the first route's bypass cannot carry over to the
    // second.
    for (const auto& route : routes)
    {
        SCOPED_TRACE (route.route);
        const auto plugin = loadPreparedNorvel();
        ASSERT_NE (plugin, nullptr);

        const auto input = testSine();
        auto output = input;

        if (route.throughPluginParameter)
        {
            // Normalised 1.0 is the top step of the plug-in's two-step Bypass.
            hosted::setParameter (*plugin, pluginBypassIndex, 1.0f);
            hosted::process (*plugin, output);
        }
        else
        {
            hosted::processBypassed (*plugin, output);
        }

        // Bit-exact, not merely close: any delay, gain change or smoothing would fail.
        EXPECT_TRUE (bitIdentical (output, input));
    }
}

// An instance the user has worked with: program 13 selected, then some parameters moved and the
// host's bypass switched on, as saved by the host.
class HostedNorvelState : public testing::Test
{
protected:
    // Program 13 is picked before the edits so they land on top of it; the silent block then lets
    // the queued changes settle before the state is captured into saved.
    void SetUp() override
    {
        original = loadPreparedNorvel();
        ASSERT_NE (original, nullptr);

        original->setCurrentProgram (13);
        hosted::setParameter (*original, inputIndex, 0.6f);     // 4.8 dB
        hosted::setParameter (*original, releaseIndex, 0.25f);  // 25 %
        hosted::setParameter (*original, meterIndex, 1.0f);     // "Output"
        // Host bypass (index 13) is switched on so it shows up in the client record of the saved
        // state.
        hosted::setParameter (*original, hostBypassIndex, 1.0f);
        hosted::processOneSilentBlock (*original);

        original->getStateInformation (saved);
    }

    // Kept alive after SetUp, so the tests can compare restored parameters against it.
    std::unique_ptr<juce::AudioPluginInstance> original;
    // The host's complete blob: the outer XML wrapper with the base64 component inside.
    juce::MemoryBlock saved;
};

TEST_F (HostedNorvelState, HoldsThePluginChunkAndTheClientsBypassRecord)
{
    // Splits saved into the plug-in's XML document and the client record that follows it.
    const auto state = decodeHostedState (saved);
    ASSERT_TRUE (state.has_value());

    const auto& document = *state->document;
    EXPECT_TRUE (document.hasTagName ("NORVEL_STATE"));
    EXPECT_EQ (document.getStringAttribute ("presetName"), "Drum Room Glue");
    EXPECT_EQ (document.getStringAttribute ("presetIndex"), "13");
    ASSERT_NE (document.getChildByAttribute ("id", "input"), nullptr);
    // The document stores Input in its own unit, not the normalised 0.6 the host set.
    EXPECT_NEAR (document.getChildByAttribute ("id", "input")->getDoubleAttribute ("value"), 4.8, 1.0e-4);

    // Slot A holds the edited "Drum Room Glue", slot B still the first preset.
    EXPECT_EQ (document.getStringAttribute ("presetNameA"), "Drum Room Glue");
    EXPECT_EQ (document.getStringAttribute ("presetNameB"), "Worship Vocal");
    // Slots are compared as id-to-value maps, so attribute order and number formatting inside the
    // slot strings do not matter.
    EXPECT_NE (slotParameterValues (document.getStringAttribute ("abStateA")),
               slotParameterValues (document.getStringAttribute ("abStateB")));

    const auto clientRecord = readClientRecord (state->clientRecord);
    EXPECT_TRUE (clientRecord.hasType ("JUCEPrivateData"));
    // This property records the host bypass switched on in SetUp.
    EXPECT_TRUE (static_cast<bool> (clientRecord.getProperty ("Bypass")));
}

TEST_F (HostedNorvelState, RestoresIntoAFreshInstance)
{
    auto first = decodeHostedState (saved);
    ASSERT_TRUE (first.has_value());

    // The project also carries favourites, as if the user had marked them in the editor.
    auto& document = *first->document;
    // Favourites are one name per line inside a single attribute.
    document.setAttribute ("favourites", "Drum Room Glue\nPrayer Piano");
    // Re-encoded in the same two layers, so the edited document and the untouched client record
    // travel together.
    const auto project = encodeHostedState (document, first->clientRecord);

    // Loaded but not prepared: the state is restored before any prepareToPlay.
    const auto restored = hosted::loadNorvel();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (project.getData(), static_cast<int> (project.getSize()));

    for (int i = 0; i < parameterCount; ++i)
    {
        const auto& before = hosted::parameter (*original, i);
        const auto& after = hosted::parameter (*restored, i);
        SCOPED_TRACE (juce::String (i) + " " + before.getName (100));
        // For all 15 parameters, the values must match within 1e-6 and the texts must match
        // exactly.
        EXPECT_NEAR (after.getValue(), before.getValue(), 1.0e-6);
        EXPECT_EQ (after.getCurrentValueAsText(), before.getCurrentValueAsText());
    }

    // The program number survives even though parameters were edited after it was picked.
    EXPECT_EQ (restored->getCurrentProgram(), 13);

    juce::MemoryBlock resaved;
    restored->getStateInformation (resaved);
    const auto second = decodeHostedState (resaved);
    ASSERT_TRUE (second.has_value());

    // Each of these must come back present and unchanged; favourites in particular is not part of
    // any parameter.
    for (const auto* attribute : { "presetName", "presetIndex", "activeAB", "favourites",
                                   "presetNameA", "presetIndexA", "presetNameB", "presetIndexB" })
    {
        ASSERT_TRUE (second->document->hasAttribute (attribute)) << attribute;
        EXPECT_EQ (second->document->getStringAttribute (attribute), document.getStringAttribute (attribute)) << attribute;
    }

    // The active slot is refreshed from the restored live tree, which also carries the restored
    // "presetName", "presetIndex" and "favourites"; the slots are compared by their parameters.
    for (const auto* attribute : { "abStateA", "abStateB" })
    {
        const auto slot = slotParameterValues (document.getStringAttribute (attribute));
        // One PARAM child per plug-in parameter.
        EXPECT_EQ (slot.size(), 13u) << attribute;
        EXPECT_EQ (slotParameterValues (second->document->getStringAttribute (attribute)), slot) << attribute;
    }
}
