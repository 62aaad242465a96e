#include "EngineTestSupport.h"
#include "InstructionSets.h"

#include <string>
#include <utility>

using namespace enginetest;

namespace
{
// The same engine without anything it remembers between blocks beyond its sample rate,
// parameters, states and meters, so that its next block works everything out afresh.
LevelerEngine rememberingNothing (const LevelerEngine& e)
{
    LevelerEngine fresh;
    fresh.sampleRate = e.sampleRate;
    fresh.params = e.params;
    fresh.detectorLowpassL = e.detectorLowpassL;
    fresh.detectorLowpassR = e.detectorLowpassR;
    fresh.gainReductionDbL = e.gainReductionDbL;
    fresh.gainReductionDbR = e.gainReductionDbR;
    fresh.programEnvelopeL = e.programEnvelopeL;
    fresh.programEnvelopeR = e.programEnvelopeR;
    fresh.grMeterDb = e.grMeterDb;
    fresh.inMeterDb = e.inMeterDb;
    fresh.outMeterDb = e.outMeterDb;
    return fresh;
}

// A starting setting, then each control and switch moved on its own and back again.
std::vector<std::pair<std::string, LevelerParameters>> settingsInTurn()
{
    const auto start = typicalParameters();
    const std::pair<const char*, float LevelerParameters::*> controls[] {
        { "input", &LevelerParameters::inputDb },   { "reduction", &LevelerParameters::reduction },
        { "gain", &LevelerParameters::gainDb },     { "output", &LevelerParameters::outputDb },
        { "mix", &LevelerParameters::mix },         { "sidechain", &LevelerParameters::sidechainHz },
        { "link", &LevelerParameters::link },       { "character", &LevelerParameters::character },
        { "attack", &LevelerParameters::attack },   { "release", &LevelerParameters::release },
    };
    const float movedValues[] { 5.0f, 85.0f, -3.0f, -6.0f, 40.0f, 400.0f, 20.0f, 90.0f, 95.0f, 5.0f };

    std::vector<std::pair<std::string, LevelerParameters>> settings { { "start", start } };
    const auto moveAndReturn = [&] (const std::string& name, const LevelerParameters& moved) {
        settings.push_back ({ name + " moved", moved });
        settings.push_back ({ name + " back", start });
    };

    for (std::size_t i = 0; i < std::size (controls); ++i)
    {
        auto moved = start;
        moved.*controls[i].second = movedValues[i];
        moveAndReturn (controls[i].first, moved);
    }

    for (const auto toggle : { &LevelerParameters::limitMode, &LevelerParameters::bypass })
    {
        auto moved = start;
        moved.*toggle = true;
        moveAndReturn (toggle == &LevelerParameters::limitMode ? "limit mode" : "bypass", moved);
    }

    return settings;
}

class BlockValueReuse : public testing::TestWithParam<std::int64_t>
{
};
} // namespace

// The engine keeps what it works out from the parameters and the sample rate between blocks;
// whatever moves, between blocks of any length, it must sound and meter exactly as an engine
// that works it all out for every block.
TEST_P (BlockValueReuse, MatchesWorkingEverythingOutAfreshEachBlock)
{
    const ForcedInstructionSet forced (GetParam());
    const std::size_t blockSizes[] { 1, 32, 4096 };
    const auto settings = settingsInTurn();
    const double sampleRates[] { 48000.0, 44100.0, 96000.0 };

    auto reusing = makeBursts (std::size (sampleRates) * settings.size() * (1 + 32 + 4096), 3000);
    auto afresh = reusing;
    LevelerEngine engine, recomputing;
    std::size_t start = 0;

    // Each new sample rate starts with the setting the last one ended with, so that the rate
    // alone changes.
    for (const double sampleRate : sampleRates)
    {
        engine.prepare (sampleRate);
        recomputing.prepare (sampleRate);

        for (const auto& [name, p] : settings)
            for (const std::size_t n : blockSizes)
            {
                SCOPED_TRACE (std::to_string (sampleRate) + " Hz, " + name + ", block of " + std::to_string (n));
                engine.setParameters (p);
                recomputing.setParameters (p);
                recomputing = rememberingNothing (recomputing);

                engine.process (reusing.left.data() + start, reusing.right.data() + start, n);
                recomputing.process (afresh.left.data() + start, afresh.right.data() + start, n);
                start += n;

                ASSERT_TRUE (identicalBits (reusing.left, afresh.left));
                ASSERT_TRUE (identicalBits (reusing.right, afresh.right));
                expectIdenticalEngines (engine, recomputing);

                if (HasFailure())
                    return;
            }
    }

    EXPECT_GT (engine.gainReductionDbL, 0.0f) << "the signal should drive the gain computer";
}

INSTANTIATE_TEST_SUITE_P (InstructionSets, BlockValueReuse, testing::ValuesIn (instructionSetsOnThisMachine()),
                          [] (const testing::TestParamInfo<std::int64_t>& param) {
                              return instructionSetName (param.param);
                          });
