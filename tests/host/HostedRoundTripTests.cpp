// A program picked and then edited, saved by the host and reopened in each order a host may use.
// JUCE's hosting hands the plug-in a run loop, so its calls arrive on the plug-in's message thread;
// the same round trip from a host whose calls come from threads of its own is in
// HostThreadRoundTripTests.cpp.

#include "HostedNorvel.h"
#include "HostedState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

namespace
{
using namespace hosted;  // the parameter indices
// Normalised through the Program parameter, this is 31/39, about 0.795.
constexpr int snarePresence = 31;  // "mix" 69 %, "attack" 88 %

// One host-side edit: a host parameter index and a normalised value.
struct Edit
{
    int index;
    float value;
};

// The edits of the project: "mix" 33.3 %, "attack" 12.3 %, "meter" on "Input".
constexpr Edit edits[] { { mixIndex, 0.333f }, { attackIndex, 0.123f }, { meterIndex, 0.5f } };

// Runs one silent block after preparing, so every instance has processed audio before the test's
// first step.
std::unique_ptr<juce::AudioPluginInstance> loadPreparedNorvel()
{
    auto plugin = hosted::loadNorvel();

    if (plugin != nullptr)
    {
        plugin->prepareToPlay (hosted::sampleRate, hosted::blockSize);
        hosted::processOneSilentBlock (*plugin);
    }

    return plugin;
}

void applyEdits (juce::AudioPluginInstance& plugin)
{
    for (const auto& edit : edits)
        hosted::setParameter (plugin, edit.index, edit.value);
}

// The host's read-back: what it shows, automates from and, in a host that follows the plug-in,
// writes back.
std::vector<float> hostReadBack (juce::AudioPluginInstance& plugin)
{
    // Covers only the 13 plug-in parameters; the client's Bypass and Program are left out.
    std::vector<float> values;
    for (int i = 0; i < pluginParameterCount; ++i)
        values.push_back (hosted::parameter (plugin, i).getValue());
    return values;
}

void expectEditsReadBack (juce::AudioPluginInstance& plugin)
{
    for (const auto& edit : edits)
        EXPECT_NEAR (hosted::parameter (plugin, edit.index).getValue(), edit.value, 1.0e-6)
            << hosted::parameter (plugin, edit.index).getName (100);
}

std::unique_ptr<juce::XmlElement> pluginDocument (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock saved;
    plugin.getStateInformation (saved);
    auto state = decodeHostedState (saved);
    // Null when the blob does not decode, so callers ASSERT on it before use.
    return state.has_value() ? std::move (state->document) : nullptr;
}

double savedValue (const juce::XmlElement& document, const char* parameterId)
{
    const auto* child = document.getChildByAttribute ("id", parameterId);
    // -1 when the id is absent, which fails the EXPECT_NEAR checks against 33.3 and 12.3.
    return child != nullptr ? child->getDoubleAttribute ("value") : -1.0;
}

// One second of noise through the plug-in from a freshly prepared engine.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> audio (2, static_cast<int> (hosted::sampleRate));
    // The fixed seed gives the same noise on every call, so two renders can be compared bit for
    // bit.
    juce::Random random (7);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (channel, i, random.nextFloat() - 0.5f);

    // Release then prepare, so each render starts from a fresh prepare whatever ran before.
    plugin.releaseResources();
    plugin.prepareToPlay (hosted::sampleRate, hosted::blockSize);
    hosted::process (plugin, audio);
    return audio;
}

bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Compares exactly two channels of a's length, which fits the stereo one-second buffers that
    // render returns.
    for (int channel = 0; channel < 2; ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;

    return true;
}

// Sets the program as a host does through the audio thread's parameter queue only.
void setProgramThroughTheAudioQueue (juce::AudioPluginInstance& plugin, int program)
{
    auto& parameter = hosted::parameter (plugin, programIndex);
    // The change and its block run on a separate thread that is joined at once; setCurrentProgram
    // is never called, so the program can reach the plug-in only through the parameter during
    // processing.
    std::thread hostAudioThread ([&]
    {
        // 39 is the top index of 40 programs; for example, program 31 becomes 31/39, about 0.795.
        parameter.setValueNotifyingHost (static_cast<float> (program) / 39.0f);
        hosted::processOneSilentBlock (plugin);
    });
    hostAudioThread.join();
}
} // namespace

TEST (HostedRoundTrip, EditsRightAfterAProgramPickStand)
{
    // false: the edits follow the pick directly; true: one block runs between the pick and the
    // edits.
    const std::pair<const char*, bool> timings[] { { "edited at once", false }, { "edited after audio ran", true } };

    for (const auto& [timing, audioRunsBetween] : timings)
    {
        SCOPED_TRACE (timing);
        const auto plugin = loadPreparedNorvel();
        ASSERT_NE (plugin, nullptr);

        plugin->setCurrentProgram (snarePresence);
        if (audioRunsBetween)
            hosted::processOneSilentBlock (*plugin);

        applyEdits (*plugin);
        // Two silent blocks after the edits give queued changes room to cross both ways before the
        // read-back.
        hosted::processOneSilentBlock (*plugin);
        hosted::processOneSilentBlock (*plugin);

        expectEditsReadBack (*plugin);
        EXPECT_EQ (plugin->getCurrentProgram(), snarePresence);

        const auto document = pluginDocument (*plugin);
        ASSERT_NE (document, nullptr);
        // The document stores percentages: normalised 0.333 is expected back as 33.3.
        EXPECT_NEAR (savedValue (*document, "mix"), 33.3, 1.0e-4);
        EXPECT_NEAR (savedValue (*document, "attack"), 12.3, 1.0e-4);
    }
}

TEST (HostedRoundTrip, AReopenedProjectComesBackAsSavedInEveryOrder)
{
    const auto original = loadPreparedNorvel();
    ASSERT_NE (original, nullptr);
    original->setCurrentProgram (snarePresence);
    hosted::processOneSilentBlock (*original);
    applyEdits (*original);
    hosted::processOneSilentBlock (*original);

    juce::MemoryBlock project;
    original->getStateInformation (project);
    // Read before render, since render runs audio through original again.
    const auto savedReadBack = hostReadBack (*original);
    const auto savedDocument = pluginDocument (*original);
    ASSERT_NE (savedDocument, nullptr);
    // The reference output for the saved settings.
    const auto originalAudio = render (*original);

    const auto restoreState = [&project] (juce::AudioPluginInstance& p)
    { p.setStateInformation (project.getData(), static_cast<int> (project.getSize())); };

    // Each order gets a fresh instance; they differ in whether the program pick comes before or
    // after the state, and by which route it arrives.
    const std::pair<const char*, std::function<void (juce::AudioPluginInstance&)>> orders[] {
        { "program, then state", [&] (auto& p) { p.setCurrentProgram (snarePresence); restoreState (p); } },
        { "state, then program", [&] (auto& p) { restoreState (p); p.setCurrentProgram (snarePresence); } },
        { "state, then program through the audio queue",
          [&] (auto& p) { restoreState (p); setProgramThroughTheAudioQueue (p, snarePresence); } },
    };

    for (const auto& [order, reopen] : orders)
    {
        SCOPED_TRACE (order);
        const auto reopened = loadPreparedNorvel();
        ASSERT_NE (reopened, nullptr);

        reopen (*reopened);
        hosted::processOneSilentBlock (*reopened);
        hosted::processOneSilentBlock (*reopened);

        // Exact float equality: the reopened values must match the saved ones bit for bit.
        EXPECT_EQ (hostReadBack (*reopened), savedReadBack);
        EXPECT_EQ (reopened->getCurrentProgram(), snarePresence);

        const auto document = pluginDocument (*reopened);
        ASSERT_NE (document, nullptr);
        // false: attribute order must match too, not only the set of attributes and children.
        EXPECT_TRUE (document->isEquivalentTo (savedDocument.get(), false));

        // The same seeded noise must give identical bytes from both instances.
        EXPECT_TRUE (bitIdentical (render (*reopened), originalAudio));
    }
}
