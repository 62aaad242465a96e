/*
 * Feeds a NaN or an infinite sample into the leveler engine, with each instruction set forced in
 * turn, and checks that the bad value stays inside its own block. The loops run over the three bad
 * values, both channels and two character settings; the first test also runs with bypass on and
 * off. SCOPED_TRACE labels each case through describe. The first test warms the engine until it
 * reduces gain, injects the sample, then checks that every state and meter is finite and that
 * later output stays within the clip bound. The second test feeds one engine silence holding a bad
 * sample and a copy plain silence, then compares them bit for bit.
 */
#include "EngineTestSupport.h"
#include "InstructionSets.h"

#include <cmath>
#include <limits>
#include <string>

using namespace enginetest;

namespace
{
constexpr float inf = std::numeric_limits<float>::infinity();
// Each case injects one of these three values, in turn.
const float badSamples[] = { std::numeric_limits<float>::quiet_NaN(), inf, -inf };

// Lets the loops aim the bad sample at either channel: index 0 gives left and any other value
// gives right.
std::vector<float>& channel (StereoSignal& s, int index)
{
    return index == 0 ? s.left : s.right;
}

// Uses EXPECT rather than ASSERT, so every non-finite state and meter is reported before the
// caller continues.
void expectAllFinite (const LevelerEngine& engine)
{
    for (const float state : detectorStates (engine))
        EXPECT_TRUE (std::isfinite (state));
    for (const float meter : meters (engine))
        EXPECT_TRUE (std::isfinite (meter));
}

// Builds the SCOPED_TRACE label from the bad value, the channel, the character and, only when set,
// bypass.
std::string describe (float bad, int channelIndex, float character, bool bypass)
{
    return std::to_string (bad) + (channelIndex == 0 ? " left" : " right") + ", character "
           + std::to_string (character) + (bypass ? ", bypassed" : "");
}
} // namespace

// The vector maths takes no NaN or infinity; the engine must carry them through as the scalar
// maths does, on every instruction set.
class NonFiniteInput : public testing::TestWithParam<std::int64_t>
{
};

// A NaN or infinite sample from the host must not stick: after the block that carried it,
// every state and meter is finite and the next blocks sound normal.
TEST_P (NonFiniteInput, LeavesNoTraceBeyondItsBlock)
{
    // Kept alive for the whole test, so every engine prepared in the loops runs on the
    // parameterised instruction set.
    const ForcedInstructionSet forced (GetParam());

    for (const float bad : badSamples)
        for (const int channelIndex : { 0, 1 })
            for (const float character : { 0.0f, 35.0f })
                for (const bool bypass : { false, true })
                {
                    SCOPED_TRACE (describe (bad, channelIndex, character, bypass));
                    auto p = typicalParameters();
                    p.character = character;
                    auto engine = preparedEngine (p);
                    auto warmUp = makeBursts (24000, 4800);
                    processInBlocks (engine, warmUp, 512);
                    // The warm-up must leave more than 1 dB of reduction, so the bad sample meets
                    // live detector state rather than an idle engine. ASSERT ends this case if it
                    // does not.
                    ASSERT_GT (engine.gainReductionDbL, 1.0f);

                    // Bypass applies only to the block that carries the bad sample.
                    p.bypass = bypass;
                    engine.setParameters (p);
                    auto block = makeBursts (512, 128, 0.9f, 0.02f, 11);
                    // Sample 100 of 512 sits mid-block, away from both block edges.
                    channel (block, channelIndex)[100] = bad;
                    // Copies of the input and the engine are taken before processing, so the
                    // bypassed block can be checked against them.
                    const auto input = block;
                    const auto before = engine;
                    engine.process (block.left.data(), block.right.data(), block.size());
                    expectAllFinite (engine);

                    if (bypass)
                    {
                        // In bypass the detector must not move at all, and the gain reduction
                        // meter decays by exactly 0.9 per block; for example, 5 dB becomes 4.5 dB.
                        // The samples, including the bad one, pass through bit for bit.
                        EXPECT_EQ (detectorStates (engine), detectorStates (before));
                        EXPECT_EQ (engine.grMeterDb, before.grMeterDb * 0.9f);
                        EXPECT_TRUE (identicalBits (block.left, input.left));
                        EXPECT_TRUE (identicalBits (block.right, input.right));
                    }

                    // Bypass is switched off again, so recovery is always measured on the leveled
                    // path.
                    p.bypass = false;
                    engine.setParameters (p);
                    auto next = makeBursts (4096, 1024, 0.9f, 0.02f, 12);
                    processInBlocks (engine, next, 512);
                    expectAllFinite (engine);

                    // The output clip is tanh(0.92 v) / 0.92, so no finite output can exceed 1 /
                    // 0.92, about 1.087. A NaN also fails, because every comparison with NaN is
                    // false.
                    for (std::size_t i = 0; i < next.size(); ++i)
                    {
                        ASSERT_LE (std::abs (next.left[i]), 1.0f / 0.92f) << "sample " << i;
                        ASSERT_LE (std::abs (next.right[i]), 1.0f / 0.92f) << "sample " << i;
                    }
                }
}

// Into a freshly reset engine, a block of silence carrying one bad sample leaves the engine
// exactly where plain silence would: what follows is bit for bit the same.
TEST_P (NonFiniteInput, InSilenceActsLikeSilence)
{
    const ForcedInstructionSet forced (GetParam());

    for (const float bad : badSamples)
        for (const int channelIndex : { 0, 1 })
            for (const float character : { 0.0f, 35.0f })
            {
                SCOPED_TRACE (describe (bad, channelIndex, character, false));
                auto p = typicalParameters();
                p.character = character;
                // The copy starts from exactly the same prepared state, so any later difference
                // comes from the bad sample alone.
                auto hit = preparedEngine (p);
                auto silent = hit;

                // Both vectors are value-initialised, so this is 64 zeros per channel.
                StereoSignal withBadSample { std::vector<float> (64), std::vector<float> (64) };
                StereoSignal silence = withBadSample;
                // The bad sample goes in after the copy, so the silence stays all zero.
                channel (withBadSample, channelIndex)[10] = bad;
                processInBlocks (hit, withBadSample, 64);
                processInBlocks (silent, silence, 64);

                // Exact equality: the bad sample must leave no trace at all in the detector or the
                // meter.
                EXPECT_EQ (detectorStates (hit), detectorStates (silent));
                EXPECT_EQ (hit.grMeterDb, silent.grMeterDb);
                expectAllFinite (hit);

                // The same music goes into both engines; identical output bits prove that their
                // states still match after real signal.
                auto music = makeBursts (9600, 2400);
                auto musicAfterSilence = music;
                processInBlocks (hit, music, 512);
                processInBlocks (silent, musicAfterSilence, 512);
                EXPECT_TRUE (identicalBits (music.left, musicAfterSilence.left));
                EXPECT_TRUE (identicalBits (music.right, musicAfterSilence.right));
                EXPECT_EQ (detectorStates (hit), detectorStates (silent));
            }
}

// Creates one instantiation per instruction set this machine supports, each named by
// instructionSetName.
INSTANTIATE_TEST_SUITE_P (InstructionSets, NonFiniteInput, testing::ValuesIn (instructionSetsOnThisMachine()),
                          [] (const testing::TestParamInfo<std::int64_t>& param) {
                              return instructionSetName (param.param);
                          });
