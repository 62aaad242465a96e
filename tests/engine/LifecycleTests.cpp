/*
 * Checks the engine's initial values, how prepare and reset clear states and meters, how
 * setParameters clamps each field, and that process does nothing for a null channel or an empty
 * block. unusualParameters and busyEngine give an engine whose settings and states can be told
 * apart from the initial ones.
 */
#include "EngineTestSupport.h"

#include <cmath>
#include <limits>
#include <string>

using namespace enginetest;

namespace
{
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// The initial state: all six detector states at zero, the gain-reduction meter at 0 and both level
// meters at -100 dB.
void expectInitialStatesAndMeters (const LevelerEngine& engine)
{
    EXPECT_EQ (detectorStates (engine), (std::array<float, 6> {}));
    EXPECT_EQ (meters (engine), (std::array<float, 3> { 0.0f, -100.0f, -100.0f }));
}

// A setting with both switches fixed. It is used to recognise parameters that prepare and reset
// must keep, and it is the base that each clamping case changes one field of.
LevelerParameters unusualParameters()
{
    LevelerParameters p;
    p.inputDb = -3.0f;
    p.reduction = 71.0f;
    p.gainDb = 13.0f;
    p.outputDb = 2.0f;
    p.mix = 64.0f;
    p.sidechainHz = 210.0f;
    p.link = 45.0f;
    p.character = 88.0f;
    p.attack = 12.0f;
    p.release = 93.0f;
    p.limitMode = true;
    p.bypass = false;
    return p;
}

// An engine whose states and meters all differ from their initial values.
LevelerEngine busyEngine()
{
    // One tenth of a second at 96 kHz, so the rate kept by reset can be told apart from prepare's
    // 44100.
    auto engine = preparedEngine (unusualParameters(), 96000.0);
    auto signal = makeBursts (9600, 2400);
    processInBlocks (engine, signal, 256);
    return engine;
}
} // namespace

TEST (Lifecycle, NewEngineStartsAtTheInitialValues)
{
    const LevelerEngine engine;
    EXPECT_EQ (engine.sampleRate, 44100.0);
    EXPECT_EQ (fieldsOf (engine.params), fieldsOf (LevelerParameters {}));
    expectInitialStatesAndMeters (engine);
}

TEST (Lifecycle, PrepareTakesTheSampleRateButNeverBelow8000)
{
    // Rates below 8000, negative rates and NaN all become 8000, while 8000.5 is kept as given, so
    // the rate is clamped but not rounded.
    const double cases[][2] = { { 4000.0, 8000.0 },   { std::nan (""), 8000.0 }, { -44100.0, 8000.0 },
                                { 7999.9, 8000.0 },   { 8000.0, 8000.0 },        { 8000.5, 8000.5 },
                                { 48000.0, 48000.0 }, { 192000.0, 192000.0 } };

    for (const auto& c : cases)
    {
        LevelerEngine engine;
        engine.prepare (c[0]);
        EXPECT_EQ (engine.sampleRate, c[1]) << "prepare (" << c[0] << ")";
    }
}

TEST (Lifecycle, PrepareAndResetClearStatesAndMetersButKeepParameters)
{
    auto prepared = busyEngine();
    auto wasReset = busyEngine();
    ASSERT_NE (detectorStates (prepared), (std::array<float, 6> {}));
    ASSERT_GT (prepared.grMeterDb, 0.0f);

    // prepare takes the new rate; reset keeps the 96 kHz rate, as the final checks show.
    prepared.prepare (44100.0);
    wasReset.reset();

    for (const auto* engine : { &prepared, &wasReset })
    {
        expectInitialStatesAndMeters (*engine);
        EXPECT_EQ (fieldsOf (engine->params), fieldsOf (unusualParameters()));
    }

    EXPECT_EQ (prepared.sampleRate, 44100.0);
    EXPECT_EQ (wasReset.sampleRate, 96000.0);
}

TEST (SetParameters, ClampsEachFieldAndCopiesTheSwitches)
{
    // The valid range of one float field.
    struct Field
    {
        float LevelerParameters::*member;
        float low, high;
    };
    const Field fields[] = { { &LevelerParameters::inputDb, -24.0f, 24.0f },
                             { &LevelerParameters::reduction, 0.0f, 100.0f },
                             { &LevelerParameters::gainDb, -20.0f, 40.0f },
                             { &LevelerParameters::outputDb, -24.0f, 24.0f },
                             { &LevelerParameters::mix, 0.0f, 100.0f },
                             { &LevelerParameters::sidechainHz, 20.0f, 1000.0f },
                             { &LevelerParameters::link, 0.0f, 100.0f },
                             { &LevelerParameters::character, 0.0f, 100.0f },
                             { &LevelerParameters::attack, 0.0f, 100.0f },
                             { &LevelerParameters::release, 0.0f, 100.0f } };

    struct Case
    {
        float LevelerParameters::*member;
        float given, expected;
    };
    // Three hand-picked cases in addition to the generated ones: NaN reduction becomes 0, a 5 Hz
    // sidechain becomes 20 and 100 dB of gain becomes 40.
    std::vector<Case> cases { { &LevelerParameters::reduction, notANumber, 0.0f },
                              { &LevelerParameters::sidechainHz, 5.0f, 20.0f },
                              { &LevelerParameters::gainDb, 100.0f, 40.0f } };

    for (const auto& f : fields)
    {
        // The added 0.25 keeps the value off the exact midpoint; for the sidechain it is 510.25.
        const float middle = 0.5f * (f.low + f.high) + 0.25f;
        // In-range values pass through, values just outside go to the nearer limit, NaN and -inf
        // become the low limit, and +inf becomes the high limit.
        const Case more[] = { { f.member, f.low, f.low },       { f.member, f.high, f.high },
                              { f.member, middle, middle },     { f.member, f.low - 0.5f, f.low },
                              { f.member, f.high + 0.5f, f.high }, { f.member, notANumber, f.low },
                              { f.member, inf, f.high },        { f.member, -inf, f.low } };
        cases.insert (cases.end(), std::begin (more), std::end (more));
    }

    for (const auto& c : cases)
    {
        // Only the field under test differs between given and expected, so any other change in the
        // result shows up as a failure.
        auto given = unusualParameters();
        given.*c.member = c.given;
        auto expected = unusualParameters();
        expected.*c.member = c.expected;

        LevelerEngine engine;
        engine.setParameters (given);
        EXPECT_EQ (fieldsOf (engine.params), fieldsOf (expected)) << "given " << c.given;
    }

    // All four combinations of the two switches must be copied as given.
    for (const bool limitMode : { false, true })
        for (const bool bypass : { false, true })
        {
            auto given = unusualParameters();
            given.limitMode = limitMode;
            given.bypass = bypass;
            LevelerEngine engine;
            engine.setParameters (given);
            EXPECT_EQ (engine.params.limitMode, limitMode);
            EXPECT_EQ (engine.params.bypass, bypass);
        }
}

// A null left or right channel, or zero samples, must leave the whole engine and both buffers
// bit-identical, with bypass on or off.
TEST (Process, NullChannelOrEmptyBlockChangesNothing)
{
    struct Call
    {
        const char* name;
        bool nullLeft, nullRight;
        std::size_t numSamples;
    };
    const Call calls[] = { { "null left", true, false, 64 }, { "null right", false, true, 64 }, { "no samples", false, false, 0 } };

    for (const bool bypass : { false, true })
        for (const auto& call : calls)
        {
            auto engine = busyEngine();
            auto p = engine.params;
            p.bypass = bypass;
            engine.setParameters (p);
            // A copy taken after setParameters, so the only thing compared is what process does.
            const auto before = engine;

            auto signal = makeBursts (64, 16);
            const auto input = signal;
            engine.process (call.nullLeft ? nullptr : signal.left.data(),
                            call.nullRight ? nullptr : signal.right.data(), call.numSamples);

            SCOPED_TRACE (std::string (call.name) + (bypass ? ", bypassed" : ""));
            expectIdenticalEngines (engine, before);
            EXPECT_TRUE (identicalBits (signal.left, input.left));
            EXPECT_TRUE (identicalBits (signal.right, input.right));
        }
}
