#include "BenchSignal.h"

#include <cstdint>

namespace benchsignal
{
namespace
{
Stereo makeBursts()
{
    constexpr std::size_t burstSamples = 12000;  // 250 ms
    constexpr std::size_t numSamples = 16 * burstSamples;
    std::uint32_t seedL = 1, seedR = 2;
    const auto noise = [] (std::uint32_t& seed) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float> (seed >> 8) / 8388608.0f - 1.0f;
    };

    Stereo s;
    for (std::size_t i = 0; i < numSamples; ++i)
    {
        const float level = (i / burstSamples) % 2 == 0 ? 0.7f : 0.03f;
        s.left.push_back (level * noise (seedL));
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

const std::vector<Configuration>& configurations()
{
    static const std::vector<Configuration> all { { "compress/character0", false, 0.0f },
                                                  { "compress/character100", false, 100.0f },
                                                  { "limit/character0", true, 0.0f },
                                                  { "limit/character100", true, 100.0f } };
    return all;
}

LevelerParameters parametersFor (const Configuration& configuration)
{
    LevelerParameters p;
    p.reduction = 60.0f;
    p.character = configuration.character;
    p.limitMode = configuration.limitMode;
    return p;
}
} // namespace benchsignal
