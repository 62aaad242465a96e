#include "EngineTestSupport.h"
#include "ReferenceLeveler.h"

#include <ostream>
#include <string>

using namespace enginetest;

namespace
{
struct PathCase
{
    const char* name;
    double sampleRate;
    std::size_t blockSize;
    LevelerParameters p;
};

LevelerParameters makeParameters (float inputDb, float reduction, float gainDb, float outputDb, float mix,
                                  float sidechainHz, float link, float character, float attack, float release,
                                  bool limitMode)
{
    LevelerParameters p;
    p.inputDb = inputDb;
    p.reduction = reduction;
    p.gainDb = gainDb;
    p.outputDb = outputDb;
    p.mix = mix;
    p.sidechainHz = sidechainHz;
    p.link = link;
    p.character = character;
    p.attack = attack;
    p.release = release;
    p.limitMode = limitMode;
    return p;
}

const PathCase pathCases[] = {
    { "typical", 48000.0, 512, typicalParameters() },
    { "limit, full character, partial mix and link, trims", 44100.0, 37,
      makeParameters (6.0f, 80.0f, 12.0f, -3.0f, 70.0f, 300.0f, 40.0f, 100.0f, 73.0f, 18.0f, true) },
    { "heavy, unlinked, no character, fastest attack and release", 96000.0, 1,
      makeParameters (-6.0f, 100.0f, -20.0f, 4.0f, 25.0f, 1000.0f, 0.0f, 0.0f, 100.0f, 100.0f, false) },
    { "gain computer off", 8000.0, 128,
      makeParameters (0.0f, 0.0f, 3.0f, 0.0f, 100.0f, 80.0f, 100.0f, 35.0f, 50.0f, 55.0f, false) },
    { "lowest settings, gain computer and saturator just on", 22050.0, 300,
      makeParameters (-24.0f, 0.02f, -20.0f, -24.0f, 0.0f, 20.0f, 0.0f, 0.02f, 0.0f, 0.0f, false) },
    { "highest settings", 192000.0, 4096,
      makeParameters (24.0f, 100.0f, 40.0f, 24.0f, 100.0f, 1000.0f, 100.0f, 100.0f, 100.0f, 100.0f, true) },
};

void PrintTo (const PathCase& c, std::ostream* os)
{
    *os << c.name << ", " << c.sampleRate << " Hz, blocks of " << c.blockSize;
}

std::array<std::uint32_t, 9> bitsOfStatesAndMeters (const LevelerEngine& e)
{
    const auto s = detectorStates (e);
    const auto m = meters (e);
    return { bitsOf (s[0]), bitsOf (s[1]), bitsOf (s[2]), bitsOf (s[3]), bitsOf (s[4]),
             bitsOf (s[5]), bitsOf (m[0]), bitsOf (m[1]), bitsOf (m[2]) };
}

std::array<std::uint32_t, 9> bitsOfStatesAndMeters (const ReferenceLeveler& r)
{
    return { bitsOf (r.lowpass[0]),       bitsOf (r.lowpass[1]),       bitsOf (r.gainReduction[0]),
             bitsOf (r.gainReduction[1]), bitsOf (r.envelope[0]),      bitsOf (r.envelope[1]),
             bitsOf (r.grMeter),          bitsOf (r.inMeter),          bitsOf (r.outMeter) };
}

// Runs one block through both and asserts identical samples, states and meters.
void processBoth (LevelerEngine& engine, ReferenceLeveler& reference, StereoSignal& forEngine,
                  StereoSignal& forReference, std::size_t start, std::size_t n)
{
    engine.process (forEngine.left.data() + start, forEngine.right.data() + start, n);
    reference.process (forReference.left.data() + start, forReference.right.data() + start, n);

    for (std::size_t i = start; i < start + n; ++i)
    {
        ASSERT_EQ (bitsOf (forEngine.left[i]), bitsOf (forReference.left[i])) << "left sample " << i;
        ASSERT_EQ (bitsOf (forEngine.right[i]), bitsOf (forReference.right[i])) << "right sample " << i;
    }

    ASSERT_EQ (bitsOfStatesAndMeters (engine), bitsOfStatesAndMeters (reference)) << "after sample " << start + n;
}

class LevelerPath : public testing::TestWithParam<PathCase>
{
};
} // namespace

// The engine follows the stated order of operations and arithmetic to the last bit.
TEST_P (LevelerPath, MatchesAPlainTranscriptionBitForBit)
{
    const auto& c = GetParam();
    auto engine = preparedEngine (c.p, c.sampleRate);
    ReferenceLeveler reference (c.sampleRate, c.p);

    const auto rate = static_cast<std::size_t> (c.sampleRate);
    auto forEngine = makeBursts (rate * 3 / 2, rate / 4);
    auto forReference = forEngine;
    float mostReduction = 0.0f;

    for (std::size_t start = 0; start < forEngine.size(); start += c.blockSize)
    {
        const std::size_t n = std::min (c.blockSize, forEngine.size() - start);
        ASSERT_NO_FATAL_FAILURE (processBoth (engine, reference, forEngine, forReference, start, n));
        mostReduction = std::max (mostReduction, engine.gainReductionDbL);
    }

    if (c.p.reduction >= 35.0f)
    {
        EXPECT_GT (mostReduction, 10.0f) << "the signal should drive the gain computer hard";
    }
}

std::string pathCaseName (const testing::TestParamInfo<PathCase>& param)
{
    return "Case" + std::to_string (param.index);
}

INSTANTIATE_TEST_SUITE_P (Settings, LevelerPath, testing::ValuesIn (pathCases), pathCaseName);

// Settings change between blocks, including switching the gain computer off while reducing.
TEST (LevelerPathAcrossChanges, MatchesAPlainTranscriptionBitForBit)
{
    constexpr double sampleRate = 48000.0;
    constexpr std::size_t blockSize = 256;
    auto engine = preparedEngine (pathCases[0].p, sampleRate);
    ReferenceLeveler reference (sampleRate, pathCases[0].p);

    auto forEngine = makeBursts (48000 * 3, 9000, 0.9f, 0.02f, 21);
    auto forReference = forEngine;

    for (std::size_t start = 0, block = 0; start < forEngine.size(); start += blockSize, ++block)
    {
        const auto& p = pathCases[(block / 20) % 4].p;
        engine.setParameters (p);
        reference.setParameters (p);
        const std::size_t n = std::min (blockSize, forEngine.size() - start);
        ASSERT_NO_FATAL_FAILURE (processBoth (engine, reference, forEngine, forReference, start, n));
    }
}
