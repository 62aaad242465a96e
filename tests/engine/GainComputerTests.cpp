/*
 * Tests the gain computer. settledGainReductionDb drives the engine with a half-sample-rate square
 * wave whose amplitude puts the detector a chosen number of dB past the threshold, and it returns
 * the reduction the engine settles on. The parameterized cases compare that result with a target
 * for each mode. The remaining tests check that very small reduction settings add nothing, that
 * existing reduction releases when the setting drops to zero, and how the link setting couples the
 * two channels.
 */
#include "EngineTestSupport.h"

#include <cmath>
#include <ostream>

using namespace enginetest;

namespace
{
// The gain reduction that a steady detector level settles on, which is the gain computer's
// target: a square wave at half the sample rate holds the high-passed detector level constant,
// and the attack, which always approaches from below, converges on the target.
float settledGainReductionDb (bool limitMode, double overDb)
{
    constexpr double sampleRate = 8000.0;
    constexpr double sidechainHz = 20.0;
    constexpr double reduction = 50.0;
    // With reduction 50 the threshold is -1.5 - 24.25 = -25.75 dB.
    const double thresholdDb = -1.5 - 0.485 * reduction;

    // A one-pole low-pass with pole a, fed with +A, -A, +A, ..., settles at +-A (1 - a) / (1 + a),
    // so the detector sees A 2a / (1 + a) at every sample.
    const double pole = std::exp (-2.0 * 3.14159265358979 * sidechainHz / sampleRate);
    const double detectorLevel = std::pow (10.0, (thresholdDb + overDb) / 20.0);
    // With a pole of exp(-2π·20/8000) ≈ 0.98442, the amplitude is the detector level times 1.98442
    // / 1.96884 ≈ 1.0079.
    const auto amplitude = static_cast<float> (detectorLevel * (1.0 + pole) / (2.0 * pole));

    auto p = typicalParameters();
    p.reduction = static_cast<float> (reduction);
    p.sidechainHz = static_cast<float> (sidechainHz);
    p.character = 0.0f;
    p.attack = 100.0f;
    p.limitMode = limitMode;
    auto engine = preparedEngine (p, sampleRate);

    StereoSignal square;
    // One second at 8000 Hz. Both channels get the same samples.
    for (int i = 0; i < 8000; ++i)
    {
        square.left.push_back (i % 2 == 0 ? amplitude : -amplitude);
        square.right.push_back (square.left.back());
    }
    processInBlocks (engine, square, 512);

    // Identical channels must settle identically, so the left value stands for both.
    EXPECT_EQ (engine.gainReductionDbL, engine.gainReductionDbR);
    return engine.gainReductionDbL;
}

struct KneeCase
{
    bool limitMode;
    double overDb;
    float targetDb;
};

// GoogleTest uses this to print each parameter in test names and failure messages.
void PrintTo (const KneeCase& c, std::ostream* os)
{
    *os << (c.limitMode ? "limit" : "compress") << ", " << c.overDb << " dB over the threshold";
}

class GainComputerKnee : public testing::TestWithParam<KneeCase>
{
};
} // namespace

TEST_P (GainComputerKnee, SettlesOnTheTarget)
{
    const auto c = GetParam();
    const float settled = settledGainReductionDb (c.limitMode, c.overDb);

    // A zero target is checked exactly, so any small leftover reduction below the threshold fails.
    if (c.targetDb == 0.0f)
        EXPECT_EQ (settled, 0.0f);
    else
        EXPECT_NEAR (settled, c.targetDb, 1.0e-4f);
}

// The 3.5 and 10 dB cases lie on one line through zero: 0.6825 dB per dB over when compressing and
// 0.9167 when limiting. At 0 dB over there is already some reduction, and at 3.6 dB under there is
// none.
INSTANTIATE_TEST_SUITE_P (BothModes, GainComputerKnee,
                          testing::Values (KneeCase { false, 0.0, 0.5972f }, KneeCase { false, 10.0, 6.8254f },
                                           KneeCase { false, 3.5, 2.3889f }, KneeCase { false, -3.6, 0.0f },
                                           KneeCase { false, -20.0, 0.0f }, KneeCase { true, 0.0, 0.8021f },
                                           KneeCase { true, 10.0, 9.1667f }, KneeCase { true, 3.5, 3.2083f },
                                           KneeCase { true, -3.6, 0.0f }, KneeCase { true, -20.0, 0.0f }));

// Even with character at 100 and full-scale bursts, settings of 0.01 and below must keep both
// channels and the meter at exactly zero after every block.
TEST (GainComputer, AddsNoReductionAtOrBelowTheSmallestSetting)
{
    for (const float reduction : { 0.0f, 0.005f, 0.01f })
    {
        auto p = typicalParameters();
        p.reduction = reduction;
        p.character = 100.0f;
        auto engine = preparedEngine (p);
        auto signal = makeBursts (48000, 4800, 1.0f);

        // 48000 is not a multiple of 512, so the final 384 samples are left out.
        for (std::size_t start = 0; start + 512 <= signal.size(); start += 512)
        {
            engine.process (signal.left.data() + start, signal.right.data() + start, 512);
            ASSERT_EQ (engine.gainReductionDbL, 0.0f) << "reduction " << reduction;
            ASSERT_EQ (engine.gainReductionDbR, 0.0f) << "reduction " << reduction;
            ASSERT_EQ (engine.grMeterDb, 0.0f) << "reduction " << reduction;
        }
    }
}

TEST (GainComputer, ExistingReductionReleasesTowardsZeroWhenSwitchedOff)
{
    for (const float reduction : { 0.0f, 0.01f })
    {
        auto p = typicalParameters();
        p.reduction = 100.0f;
        p.release = 100.0f;
        auto engine = preparedEngine (p, 8000.0);
        // Half a second of steady full-scale noise at 8000 Hz with reduction at 100 builds more
        // than 20 dB of reduction.
        auto loud = makeBursts (4000, 4000, 1.0f);
        processInBlocks (engine, loud, 64);
        const float startL = engine.gainReductionDbL;
        ASSERT_GT (startL, 20.0f);

        p.reduction = reduction;
        engine.setParameters (p);
        // The burst is as long as the signal, so it is loud throughout and the quiet level of 0
        // never occurs.
        auto stillLoud = makeBursts (24000, 24000, 1.0f, 0.0f, 5);

        for (std::size_t i = 0; i < stillLoud.size(); ++i)
        {
            const float beforeL = engine.gainReductionDbL, beforeR = engine.gainReductionDbR;
            // Running one sample per call lets the check below see the reduction fall at every
            // sample, even though the input stays loud.
            engine.process (&stillLoud.left[i], &stillLoud.right[i], 1);
            ASSERT_LT (engine.gainReductionDbL, beforeL) << "sample " << i;
            ASSERT_LT (engine.gainReductionDbR, beforeR) << "sample " << i;
        }

        EXPECT_LT (engine.gainReductionDbL, 0.05f * startL);
        // After three seconds the reduction is below 5% of where it started but still above zero.
        EXPECT_GT (engine.gainReductionDbL, 0.0f);
    }
}

// With the right channel silent and link at 0, the right's reduction must stay exactly zero while
// the left builds more than 10 dB.
TEST (StereoLink, UnlinkedChannelsLevelThemselves)
{
    auto p = typicalParameters();
    p.link = 0.0f;
    auto engine = preparedEngine (p);
    auto signal = makeBursts (24000, 4800);
    std::fill (signal.right.begin(), signal.right.end(), 0.0f);
    float mostL = 0.0f;

    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        engine.process (&signal.left[i], &signal.right[i], 1);
        ASSERT_EQ (engine.gainReductionDbR, 0.0f) << "sample " << i;
        mostL = std::max (mostL, engine.gainReductionDbL);
    }

    EXPECT_GT (mostL, 10.0f);
}

// At full link both channels report the same reduction at every sample, even though makeBursts
// makes them differ.
TEST (StereoLink, FullyLinkedChannelsShareTheGainReduction)
{
    auto p = typicalParameters();
    p.link = 100.0f;
    auto engine = preparedEngine (p);
    auto signal = makeBursts (24000, 4800);
    float most = 0.0f;

    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        engine.process (&signal.left[i], &signal.right[i], 1);
        ASSERT_EQ (engine.gainReductionDbL, engine.gainReductionDbR) << "sample " << i;
        most = std::max (most, engine.gainReductionDbL);
    }

    EXPECT_GT (most, 10.0f);
}
