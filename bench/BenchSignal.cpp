/*
 * Builds, once on first use, the benchmark's input and the parameter sets it runs at. bursts()
 * fills sixteen bursts from two fixed-seed generators, so every run sees identical samples, and
 * configurations() names five sets, the last taken from the first factory preset.
 */
#include "BenchSignal.h"

#include "FactoryPresetTable.h"

#include <cstdint>

namespace benchsignal
{
namespace
{
Stereo makeBursts()
{
    // Sixteen 12000-sample bursts make 192000 samples: four seconds, or exactly 375 blocks of 512.
    constexpr std::size_t numSamples = 16 * burstSamples;
    std::uint32_t seedL = 1, seedR = 2;
    const auto noise = [] (std::uint32_t& seed) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23 span 0 to just under 2, so samples fall in [-1, 1).
        return static_cast<float> (seed >> 8) / 8388608.0f - 1.0f;
    };

    Stereo s;
    for (std::size_t i = 0; i < numSamples; ++i)
    {
        const float level = isLoud (i) ? 0.7f : 0.03f;
        s.left.push_back (level * noise (seedL));
        // A separate seed and the 0.8 scaling keep the two channels unequal.
        s.right.push_back (0.8f * level * noise (seedR));
    }
    return s;
}
} // namespace

const Stereo& bursts()
{
    static const Stereo signal = makeBursts();
    return signal;
}

namespace
{
LevelerParameters modeAndCharacter (bool limitMode, float character)
{
    LevelerParameters p;
    p.reduction = 60.0f;
    p.character = character;
    p.limitMode = limitMode;
    return p;
}
} // namespace

const std::vector<Configuration>& configurations()
{
    static const std::vector<Configuration> all { { "compress/character0", modeAndCharacter (false, 0.0f) },
                                                  { "compress/character100", modeAndCharacter (false, 100.0f) },
                                                  { "limit/character0", modeAndCharacter (true, 0.0f) },
                                                  { "limit/character100", modeAndCharacter (true, 100.0f) },
                                                  { "startup-program", startupProgram() } };
    return all;
}

LevelerParameters startupProgram()
{
    return engineParametersOf (factoryPresetTable[0]);
}
} // namespace benchsignal
