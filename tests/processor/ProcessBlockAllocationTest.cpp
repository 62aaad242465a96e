// Replaces every global operator new and delete with counting versions, and checks that the
// processor's audio callback allocates and frees nothing while parameters move under it.

#include "OlvanProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <new>
#include <thread>

namespace
{
// Set only on the audio thread, only around processBlock: JUCE's own set-up and the other
// thread's work are not counted.
thread_local bool countingOnThisThread = false;
// The tests compare only differences of these totals, taken before and after the counted work, so
// earlier counts never matter.
std::atomic<long> allocationsCounted { 0 };
std::atomic<long> releasesCounted { 0 };

// Every plain and nothrow operator new lands here. The request is counted only while the calling
// thread is inside a CountedCall.
void* allocate (std::size_t size) noexcept
{
    if (countingOnThisThread)
        ++allocationsCounted;

    // malloc (0) may return null, which the throwing forms would turn into bad_alloc, so a
    // zero-byte request asks for one byte instead.
    return std::malloc (size != 0 ? size : 1);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    if (countingOnThisThread)
        ++allocationsCounted;

    void* memory = nullptr;
    const auto bytes = size != 0 ? size : 1;
    // posix_memalign needs an alignment of at least sizeof (void*), so a smaller request is raised
    // to it; for example, 4 becomes 8 where pointers are 8 bytes.
    const auto align = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    // Yields null on any failure. The nothrow forms pass that through, and the throwing forms turn
    // it into bad_alloc.
    return posix_memalign (&memory, align, bytes) == 0 ? memory : nullptr;
}

// Every operator delete form comes here. Sizes and alignments are ignored because memory from both
// malloc and posix_memalign is released with free.
void release (void* memory) noexcept
{
    // Deleting null does nothing in C++, so it returns before counting, and releasesCounted counts
    // only real frees.
    if (memory == nullptr)
        return;

    if (countingOnThisThread)
        ++releasesCounted;

    std::free (memory);
}

// The throwing forms of operator new must never return null, so a null result becomes
// std::bad_alloc here.
void* allocateOrThrow (void* memory)
{
    if (memory == nullptr)
        throw std::bad_alloc();

    return memory;
}
} // namespace

// Replacing the global operators sends every allocation in the test binary through the counters,
// including those made by JUCE and the standard library.
void* operator new (std::size_t size) { return allocateOrThrow (allocate (size)); }
void* operator new[] (std::size_t size) { return allocateOrThrow (allocate (size)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
// The aligned forms, used for over-aligned types, go through posix_memalign.
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (allocateAligned (size, alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (allocateAligned (size, alignment)); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }

void operator delete (void* memory) noexcept { release (memory); }
void operator delete[] (void* memory) noexcept { release (memory); }
void operator delete (void* memory, std::size_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { release (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { release (memory); }

namespace
{
// Counting is on for the constructing thread until the guard is destroyed, and it is switched off
// during unwinding if the counted call throws.
struct CountedCall
{
    CountedCall() { countingOnThisThread = true; }
    ~CountedCall() { countingOnThisThread = false; }
};
} // namespace

// Checks the harness itself: a plain, a nothrow array and an aligned allocation each count once. A
// later zero therefore cannot come from an overload the counter misses.
TEST (ProcessBlockAllocation, TheCounterSeesEveryKindOfAllocation)
{
    const auto before = allocationsCounted.load();
    {
        const CountedCall counted;
        ::operator delete (::operator new (16));
        ::operator delete[] (::operator new[] (16, std::nothrow));
        ::operator delete (::operator new (64, std::align_val_t { 64 }), std::align_val_t { 64 });
    }
    EXPECT_EQ (allocationsCounted.load() - before, 3);
}

// Runs 4 phases of 600 blocks, 2400 processBlock calls in all, while a second thread moves
// parameters. No allocation and no free may happen inside any of those calls.
TEST (ProcessBlockAllocation, ProcessingAllocatesNothing)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    OlvanProcessor processor;

    constexpr int largestBlock = 1024;
    // The processor is prepared once for 1024 samples, and no entry in blockSizes exceeds that.
    processor.prepareToPlay (44100.0, largestBlock);

    juce::AudioBuffer<float> storage (2, largestBlock);
    juce::MidiBuffer midi;
    juce::Random signal (3);
    // The sizes mix full, odd, single-sample and zero-length blocks. Block n uses entry n mod 12,
    // so block 13 uses 1.
    const int blockSizes[] { 512, 512, 1, 37, 511, 0, 1024, 64, 513, 3, 512, 512 };
    const auto allocationsBefore = allocationsCounted.load();
    const auto releasesBefore = releasesCounted.load();

    // Another thread turns the knobs and the meter choice all the while.
    std::atomic<bool> turning { true };
    // The turner never creates a CountedCall, so its own allocations are not counted; only what
    // the audio thread does in response is measured.
    std::thread knobTurner ([&processor, &turning]
    {
        juce::Random random (11);
        const auto& parameters = processor.getParameters();

        while (turning.load())
        {
            // Indices 0 to 11 are drawn, so the processor must expose at least twelve parameters.
            parameters[random.nextInt (12)]->setValueNotifyingHost (random.nextFloat());
            std::this_thread::yield();
        }
    });

    struct Phase
    {
        float mode, bypass;
    };
    // The four phases cover each combination of mode 0 or 1 and bypass 0 or 1. Each phase also
    // loads the preset whose index matches the phase, 0 to 3.
    const Phase phases[] { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };  // compress, limit, bypassed both ways
    constexpr int blocksPerPhase = 600;

    for (const auto& phase : phases)
    {
        // The block after a preset load tells the host every parameter's value again.
        processor.loadPreset (static_cast<int> (&phase - phases));
        // These are set after the preset load, so the phase's mode and bypass win over whatever
        // the preset set.
        processor.parameterState.getParameter ("mode")->setValueNotifyingHost (phase.mode);
        processor.parameterState.getParameter ("bypass")->setValueNotifyingHost (phase.bypass);

        for (int block = 0; block < blocksPerPhase; ++block)
        {
            const auto size = blockSizes[static_cast<size_t> (block) % std::size (blockSizes)];
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < size; ++i)
                    storage.setSample (channel, i, signal.nextFloat() * 1.6f - 0.8f);

            // This non-owning view over the first size samples lets the block size vary without
            // resizing a buffer. It is built before the guard, so its own construction is not
            // counted.
            juce::AudioBuffer<float> view (storage.getArrayOfWritePointers(), 2, size);

            // The guard is declared per iteration, so the counted window covers processBlock and
            // closes at the end of each block.
            const CountedCall counted;
            processor.processBlock (view, midi);
        }
    }

    // The turner is stopped and joined before the checks, so it no longer touches the processor
    // when the processor is destroyed.
    turning = false;
    knobTurner.join();

    // Both totals must be unchanged, so one allocation or free on the audio thread in any block
    // fails the test.
    EXPECT_EQ (allocationsCounted.load() - allocationsBefore, 0);
    EXPECT_EQ (releasesCounted.load() - releasesBefore, 0);
}
