// libFuzzer target for the plug-in's state restore: every input is handed to
// setStateInformation as a host would hand over a saved chunk, and then the processor is driven
// through what follows a restore (save, program queries, favourites, A/B switches, preset steps),
// so that bookkeeping a damaged chunk left behind gets used.

#include "OlvanProcessor.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
// One processor serves the whole run: building one per input costs far more than the restore.
// Each input first restores the chunk of a freshly built processor, so that what an input does
// depends on that input alone and a crash reproduces from its file.
struct Harness
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    OlvanProcessor processor;
    juce::MemoryBlock freshChunk;

    Harness() { processor.getStateInformation (freshChunk); }
};

Harness& harness()
{
    // Never destroyed: libFuzzer leaves through exit(), and the processor must not outlive JUCE.
    static auto* const instance = new Harness();
    return *instance;
}

juce::MemoryBlock save (OlvanProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

void restore (OlvanProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
}

// The XML text of a chunk: what follows the eight-byte header.
juce::String chunkText (const juce::MemoryBlock& chunk)
{
    if (chunk.getSize() <= 8)
        return {};

    return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, static_cast<int> (chunk.getSize() - 8));
}

[[noreturn]] void reportUnstableSave (const juce::MemoryBlock& first, const juce::MemoryBlock& second)
{
    std::fprintf (stderr, "A saved chunk did not restore to the state it was saved from.\n"
                          "first save (%zu bytes):\n%s\n\nsaved again after restoring it (%zu bytes):\n%s\n",
                  first.getSize(), chunkText (first).toRawUTF8(),
                  second.getSize(), chunkText (second).toRawUTF8());
    std::abort();
}

void useRestoredBookkeeping (OlvanProcessor& processor)
{
    processor.getProgramName (processor.getCurrentProgram());
    processor.getCurrentPresetName();
    processor.isCurrentPresetFavourite();
    processor.toggleCurrentFavourite();

    const auto restoredSlot = processor.activeABSlot.load();
    processor.selectABSlot (1 - restoredSlot);
    processor.getProgramName (processor.getCurrentProgram());
    processor.isCurrentPresetFavourite();
    processor.toggleCurrentFavourite();
    processor.previousPreset();

    processor.selectABSlot (restoredSlot);
    processor.nextPreset();
    processor.toggleCurrentFavourite();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t> (INT_MAX))
        return -1;

    auto& fixture = harness();
    auto& processor = fixture.processor;
    restore (processor, fixture.freshChunk);

    processor.setStateInformation (data, static_cast<int> (size));

    // Whatever the input left behind saves to a chunk that restores and saves back to the same bytes.
    const auto saved = save (processor);
    restore (processor, saved);

    if (const auto savedAgain = save (processor); savedAgain != saved)
        reportUnstableSave (saved, savedAgain);

    useRestoredBookkeeping (processor);
    save (processor);
    return 0;
}
