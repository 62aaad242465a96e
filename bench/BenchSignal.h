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

struct Stereo
{
    std::vector<float> left, right;
    std::size_t numBlocks() const { return left.size() / blockSize; }
};

const Stereo& bursts();

struct Configuration
{
    const char* name;
    bool limitMode;
    float character;
};

const std::vector<Configuration>& configurations();

LevelerParameters parametersFor (const Configuration& configuration);
} // namespace benchsignal
