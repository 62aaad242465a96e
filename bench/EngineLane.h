#pragma once

#include "BenchSignal.h"
#include "LevelerEngine.h"

#include <algorithm>
#include <vector>

namespace hostbench
{
// NORVEL's engine on its own at one block size and the startup program, fed as a HostLane feeds a
// plug-in: each block copied into a buffer of its own and leveled there in place. Beside the
// VST3 lane at the same block size it shows what the host's VST3 side, JUCE's VST3 wrapper and
// the processor around the engine add to each block.
class EngineLane
{
public:
    EngineLane (const LevelerParameters& program, std::size_t hostBlockSize)
        : parameters (program), blockSize (hostBlockSize), left (hostBlockSize), right (hostBlockSize)
    {
        engine.prepare (benchsignal::sampleRate);
    }

    // Plays as many whole blocks of the signal as it holds and returns how many samples that was.
    std::size_t play (const benchsignal::Stereo& signal)
    {
        const auto numSamples = signal.left.size() / blockSize * blockSize;

        for (std::size_t start = 0; start < numSamples; start += blockSize)
        {
            std::copy_n (signal.left.data() + start, blockSize, left.data());
            std::copy_n (signal.right.data() + start, blockSize, right.data());
            engine.setParameters (parameters);
            engine.process (left.data(), right.data(), blockSize);
        }

        return numSamples;
    }

private:
    LevelerEngine engine;
    LevelerParameters parameters;
    std::size_t blockSize;
    std::vector<float> left, right;
};
} // namespace hostbench
