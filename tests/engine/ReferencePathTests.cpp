/*
 * Compares the engine with ReferenceLeveler sample by sample and meter by meter, under each
 * instruction set this machine offers. It covers hand-picked settings and every factory program.
 * Both receive copies of the same burst signal in the same block sizes through processBoth.
 * processBoth asserts the output and meter tolerances and records the largest deviation per
 * instruction set in a shared map, which LevelerPath prints at suite teardown. A second suite
 * switches between settings every 20 blocks, so both sides must agree across parameter changes
 * too.
 */
#include "EngineTestSupport.h"
#include "FactoryPresetTable.h"
#include "InstructionSets.h"
#include "ReferenceLeveler.h"

#include <cmath>
#include <iostream>
#include <map>
#include <ostream>
#include <string>

using namespace enginetest;

namespace
{
// One parameterised case: a label for failure messages, the sample rate, the block size and the
// engine parameters.
struct PathCase
{
    std::string name;
    double sampleRate;
    std::size_t blockSize;
    LevelerParameters p;
};

// Takes the arguments positionally in this order, so the tables below read as columns.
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

// These cases cover the edges: block sizes 1 and 37, rates from 8 kHz to 192 kHz, and reduction 0.
// "Just on" uses 0.02, which is above both the 0.01 activity threshold and the 0.0001 saturator
// floor.
const PathCase settingCases[] = {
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

// Every factory program, each at one of the rates and block sizes, so that together they cover
// all of them.
std::vector<PathCase> allCases()
{
    std::vector<PathCase> cases (std::begin (settingCases), std::end (settingCases));
    const double rates[] = { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    const std::size_t blockSizes[] = { 1, 64, 4096, 37, 512, 300, 2048 };

    for (std::size_t program = 0; program < factoryPresetTable.size(); ++program)
    {
        // The rate comes from program % 6 and the block size from program % 7; for example,
        // program 8 runs at 44100 Hz in blocks of 64.
        cases.push_back ({ "program " + std::to_string (program), rates[program % 6], blockSizes[program % 7],
                           engineParametersOf (factoryPresetTable[program]) });
    }

    return cases;
}

// Googletest finds this function by argument-dependent lookup and prints a case's name, rate and
// block size in failure messages.
void PrintTo (const PathCase& c, std::ostream* os)
{
    *os << c.name << ", " << c.sampleRate << " Hz, blocks of " << c.blockSize;
}

// The largest deviations from the transcription seen on one instruction set.
struct Deviations
{
    float output = 0.0f, metersDb = 0.0f;
};

// A function-local static, created on first use and shared by both suites; it is keyed by
// instruction set name.
std::map<std::string, Deviations>& worstDeviations()
{
    static std::map<std::string, Deviations> worst;
    return worst;
}

// Runs one block through both and asserts samples and meters within the contract.
void processBoth (LevelerEngine& engine, ReferenceLeveler& reference, StereoSignal& forEngine,
                  StereoSignal& forReference, std::size_t start, std::size_t n, Deviations& worst)
{
    // Both sides process the same span, so each block lines up exactly.
    engine.process (forEngine.left.data() + start, forEngine.right.data() + start, n);
    reference.process (forReference.left.data() + start, forReference.right.data() + start, n);

    for (std::size_t i = start; i < start + n; ++i)
    {
        // ASSERT returns from processBoth only, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NEAR (forEngine.left[i], forReference.left[i], outputTolerance) << "left sample " << i;
        ASSERT_NEAR (forEngine.right[i], forReference.right[i], outputTolerance) << "right sample " << i;
        worst.output = std::max ({ worst.output, std::abs (forEngine.left[i] - forReference.left[i]),
                                   std::abs (forEngine.right[i] - forReference.right[i]) });
    }

    // Meter index 0 is gain reduction, 1 is input and 2 is output, matching the index in the
    // failure message.
    const float engineMeters[] = { engine.grMeterDb, engine.inMeterDb, engine.outMeterDb };
    const float referenceMeters[] = { reference.grMeter, reference.inMeter, reference.outMeter };

    for (int m = 0; m < 3; ++m)
    {
        ASSERT_NEAR (engineMeters[m], referenceMeters[m], meterToleranceDb) << "meter " << m << " after sample " << start + n;
        worst.metersDb = std::max (worst.metersDb, std::abs (engineMeters[m] - referenceMeters[m]));
    }
}

class LevelerPath : public testing::TestWithParam<std::tuple<std::int64_t, PathCase>>
{
public:
    // Runs once after the last LevelerPath case and prints the worst sample and meter deviation
    // per instruction set.
    static void TearDownTestSuite()
    {
        for (const auto& [set, worst] : worstDeviations())
            std::cout << "Largest deviation from the scalar transcription on " << set << ": samples " << worst.output
                      << ", meters " << worst.metersDb << " dB\n";
    }
};
} // namespace

// On every instruction set the dispatcher can pick here, the engine follows the plain
// per-sample transcription with the platform's scalar maths within the contract.
TEST_P (LevelerPath, FollowsThePlainTranscriptionWithinTheContract)
{
    const auto& [set, c] = GetParam();
    const ForcedInstructionSet forced (set);
    auto engine = preparedEngine (c.p, c.sampleRate);
    // Confirms that the forced instruction set actually took effect in the prepared engine.
    ASSERT_EQ (leveler::activeInstructionSetName(), instructionSetName (set));
    ReferenceLeveler reference (c.sampleRate, c.p);
    auto& worst = worstDeviations()[instructionSetName (set)];

    const auto rate = static_cast<std::size_t> (c.sampleRate);
    // The signal is 1.5 s long; for example, 48 kHz gives 72000 samples, with 12000 passed as the
    // burst argument.
    auto forEngine = makeBursts (rate * 3 / 2, rate / 4);
    auto forReference = forEngine;
    float mostReduction = 0.0f;

    for (std::size_t start = 0; start < forEngine.size(); start += c.blockSize)
    {
        // The last block may be short: 72000 samples in blocks of 512 leave a final block of 320.
        const std::size_t n = std::min (c.blockSize, forEngine.size() - start);
        ASSERT_NO_FATAL_FAILURE (processBoth (engine, reference, forEngine, forReference, start, n, worst));
        mostReduction = std::max (mostReduction, engine.gainReductionDbL);
    }

    // For heavy settings, this checks that the signal reached real reduction, so agreement is not
    // trivially at 0 dB.
    if (c.p.reduction >= 35.0f)
    {
        EXPECT_GT (mostReduction, 6.0f) << "the signal should drive the gain computer hard";
    }
}

std::string pathCaseName (const testing::TestParamInfo<LevelerPath::ParamType>& param)
{
    // Builds names such as "<set>_Case3" from the index, because the readable case names contain
    // spaces and commas.
    return instructionSetName (std::get<0> (param.param)) + "_Case" + std::to_string (param.index);
}

// Runs every case on every instruction set.
INSTANTIATE_TEST_SUITE_P (Settings, LevelerPath,
                          testing::Combine (testing::ValuesIn (instructionSetsOnThisMachine()),
                                            testing::ValuesIn (allCases())),
                          pathCaseName);

class LevelerPathAcrossChanges : public testing::TestWithParam<std::int64_t>
{
};

// Settings change between blocks, including switching the gain computer off while reducing.
TEST_P (LevelerPathAcrossChanges, FollowsThePlainTranscriptionWithinTheContract)
{
    const ForcedInstructionSet forced (GetParam());
    constexpr double sampleRate = 48000.0;
    constexpr std::size_t blockSize = 256;
    auto engine = preparedEngine (settingCases[0].p, sampleRate);
    ReferenceLeveler reference (sampleRate, settingCases[0].p);
    auto& worst = worstDeviations()[instructionSetName (GetParam())];

    // Three seconds at 48 kHz, which is 563 blocks of 256 with a final block of 128.
    auto forEngine = makeBursts (48000 * 3, 9000, 0.9f, 0.02f, 21);
    auto forReference = forEngine;

    for (std::size_t start = 0, block = 0; start < forEngine.size(); start += blockSize, ++block)
    {
        // Switches setting every 20 blocks (5120 samples) and cycles through the first four cases.
        // Blocks 60 to 79 use "gain computer off" while the previous case's reduction is still
        // releasing.
        const auto& p = settingCases[(block / 20) % 4].p;
        // Both sides get the new parameters before the same block.
        engine.setParameters (p);
        reference.setParameters (p);
        const std::size_t n = std::min (blockSize, forEngine.size() - start);
        ASSERT_NO_FATAL_FAILURE (processBoth (engine, reference, forEngine, forReference, start, n, worst));
    }
}

INSTANTIATE_TEST_SUITE_P (InstructionSets, LevelerPathAcrossChanges, testing::ValuesIn (instructionSetsOnThisMachine()),
                          [] (const testing::TestParamInfo<std::int64_t>& param) {
                              return instructionSetName (param.param);
                          });
