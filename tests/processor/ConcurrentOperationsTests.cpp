// The host saves, restores and picks programs on threads of its own while audio runs and the
// editor (here the test's own thread, the message thread) switches A/B and toggles favourites.
// Every loop is bounded in count. Run under ThreadSanitizer, this is also the data race check.

#include "ProcessorTestSupport.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using ConcurrentOperations = ProcessorTest;

constexpr int hostRounds = 400;
constexpr int editorRounds = 400;
constexpr int audioBlocks = 3000;
constexpr int blockSize = 128;

void runAudio (OlvanProcessor& processor, const std::atomic<bool>& hostsDone)
{
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random signal (5);

    // At least audioBlocks blocks, and on until the host threads are done.
    for (int i = 0; i < audioBlocks || ! hostsDone.load(); ++i)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int sample = 0; sample < blockSize; ++sample)
                block.setSample (channel, sample, signal.nextFloat() * 1.6f - 0.8f);

        if (i % 50 == 49)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);
    }
}

// One host thread: saves, restores what it or the other thread saved, picks programs, moves knobs.
void runHost (OlvanProcessor& processor, int seed)
{
    juce::Random random (seed);
    auto& parameters = processor.getParameters();
    juce::MemoryBlock lastSaved = saveState (processor);

    for (int round = 0; round < hostRounds; ++round)
    {
        switch (random.nextInt (4))
        {
            case 0:
                lastSaved = saveState (processor);
                break;
            case 1:
                restoreState (processor, lastSaved);
                break;
            case 2:
                processor.setCurrentProgram (random.nextInt (processor.getNumPrograms()));
                break;
            default:
                parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
                break;
        }

        processor.getCurrentProgram();
        processor.getProgramName (round % processor.getNumPrograms());
    }
}
} // namespace

TEST_F (ConcurrentOperations, HostThreadsAudioAndEditorDoNotCorruptTheState)
{
    processor.prepareToPlay (48000.0, blockSize);

    std::atomic<bool> hostsDone { false };
    std::thread audio ([&] { runAudio (processor, hostsDone); });
    std::vector<std::thread> hosts;
    for (const int seed : { 21, 22 })
        hosts.emplace_back ([this, seed] { runHost (processor, seed); });

    for (int round = 0; round < editorRounds; ++round)
    {
        processor.selectABSlot (round % 2);
        processor.toggleCurrentFavourite();
        processor.isCurrentPresetFavourite();
        processor.getCurrentPresetName();
        processor.getCurrentProgram();

        if (round % 10 == 0)
            processor.nextPreset();
    }

    for (auto& host : hosts)
        host.join();
    hostsDone = true;
    audio.join();

    // Whatever order things ran in, what is left is a whole state that restores to itself.
    const auto saved = saveState (processor);
    OlvanProcessor restored;
    restoreState (restored, saved);
    EXPECT_EQ (saveState (restored), saved);

    for (const auto& slotTree : processor.abStates)
    {
        EXPECT_TRUE (slotTree.hasType ("NORVEL_STATE"));
        EXPECT_EQ (slotTree.getNumChildren(), processor.getParameters().size());
    }

    const auto program = processor.getCurrentProgram();
    EXPECT_EQ (processor.getCurrentPresetName(), processor.getProgramName (program));
}
