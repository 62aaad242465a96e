#pragma once

#include "LevelerEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

namespace enginetest
{
// How far the engine, which evaluates its maths functions in vector form, may stray from the
// plain per-sample transcription with the platform's scalar maths: -100 dBFS on the samples,
// a thousandth of a decibel on the meters.
constexpr float outputTolerance = 1.0e-5f;
constexpr float meterToleranceDb = 0.001f;

struct StereoSignal
{
    std::vector<float> left, right;
    std::size_t size() const { return left.size(); }
};

// Reproducible noise in -1 .. 1 from a 32-bit linear congruential generator.
class Noise
{
public:
    explicit Noise (std::uint32_t seed) : state (seed) {}

    float next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float> (state >> 8) / 8388608.0f - 1.0f;
    }

private:
    std::uint32_t state;
};

// Noise bursts: `burstSamples` loud (peak `loud`), then as many quiet (peak `quiet`), repeated,
// the right channel from its own noise at 0.6 of the left's level, so the channels differ.
inline StereoSignal makeBursts (std::size_t numSamples, std::size_t burstSamples, float loud = 0.9f,
                                float quiet = 0.02f, std::uint32_t seed = 1)
{
    Noise noiseL (seed), noiseR (seed * 7u + 3u);
    StereoSignal s;
    s.left.resize (numSamples);
    s.right.resize (numSamples);

    for (std::size_t i = 0; i < numSamples; ++i)
    {
        const float level = (i / burstSamples) % 2 == 0 ? loud : quiet;
        s.left[i] = level * noiseL.next();
        s.right[i] = 0.6f * level * noiseR.next();
    }

    return s;
}

// The block's declared defaults with a deeper reduction.
inline LevelerParameters typicalParameters()
{
    LevelerParameters p;
    p.reduction = 60.0f;
    return p;
}

inline LevelerEngine preparedEngine (const LevelerParameters& p, double sampleRate = 48000.0)
{
    LevelerEngine engine;
    engine.prepare (sampleRate);
    engine.setParameters (p);
    return engine;
}

// Runs the whole signal through the engine in blocks of `blockSize`, in place.
inline void processInBlocks (LevelerEngine& engine, StereoSignal& s, std::size_t blockSize)
{
    for (std::size_t start = 0; start < s.size(); start += blockSize)
    {
        const std::size_t n = std::min (blockSize, s.size() - start);
        engine.process (s.left.data() + start, s.right.data() + start, n);
    }
}

// Detector, gain-reduction and envelope states, in declaration order.
inline std::array<float, 6> detectorStates (const LevelerEngine& e)
{
    return { e.detectorLowpassL, e.detectorLowpassR, e.gainReductionDbL,
             e.gainReductionDbR, e.programEnvelopeL, e.programEnvelopeR };
}

inline std::array<float, 3> meters (const LevelerEngine& e)
{
    return { e.grMeterDb, e.inMeterDb, e.outMeterDb };
}

inline auto fieldsOf (const LevelerParameters& p)
{
    return std::make_tuple (p.inputDb, p.reduction, p.gainDb, p.outputDb, p.mix, p.sidechainHz, p.link,
                            p.character, p.attack, p.release, p.limitMode, p.bypass);
}

inline std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

// Every field of the engine, compared bit for bit (so NaN equals the same NaN).
inline void expectIdenticalEngines (const LevelerEngine& a, const LevelerEngine& b)
{
    EXPECT_EQ (a.sampleRate, b.sampleRate);
    EXPECT_EQ (fieldsOf (a.params), fieldsOf (b.params));

    const auto statesA = detectorStates (a), statesB = detectorStates (b);
    const auto metersA = meters (a), metersB = meters (b);

    for (std::size_t i = 0; i < statesA.size(); ++i)
        EXPECT_EQ (bitsOf (statesA[i]), bitsOf (statesB[i])) << "state " << i;

    for (std::size_t i = 0; i < metersA.size(); ++i)
        EXPECT_EQ (bitsOf (metersA[i]), bitsOf (metersB[i])) << "meter " << i;
}

inline bool identicalBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
} // namespace enginetest
