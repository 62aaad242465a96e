/*
 * Tests OlvanProcessor's host-facing behaviour after SetUp prepares it for 48 kHz and 512-sample
 * blocks. It covers answers to host queries, accepted buses, and processBlock on mono,
 * four-channel, denormal and empty buffers. It also covers rate clamping and reset, the parameter
 * snapshot, bypass, and the meter choice. The helpers read both the published atomic meters and
 * the engine's own meter and filter fields, so a test can tell what the host sees apart from what
 * the engine keeps.
 */
#include "ProcessorTestSupport.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A loud two-tone signal that drives the leveler well into gain reduction.
void fillWithSignal (juce::AudioBuffer<float>& buffer, float peak = 0.8f)
{
    // Each channel gets the same sine, about 237 Hz at 48 kHz, with its phase shifted 0.7 rad per
    // channel. Left and right therefore differ, so a channel swap would show, and no sample
    // exceeds peak.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i,
                              peak * std::sin (0.031f * static_cast<float> (i) + 0.7f * static_cast<float> (channel)));
}

void process (OlvanProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

// The comparison uses exact float equality over a's length, so the lengths are compared first to
// keep reads of b in range.
bool sameSamples (const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b, int channelB)
{
    return a.getNumSamples() == b.getNumSamples()
        && std::equal (a.getReadPointer (channelA), a.getReadPointer (channelA) + a.getNumSamples(), b.getReadPointer (channelB));
}

// operator== is exact, so republished meters must carry the very same floats.
struct Meters
{
    float gainReduction, input, output;
    bool operator== (const Meters& other) const
    {
        return gainReduction == other.gainReduction && input == other.input && output == other.output;
    }
};

// These are the atomics the processor publishes, unlike engineMeters, which reads the engine's own
// fields.
Meters publishedMeters (const OlvanProcessor& processor)
{
    return { processor.meterGainReductionDb.load(), processor.meterInputDb.load(), processor.meterOutputDb.load() };
}

Meters engineMeters (const OlvanProcessor& processor)
{
    return { processor.engine.grMeterDb, processor.engine.inMeterDb, processor.engine.outMeterDb };
}

// Nine values in a fixed order: detector filters, gain reduction and program envelopes for both
// channels, then the three meters. One vector comparison shows any change.
std::vector<float> engineStates (const LevelerEngine& engine)
{
    return { engine.detectorLowpassL, engine.detectorLowpassR, engine.gainReductionDbL, engine.gainReductionDbR,
             engine.programEnvelopeL, engine.programEnvelopeR, engine.grMeterDb, engine.inMeterDb, engine.outMeterDb };
}

// A level of 0 would give minus infinity, but the bypass test passes only positive peaks; for
// example, 0.5 gives about -6.02.
float decibels (float level)
{
    return 20.0f * std::log10 (level);
}

class ProcessorCore : public ProcessorTest
{
protected:
    // Every test starts from a processor prepared for 48 kHz with 512-sample blocks.
    void SetUp() override { processor.prepareToPlay (sampleRate, blockSize); }

    // One stereo block at peak 0.8 is enough to push gain reduction above 0, which several tests
    // assert before checking what follows.
    void processOneLoudBlock()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        fillWithSignal (buffer);
        process (processor, buffer);
    }
};
} // namespace

TEST_F (ProcessorCore, AnswersTheHostsQuestions)
{
    EXPECT_EQ (processor.getName(), "NORVEL");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
}

TEST_F (ProcessorCore, AcceptsOnlyStereoInAndStereoOut)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        const char* name;
        juce::Array<Set> inputs, outputs;
        bool supported;
    };

    // Only stereo in with stereo out is accepted. Every other case changes one side, drops a bus,
    // disables a bus or uses more channels.
    const Case cases[] {
        { "stereo in, stereo out", { Set::stereo() }, { Set::stereo() }, true },
        { "mono in, stereo out", { Set::mono() }, { Set::stereo() }, false },
        { "stereo in, mono out", { Set::stereo() }, { Set::mono() }, false },
        { "mono in, mono out", { Set::mono() }, { Set::mono() }, false },
        { "no input bus", {}, { Set::stereo() }, false },
        { "no output bus", { Set::stereo() }, {}, false },
        { "disabled input", { Set::disabled() }, { Set::stereo() }, false },
        { "quadraphonic", { Set::quadraphonic() }, { Set::quadraphonic() }, false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported) << c.name;
    }
}

// A one-channel buffer must come back untouched and must leave the meters and engine state as the
// earlier stereo block left them.
TEST_F (ProcessorCore, LeavesAMonoBufferAndTheMetersAlone)
{
    processOneLoudBlock();
    const auto metersBefore = publishedMeters (processor);
    const auto statesBefore = engineStates (processor.engine);
    // This guards the premise: if the loud block caused no reduction, unchanged meters would prove
    // nothing.
    ASSERT_GT (metersBefore.gainReduction, 0.0f);

    juce::AudioBuffer<float> mono (1, blockSize);
    fillWithSignal (mono);
    const auto original = mono;
    process (processor, mono);

    EXPECT_TRUE (sameSamples (mono, 0, original, 0));
    EXPECT_TRUE (publishedMeters (processor) == metersBefore);
    EXPECT_EQ (engineStates (processor.engine), statesBefore);
}

TEST_F (ProcessorCore, LevelsTheFirstTwoOfFourChannels)
{
    juce::AudioBuffer<float> buffer (4, blockSize);
    fillWithSignal (buffer);
    const auto original = buffer;

    // An independent engine with the same snapshot, run on channels 0 and 1 only, gives the
    // expected output; channels 2 and 3 must stay as they came in.
    LevelerEngine reference;
    reference.prepare (sampleRate);
    reference.setParameters (processor.getParameterSnapshot());
    auto expected = original;
    reference.process (expected.getWritePointer (0), expected.getWritePointer (1), static_cast<size_t> (blockSize));

    process (processor, buffer);

    // This ensures the leveler really changed channel 0, so matching the reference is not just
    // matching the input.
    EXPECT_FALSE (sameSamples (buffer, 0, original, 0));
    EXPECT_TRUE (sameSamples (buffer, 0, expected, 0));
    EXPECT_TRUE (sameSamples (buffer, 1, expected, 1));
    EXPECT_TRUE (sameSamples (buffer, 2, original, 2));
    EXPECT_TRUE (sameSamples (buffer, 3, original, 3));
}

// Denormal input comes out as silence only while denormals are flushed; after the block the
// host's thread flushes them or not as it did before.
TEST_F (ProcessorCore, FlushesDenormalsInTheBlockAndLeavesTheHostsModeAsItWas)
{
    using juce::FloatVectorOperations;
    // The test thread's own flush mode is saved here and put back after each block.
    const auto testThreadFlushes = FloatVectorOperations::areDenormalsDisabled();

    for (const bool hostFlushes : { false, true })
    {
        SCOPED_TRACE (hostFlushes ? "the host flushes denormals" : "the host keeps denormals");
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            FloatVectorOperations::fill (buffer.getWritePointer (channel), 4096.0f * std::numeric_limits<float>::denorm_min(),
                                         blockSize);

        FloatVectorOperations::disableDenormalisedNumberSupport (hostFlushes);
        process (processor, buffer);
        const auto flushesAfterBlock = FloatVectorOperations::areDenormalsDisabled();
        FloatVectorOperations::disableDenormalisedNumberSupport (testThreadFlushes);

        // The mode after processBlock must equal the one set just before, whether that was
        // flushing or not.
        EXPECT_EQ (flushesAfterBlock, hostFlushes);
        // The output must be silent even when the host keeps denormals, so the flushing has to
        // happen inside the block.
        EXPECT_EQ (buffer.getMagnitude (0, blockSize), 0.0f);
    }
}

TEST_F (ProcessorCore, AnEmptyBlockRepublishesTheMeters)
{
    processOneLoudBlock();
    const auto engineBefore = engineMeters (processor);
    // The published meters are overwritten with values the engine never produced. After the
    // zero-sample block they must equal the engine's meters again, which that block leaves
    // unchanged.
    processor.meterGainReductionDb = 123.0f;
    processor.meterInputDb = 45.0f;
    processor.meterOutputDb = 67.0f;

    juce::AudioBuffer<float> empty (2, 0);
    process (processor, empty);

    EXPECT_TRUE (engineMeters (processor) == engineBefore);
    EXPECT_TRUE (publishedMeters (processor) == engineBefore);
}

TEST_F (ProcessorCore, PrepareRaisesLowRatesTo8000AndResetKeepsRateAndParameters)
{
    processOneLoudBlock();
    const auto publishedBefore = publishedMeters (processor);
    setRealValue (processor, "reduction", 71.0f);

    // 4000 Hz is below the floor, so the engine runs at 8000 Hz. Preparing clears the engine state
    // but keeps the parameters and leaves the published meters untouched.
    processor.prepareToPlay (4000.0, blockSize);

    EXPECT_EQ (processor.engine.sampleRate, 8000.0);
    EXPECT_FLOAT_EQ (processor.engine.params.reduction, 71.0f);
    // A cleared engine holds 0 in the filters, gain reductions, envelopes and gain-reduction
    // meter, and -100 in the input and output meters.
    EXPECT_EQ (engineStates (processor.engine), (std::vector<float> { 0, 0, 0, 0, 0, 0, 0, -100, -100 }));
    EXPECT_TRUE (publishedMeters (processor) == publishedBefore);

    processOneLoudBlock();
    ASSERT_GT (processor.engine.gainReductionDbL, 0.0f);

    // reset clears the same state as prepare but keeps the 8000 Hz rate from the last prepare.
    processor.reset();

    EXPECT_EQ (processor.engine.sampleRate, 8000.0);
    EXPECT_FLOAT_EQ (processor.engine.params.reduction, 71.0f);
    EXPECT_EQ (engineStates (processor.engine), (std::vector<float> { 0, 0, 0, 0, 0, 0, 0, -100, -100 }));
}

TEST_F (ProcessorCore, SnapshotCarriesEachParameterToItsField)
{
    struct Case
    {
        const char* id;
        // A pointer to member lets one loop read whichever field each case names.
        float LevelerParameters::*field;
        float value;
    };

    // Distinct values, so a parameter feeding the wrong field shows.
    const Case cases[] {
        { "input", &LevelerParameters::inputDb, -7.3f },      { "reduction", &LevelerParameters::reduction, 12.4f },
        { "gain", &LevelerParameters::gainDb, 31.5f },        { "output", &LevelerParameters::outputDb, 3.2f },
        { "mix", &LevelerParameters::mix, 57.7f },            { "sidechain", &LevelerParameters::sidechainHz, 333.0f },
        { "link", &LevelerParameters::link, 21.1f },          { "character", &LevelerParameters::character, 88.8f },
        { "attack", &LevelerParameters::attack, 4.6f },       { "release", &LevelerParameters::release, 99.9f },
    };

    for (const auto& c : cases)
        setRealValue (processor, c.id, c.value);

    const auto snapshot = processor.getParameterSnapshot();

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (snapshot.*c.field, c.value) << c.id;

    // The loop never sets mode or bypass, and at start-up the snapshot reports both as off.
    EXPECT_FALSE (snapshot.limitMode);
    EXPECT_FALSE (snapshot.bypass);
}

TEST_F (ProcessorCore, ModeAndBypassSwitchTheEngine)
{
    struct Case
    {
        float modeIndex, bypass;
        bool limitMode, bypassed;
    };

    // Mode index 1 selects limit mode and bypass 1 turns bypass on, each independently of the
    // other.
    const Case cases[] { { 0, 0, false, false }, { 1, 0, true, false }, { 0, 1, false, true }, { 1, 1, true, true } };

    for (const auto& c : cases)
    {
        setRealValue (processor, "mode", c.modeIndex);
        setRealValue (processor, "bypass", c.bypass);

        const auto snapshot = processor.getParameterSnapshot();
        EXPECT_EQ (snapshot.limitMode, c.limitMode) << c.modeIndex << " " << c.bypass;
        EXPECT_EQ (snapshot.bypass, c.bypassed) << c.modeIndex << " " << c.bypass;
    }
}

TEST_F (ProcessorCore, BypassPassesAudioWhileTheLevelMetersFollowTheInputPeak)
{
    processOneLoudBlock();
    const auto gainReductionBefore = processor.meterGainReductionDb.load();
    ASSERT_GT (gainReductionBefore, 0.0f);

    setRealValue (processor, "bypass", 1.0f);

    for (const float peak : { 0.5f, 0.125f })
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        fillWithSignal (buffer, peak);
        // Writing exactly peak makes the buffer's magnitude equal peak even if the sine never
        // reaches it. So 0.5 expects about -6.02 dB and 0.125 about -18.06 dB.
        buffer.setSample (1, 100, peak);  // the exact peak, on one channel
        const auto original = buffer;
        // The magnitude is taken across both channels, so the peak placed on channel 1 counts.
        const auto inputPeak = original.getMagnitude (0, blockSize);

        process (processor, buffer);

        EXPECT_TRUE (sameSamples (buffer, 0, original, 0));
        EXPECT_TRUE (sameSamples (buffer, 1, original, 1));
        EXPECT_NEAR (processor.meterInputDb.load(), decibels (inputPeak), 1.0e-4f);
        EXPECT_NEAR (processor.meterOutputDb.load(), decibels (inputPeak), 1.0e-4f);
    }

    // After two bypassed blocks gain reduction only has to be lower than before, not zero.
    EXPECT_LT (processor.meterGainReductionDb.load(), gainReductionBefore);
}

TEST_F (ProcessorCore, TheMeterChoiceChangesNoAudio)
{
    // A second processor differs only in meter being 2. Both get identical input for four blocks
    // and must give identical audio and published meters.
    OlvanProcessor showingOutput;
    showingOutput.prepareToPlay (sampleRate, blockSize);
    setRealValue (showingOutput, "meter", 2.0f);
    ASSERT_EQ (realValue (showingOutput, "meter"), 2.0f);

    for (int block = 0; block < 4; ++block)
    {
        juce::AudioBuffer<float> a (2, blockSize);
        fillWithSignal (a);
        auto b = a;

        process (processor, a);
        process (showingOutput, b);

        EXPECT_TRUE (sameSamples (a, 0, b, 0));
        EXPECT_TRUE (sameSamples (a, 1, b, 1));
        EXPECT_TRUE (publishedMeters (processor) == publishedMeters (showingOutput));
    }
}
