/*
 * Tests what the engine does while bypassed and how its level meters behave. warmedEngine first
 * fills every state and meter. With bypass on, the samples and the detector states must stay
 * untouched, the gain-reduction meter must shrink by a fixed factor each block, and the in and out
 * meters must show the raw block peak. Later tests check that processing picks up from the held
 * state and that silence brings the level meters down to -100 dB.
 */
#include "EngineTestSupport.h"

#include <cmath>

using namespace enginetest;

namespace
{
// An engine that has leveled a few bursts, so every state and meter holds something.
LevelerEngine warmedEngine (LevelerParameters p)
{
    auto engine = preparedEngine (p);
    // Half a second at 48 kHz: bursts of 4800 samples, alternating loud and quiet, run in
    // 512-sample blocks.
    auto warmUp = makeBursts (24000, 4800);
    processInBlocks (engine, warmUp, 512);
    return engine;
}
} // namespace

TEST (Bypass, LeavesSamplesAndDetectorAloneAndDecaysTheGainReductionMeter)
{
    auto p = typicalParameters();
    auto engine = warmedEngine (p);
    // The meter must start well above zero, or the 0.9 decay checked below could not be seen.
    ASSERT_GT (engine.grMeterDb, 1.0f);
    const auto frozen = detectorStates (engine);

    p.bypass = true;
    engine.setParameters (p);
    // The loud peak of 3.0 goes past full scale, so the meters must report block peaks above 0 dB
    // unchanged.
    auto signal = makeBursts (512 * 20, 1000, 3.0f, 0.1f, 9);
    const auto input = signal;

    for (std::size_t start = 0; start < signal.size(); start += 512)
    {
        const float grMeterBefore = engine.grMeterDb;
        engine.process (signal.left.data() + start, signal.right.data() + start, 512);

        double peak = 0.0;
        for (std::size_t i = start; i < start + 512; ++i)
            peak = std::max ({ peak, std::abs (double (input.left[i])), std::abs (double (input.right[i])) });

        // The decay is an exact factor of 0.9 per call, whatever the block holds.
        EXPECT_EQ (engine.grMeterDb, grMeterBefore * 0.9f);
        EXPECT_EQ (engine.inMeterDb, engine.outMeterDb);
        // Taken with the line above, both meters show the unprocessed block peak in dB.
        EXPECT_NEAR (engine.inMeterDb, 20.0 * std::log10 (peak), 1.0e-4);
        EXPECT_EQ (detectorStates (engine), frozen);
    }

    EXPECT_TRUE (identicalBits (signal.left, input.left));
    EXPECT_TRUE (identicalBits (signal.right, input.right));
}

TEST (Bypass, LevelMetersShowTheRawBlockPeakUntrimmed)
{
    auto p = typicalParameters();
    p.inputDb = 12.0f;
    auto engine = warmedEngine (p);
    p.bypass = true;
    engine.setParameters (p);

    // The block peak is |-0.5| on the right, and 20·log10(0.5) ≈ -6.0206 dB. The 12 dB input trim
    // is not added while bypassed.
    std::vector<float> left { 0.1f, -0.3f, 0.49f, 0.0f }, right { 0.2f, 0.4f, -0.5f, 0.25f };
    engine.process (left.data(), right.data(), left.size());

    EXPECT_NEAR (engine.inMeterDb, -6.0206f, 1.0e-4f);
    EXPECT_EQ (engine.outMeterDb, engine.inMeterDb);
}

TEST (Bypass, ProcessingResumesFromTheFrozenState)
{
    auto p = typicalParameters();
    auto bypassed = warmedEngine (p);
    // This copy never bypasses and never sees `meanwhile`. Identical output afterwards proves that
    // bypass kept every state exactly as it was.
    auto straight = bypassed;

    p.bypass = true;
    bypassed.setParameters (p);
    auto meanwhile = makeBursts (512 * 10, 700, 1.0f, 0.05f, 3);
    processInBlocks (bypassed, meanwhile, 512);

    p.bypass = false;
    bypassed.setParameters (p);
    auto afterwards = makeBursts (512 * 10, 1300, 0.8f, 0.01f, 4);
    auto afterwardsStraight = afterwards;
    processInBlocks (bypassed, afterwards, 512);
    processInBlocks (straight, afterwardsStraight, 512);

    EXPECT_TRUE (identicalBits (afterwards.left, afterwardsStraight.left));
    EXPECT_TRUE (identicalBits (afterwards.right, afterwardsStraight.right));
    EXPECT_EQ (detectorStates (bypassed), detectorStates (straight));
}

TEST (LevelMeters, SilenceBringsThemDownToMinus100AndNeverBelow)
{
    auto engine = warmedEngine (typicalParameters());
    // Both level meters start high enough that their fall towards -100 dB can be seen.
    ASSERT_GT (engine.inMeterDb, -30.0f);
    ASSERT_GT (engine.outMeterDb, -30.0f);
    std::vector<float> left (512), right (512);

    // 400 blocks of 512 samples is about 4.3 seconds at 48 kHz, long enough for both meters to
    // reach their floor.
    for (int block = 0; block < 400; ++block)
    {
        const auto before = meters (engine);
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        engine.process (left.data(), right.data(), left.size());

        // before[1] and before[2] are the in and out meters, in the order that meters() returns
        // them.
        ASSERT_LE (engine.inMeterDb, before[1]) << "block " << block;
        ASSERT_LE (engine.outMeterDb, before[2]) << "block " << block;
        ASSERT_GE (engine.inMeterDb, -100.0f) << "block " << block;
        ASSERT_GE (engine.outMeterDb, -100.0f) << "block " << block;
    }

    EXPECT_NEAR (engine.inMeterDb, -100.0f, 1.0e-3f);
    EXPECT_NEAR (engine.outMeterDb, -100.0f, 1.0e-3f);
}
