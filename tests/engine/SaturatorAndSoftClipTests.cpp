/*
 * Pins the engine's saturate and the output soft clip to fixed points. At every amount, saturate
 * maps 0 to 0 and 1 to exactly 1. At or below the smallest amount it returns the sample bit for
 * bit. At full amount it bends negative values further than positive ones. With a fully dry mix
 * and 0 dB trims, every output sample equals tanh(0.92 x) / 0.92, whatever the leveling settings.
 */
#include "EngineTestSupport.h"

#include <cmath>
#include <limits>

using namespace enginetest;

TEST (Saturator, MapsZeroToZeroAndOneToExactlyOneForEveryAmount)
{
    const LevelerEngine engine;

    for (int step = 0; step <= 1000; ++step)
    {
        // Amounts run from 0 to 1 in steps of 0.001.
        const float amount = static_cast<float> (step) * 0.001f;
        EXPECT_EQ (engine.saturate (0.0f, amount), 0.0f) << "amount " << amount;
        EXPECT_EQ (engine.saturate (1.0f, amount), 1.0f) << "amount " << amount;
    }
}

TEST (Saturator, ReturnsTheSampleUntouchedAtOrBelowTheSmallestAmount)
{
    const LevelerEngine engine;
    const float inf = std::numeric_limits<float>::infinity();

    // Negative and infinite amounts are included. bitsOf demands the identical pattern, not just
    // an equal value.
    for (const float amount : { 0.0f, 0.00005f, 0.0001f, -0.5f, -inf })
        for (const float x : { -3.7f, -1.0f, -0.25f, 0.0f, 1.0e-7f, 0.5f, 2.5f })
            EXPECT_EQ (bitsOf (engine.saturate (x, amount)), bitsOf (x)) << "x " << x << " amount " << amount;
}

TEST (Saturator, FullAmountBendsNegativeHalfFurtherThanPositive)
{
    const LevelerEngine engine;
    EXPECT_NEAR (engine.saturate (0.5f, 1.0f), 0.8392f, 1.0e-4f);
    EXPECT_NEAR (engine.saturate (-1.0f, 1.0f), -1.0814f, 1.0e-4f);

    // At each magnitude, the negative output lies further from zero than the mirrored positive
    // output.
    for (const float x : { 0.1f, 0.3f, 0.7f, 1.0f, 2.0f })
        EXPECT_LT (engine.saturate (-x, 1.0f), -engine.saturate (x, 1.0f)) << "x " << x;
}

// With the mix fully dry and both trims at 0 dB, only the soft clip acts on the input,
// whatever the leveling controls say.
TEST (SoftClip, StaysInTheDryPath)
{
    struct Setting
    {
        float reduction, gainDb, character;
        bool limitMode;
    };
    // The settings range from no leveling to heavy reduction with full character and the limit
    // mode.
    const Setting settings[] = { { 0.0f, 0.0f, 0.0f, false }, { 100.0f, 40.0f, 100.0f, false },
                                 { 60.0f, -20.0f, 35.0f, true } };

    for (const auto& setting : settings)
    {
        auto p = typicalParameters();
        p.mix = 0.0f;
        p.reduction = setting.reduction;
        p.gainDb = setting.gainDb;
        p.character = setting.character;
        p.limitMode = setting.limitMode;
        auto engine = preparedEngine (p);

        auto signal = makeBursts (4800, 480);
        // Opposite full-scale first samples test both the clip's exact value and its odd symmetry.
        signal.left[0] = 1.0f;
        signal.right[0] = -1.0f;
        const auto input = signal;
        processInBlocks (engine, signal, 512);

        // tanh(0.92) / 0.92 is about 0.78902.
        EXPECT_NEAR (signal.left[0], 0.78902f, 1.0e-5f);
        EXPECT_NEAR (signal.left[0], std::tanh (0.92f) / 0.92f, outputTolerance);
        // Exact negation: the clip must be odd-symmetric with no rounding difference.
        EXPECT_EQ (signal.right[0], -signal.left[0]);

        for (std::size_t i = 0; i < signal.size(); ++i)
        {
            ASSERT_NEAR (signal.left[i], std::tanh (input.left[i] * 0.92f) / 0.92f, outputTolerance) << "sample " << i;
            ASSERT_NEAR (signal.right[i], std::tanh (input.right[i] * 0.92f) / 0.92f, outputTolerance) << "sample " << i;
        }
    }
}
