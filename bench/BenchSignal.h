#pragma once

#include "LevelerParameters.h"

#include <cstddef>
#include <vector>

// What the benchmark feeds the engine: 48 kHz stereo noise in 250 ms bursts that alternate
// between loud and quiet, so the gain reduction keeps attacking and releasing.
namespace benchsignal
{
constexpr double sampleRate = 48000.0;
constexpr std::size_t blockSize = 512;
constexpr std::size_t burstSamples = 12000;  // 250 ms

// The burst a sample belongs to is loud when its index from the start is even.
constexpr bool isLoud (std::size_t sample) { return (sample / burstSamples) % 2 == 0; }

struct Stereo
{
    std::vector<float> left, right;
    std::size_t numBlocks() const { return left.size() / blockSize; }
};

const Stereo& bursts();

// What the benchmark measures: compress and limit at "Analog Character" 0 and 100 (with the
// reduction at 60 % and the other controls at the block's declared defaults), and the program a
// new instance starts with.
struct Configuration
{
    const char* name;
    LevelerParameters parameters;
};

const std::vector<Configuration>& configurations();

// The engine's parameters at the program a new instance starts with.
LevelerParameters startupProgram();
} // namespace benchsignal
