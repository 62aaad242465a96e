/*
 * Checks when the processor re-announces every parameter value to the host from its audio
 * callback. The fixture prepares the processor, runs one block so the refresh due after
 * construction is spent, and then attaches a HostRecorder. Operations that replace the whole
 * setting must produce exactly one notification per parameter in the next processed block and none
 * in the block after: a preset load, a host program change, a state restore and a slot switch. A
 * favourite toggle or a single edit must produce none.
 */
#include "ProcessorTestSupport.h"

#include <functional>
#include <optional>
#include <vector>

namespace
{
class HostValueRefresh : public ProcessorTest
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 64);
        processBlock();  // the first block after construction refreshes too
        heard.emplace (processor);
    }

    // Releases the recorder before the fixture and its processor are destroyed.
    void TearDown() override { heard.reset(); }

    // Runs one silent 64-sample block; the channel count can be lowered to check a mono buffer.
    void processBlock (int channels = 2)
    {
        juce::AudioBuffer<float> block (channels, 64);
        block.clear();
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
    }

    // What the VST3 client hears from the processor.
    std::optional<HostRecorder> heard;
};
} // namespace

TEST_F (HostValueRefresh, TheBlockAfterAChangeOfSettingTellsEveryParameterOnce)
{
    const std::pair<const char*, std::function<void (OlvanProcessor&)>> operations[] {
        { "preset load", [] (OlvanProcessor& p) { p.loadPreset (31); } },
        { "host program change", [] (OlvanProcessor& p) { p.setCurrentProgram (13); } },
        { "restore", [] (OlvanProcessor& p) { restoreState (p, saveState (p)); } },
        { "A/B switch", [] (OlvanProcessor& p) { p.selectABSlot (1); } },
    };

    for (const auto& [name, operation] : operations)
    {
        SCOPED_TRACE (name);
        operation (processor);
        // The edit made between the operation and the block checks that the refresh reports values
        // as they are at block time, not as the operation left them.
        setRealValue (processor, "mix", 33.3f);  // the host edits right after
        // Forgets the edit's own notification, so only what the block sends is counted.
        heard->forgetAll();

        processBlock();

        const auto& parameters = processor.getParameters();
        // Exactly one change per parameter, and each parameter's record holds a single entry equal
        // to its current normalised value.
        ASSERT_EQ (heard->allChanges(), parameters.size());
        for (int i = 0; i < parameters.size(); ++i)
            EXPECT_EQ (heard->valuesOf (i), std::vector<float> { parameters[i]->getValue() }) << i;

        heard->forgetAll();
        // The refresh is sent once; the following block sends nothing.
        processBlock();
        EXPECT_EQ (heard->allChanges(), 0);
    }
}

TEST_F (HostValueRefresh, HappensAlsoWhileTheHostBypassesOrSendsOneChannel)
{
    processor.loadPreset (5);
    heard->forgetAll();
    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    // The bypassed callback also delivers the pending refresh.
    processor.processBlockBypassed (block, midi);
    EXPECT_EQ (heard->allChanges(), processor.getParameters().size());

    processor.loadPreset (6);
    heard->forgetAll();
    // A one-channel buffer does not skip the refresh either.
    processBlock (1);
    EXPECT_EQ (heard->allChanges(), processor.getParameters().size());
}

TEST_F (HostValueRefresh, AFavouriteToggleOrAnEditAloneTellsNothingAgain)
{
    processor.toggleCurrentFavourite();
    // Neither call replaces the setting, so no refresh is queued; the edit's own notification is
    // forgotten before the block runs.
    setRealValue (processor, "gain", 12.0f);
    heard->forgetAll();

    processBlock();

    EXPECT_EQ (heard->allChanges(), 0);
}
