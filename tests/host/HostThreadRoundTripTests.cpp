// Edits, program picks and reopened projects through the bare VST3 interfaces, as Ardour makes
// them (ArdourLikeHost.h).
// Runs as a test program of its own (see CMakeLists.txt): once JUCE's hosting has handed the module
// a run loop, the plug-in treats the hosting thread as its message thread.

#include "ArdourLikeHost.h"
#include "HostedNorvel.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using bareVst3::ArdourLikeHost;

double savedValue (const juce::MemoryBlock& state, const char* parameterId)
{
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize())))
        if (const auto* child = xml->getChildByAttribute ("id", parameterId))
            return child->getDoubleAttribute ("value");

    return -1.0;
}

std::map<juce::String, double> savedValues (const juce::MemoryBlock& state)
{
    std::map<juce::String, double> values;

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize())))
        for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value");

    return values;
}

constexpr int snarePresence = 31;  // "mix" 69 %, "attack" 88 %
} // namespace

TEST (HostThreadRoundTrip, EditsAfterAProgramPickStandAndComeBackOnReopening)
{
    const std::pair<const char*, int> timings[] { { "edited at once", 0 }, { "edited after audio ran", 20 } };

    for (const auto& [timing, blocksBetween] : timings)
    {
        SCOPED_TRACE (timing);
        juce::MemoryBlock project;

        {
            ArdourLikeHost host;
            host.run (4);
            const auto mix = host.id ("Mix"), attack = host.id ("Attack Feel");

            host.pickProgram (snarePresence);
            host.run (blocksBetween);
            host.set (mix, 0.333);
            host.set (attack, 0.123);
            host.run (20);

            EXPECT_NEAR (host.hostValues[mix], 0.333, 1.0e-6);
            EXPECT_NEAR (host.hostValues[attack], 0.123, 1.0e-6);
            EXPECT_NEAR (host.pluginValue (mix), 0.333, 1.0e-6);

            project = host.saveState();
            EXPECT_NEAR (savedValue (project, "mix"), 33.3, 1.0e-4);
            EXPECT_NEAR (savedValue (project, "attack"), 12.3, 1.0e-4);
        }

        ArdourLikeHost reopened;
        reopened.run (4);
        reopened.reopen (project, snarePresence);
        reopened.run (20);

        const auto resaved = reopened.saveState();
        EXPECT_NEAR (savedValue (resaved, "mix"), 33.3, 1.0e-4);
        EXPECT_NEAR (savedValue (resaved, "attack"), 12.3, 1.0e-4);
        EXPECT_NEAR (reopened.hostValues[reopened.id ("Mix")], 0.333, 1.0e-6);
        EXPECT_NEAR (reopened.hostValues[reopened.id ("Attack Feel")], 0.123, 1.0e-6);
    }
}

// Picked as Ardour's "new plug-in with a preset" picks it: before the plug-in has processed a block,
// while the first block's queue still holds the values the host sent on creating it.
TEST (HostThreadRoundTrip, AProgramPickedBeforeTheFirstBlockIsAppliedWhole)
{
    ArdourLikeHost reference;
    reference.run (4);
    reference.pickProgram (snarePresence);
    reference.run (20);
    const auto programState = savedValues (reference.saveState());

    for (const auto editedAtOnce : { false, true })
    {
        SCOPED_TRACE (editedAtOnce ? "edited at once" : "not edited");
        ArdourLikeHost host;
        const auto mix = host.id ("Mix"), attack = host.id ("Attack Feel");

        host.pickProgram (snarePresence);
        if (editedAtOnce)
        {
            host.set (mix, 0.333);
            host.set (attack, 0.123);
        }
        host.run (20);

        auto expectedState = programState;
        if (editedAtOnce)
        {
            expectedState["mix"] = 33.3;
            expectedState["attack"] = 12.3;
        }

        for (const auto& [parameterId, value] : savedValues (host.saveState()))
            EXPECT_NEAR (value, expectedState[parameterId], 1.0e-4) << parameterId;

        for (const auto& [title, parameter] : host.parameterIds())
        {
            const auto expected = editedAtOnce && parameter == mix      ? 0.333
                                : editedAtOnce && parameter == attack ? 0.123
                                                                      : reference.hostValues[parameter];
            EXPECT_NEAR (host.hostValues[parameter], expected, 1.0e-6) << title;
        }
    }
}
