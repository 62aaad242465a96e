#include "ProcessorTestSupport.h"

#include <functional>
#include <map>
#include <vector>

namespace
{
// What the VST3 client hears from the processor: the parameter changes sent to its listeners.
struct HeardChanges final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { values[index].push_back (value); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, std::vector<float>> values;
};

class HostValueRefresh : public ProcessorTest
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 64);
        processBlock();  // the first block after construction refreshes too
        processor.addListener (&heard);
    }

    void TearDown() override { processor.removeListener (&heard); }

    void processBlock (int channels = 2)
    {
        juce::AudioBuffer<float> block (channels, 64);
        block.clear();
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
    }

    HeardChanges heard;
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
        setRealValue (processor, "mix", 33.3f);  // the host edits right after
        heard.values.clear();

        processBlock();

        const auto& parameters = processor.getParameters();
        ASSERT_EQ (heard.values.size(), static_cast<size_t> (parameters.size()));
        for (int i = 0; i < parameters.size(); ++i)
            EXPECT_EQ (heard.values[i], std::vector<float> { parameters[i]->getValue() }) << i;

        heard.values.clear();
        processBlock();
        EXPECT_TRUE (heard.values.empty());
    }
}

TEST_F (HostValueRefresh, HappensAlsoWhileTheHostBypassesOrSendsOneChannel)
{
    processor.loadPreset (5);
    heard.values.clear();
    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    processor.processBlockBypassed (block, midi);
    EXPECT_EQ (heard.values.size(), static_cast<size_t> (processor.getParameters().size()));

    processor.loadPreset (6);
    heard.values.clear();
    processBlock (1);
    EXPECT_EQ (heard.values.size(), static_cast<size_t> (processor.getParameters().size()));
}

TEST_F (HostValueRefresh, AFavouriteToggleOrAnEditAloneTellsNothingAgain)
{
    processor.toggleCurrentFavourite();
    setRealValue (processor, "gain", 12.0f);
    heard.values.clear();

    processBlock();

    EXPECT_TRUE (heard.values.empty());
}
