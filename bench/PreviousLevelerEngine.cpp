/*
 * Levels a stereo pair in place with a soft-knee compressor or limiter, a saturator, a dry/wet mix
 * and a soft clip, and keeps input, output and gain-reduction meters. For a leveled block, process
 * works out the block's constants once, copies the six filter states into RunningValues and runs
 * five passes over each chunk of up to 64 samples. The passes always run in the same order: trim
 * and saturate, detect, compute targets, smooth, then render. Each pass reads the Chunk arrays the
 * earlier ones filled, so the order cannot change. Afterwards the states are written back, the
 * meters are smoothed, and any state that became non-finite is reset; setParameters clamps ten
 * parameters to their ranges first.
 */
#include "PreviousLevelerEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float levelFloor = 0.00001f;  // -100 dB
// This equals decibels (levelFloor), so meters that are reset or recovered read as silence.
constexpr float meterFloorDb = -100.0f;
// The knee spans 7 dB in total, from 3.5 dB below the threshold to 3.5 dB above it.
constexpr float kneeHalfWidthDb = 3.5f;

// The per-sample work runs in passes over chunks of this many samples. Each pass is a short loop
// whose maths-library calls do not wait on one another, so the processor can overlap them; one
// long loop through the whole path per sample leaves it waiting on each call in turn.
constexpr std::size_t chunkSize = 64;

// A NaN value fails the first comparison and comes back as low.
float clampToRange (float value, float low, float high)
{
    value = value > low ? value : low;
    return value < high ? value : high;
}

float decibels (float level)
{
    // The floor keeps log10 finite, so silence reads -100 dB rather than minus infinity.
    return 20.0f * std::log10 (std::max (levelFloor, level));
}

float gainFromDecibels (float db)
{
    // For example, -6 dB gives about 0.501 and +6 dB about 1.995.
    return std::pow (10.0f, db / 20.0f);
}

float replaceIfNotFinite (float value, float fallback)
{
    return std::isfinite (value) ? value : fallback;
}

// The "Analog Character" waveshaper for one amount: tanh of the bias and the normaliser depend
// only on the amount, so a block works them out once.
class Shaper
{
public:
    // The amount runs from 0 to 1; at 0.5, bias is 0.0275, drive is 2.9 and blend is 0.44.
    explicit Shaper (float amount)
        : active (amount > 0.0001f),
          bias (0.055f * amount),
          drive (1.0f + 3.8f * amount),
          blend (0.18f + 0.52f * amount)
    {
        if (active)
        {
            tanhBias = std::tanh (bias);
            // Dividing by this maps an input of 1 to a shaped value of exactly 1 and 0 to 0. The
            // 0.01 floor keeps the division bounded.
            normaliser = std::max (std::tanh (bias + drive) - tanhBias, 0.01f);
        }
    }

    float operator() (float x) const
    {
        if (! active)
            return x;

        const float shaped = (std::tanh (drive * x + bias) - tanhBias) / normaliser;
        // The output blends the dry and shaped samples; blend ranges from 0.18 at amount 0 to 0.70
        // at amount 1.
        return x + (shaped - x) * blend;
    }

private:
    bool active;
    float bias, drive, blend;
    // These defaults are never read while the shaper is inactive, because operator() returns x
    // first.
    float tanhBias = 0.0f, normaliser = 1.0f;
};

struct BlockValues
{
    float inputGain, makeupGain, outputGain;
    float fs;
    float highpassCoefficient;
    float attackCoefficient;
    float envelopeRiseCoefficient, envelopeFallCoefficient;
    float wetFraction, linkFraction, releaseFraction;
    float thresholdDb, slope;
    bool gainComputerActive;
    Shaper shaper;
};

// The braced list below fills BlockValues in declaration order, so the two must stay in step. The
// ratio gives a slope of about 0.917 in limit mode and 0.683 otherwise. The threshold falls from
// -1.5 dB at reduction 0 to -50 dB at 100. Each exp term is a one-pole coefficient; a 20 Hz
// sidechain at 44100 Hz gives about 0.99715.
BlockValues blockValuesFor (const LevelerParameters& p, double sampleRate)
{
    const float fs = static_cast<float> (sampleRate);
    const float attackTime = 0.03f - (p.attack * 0.01f) * 0.0255f;
    const float ratio = p.limitMode ? 12.0f : 3.15f;

    return {
        gainFromDecibels (p.inputDb),
        gainFromDecibels (p.gainDb),
        gainFromDecibels (p.outputDb),
        fs,
        std::exp (p.sidechainHz * -6.2831853f / fs),
        std::exp (-1.0f / (attackTime * fs)),
        std::exp (-1.0f / (fs * 0.45f)),
        std::exp (-1.0f / (fs * 9.0f)),
        p.mix * 0.01f,
        p.link * 0.01f,
        p.release * 0.01f,
        -1.5f - 0.485f * p.reduction,
        1.0f - 1.0f / ratio,
        p.reduction > 0.01f,
        Shaper (p.character * 0.01f),
    };
}

// Detector, gain-reduction and envelope states of both channels (left, right), and the block's
// running peaks and gain-reduction sum.
struct RunningValues
{
    float detectorLowpass[2];
    float gainReductionDb[2];
    float programEnvelope[2];
    // The peaks and the sum start at zero on every block, unlike the engine's meters, which carry
    // over.
    float inPeak = 0.0f, outPeak = 0.0f, gainReductionSum = 0.0f;
};

// What the passes hand on to one another for one chunk of both channels (left, right).
struct Chunk
{
    // This is at most chunkSize; each array below is valid only up to it.
    std::size_t size;
    float trimmed[2][chunkSize];
    float saturated[2][chunkSize];
    // These are filled only while the gain computer is on, and computeTargets reads them only
    // then.
    float detectorDb[2][chunkSize];
    float targetDb[2][chunkSize];
    float gainReductionDb[2][chunkSize];
    float softClipInput[2][chunkSize];
};

// Program envelope, then attack or program-dependent release; returns the new gain reduction.
float smoothGainReduction (const BlockValues& b, float& envelope, float gainReductionDb, float target)
{
    // A target of 22 dB or more drives the envelope to 1; a target of 11 dB drives it to 0.5.
    const float envelopeTarget = clampToRange (target / 22.0f, 0.0f, 1.0f);
    // The envelope rises with a 0.45 s time constant and falls with a 9 s one.
    const float envelopeCoefficient = envelopeTarget > envelope ? 1.0f - b.envelopeRiseCoefficient
                                                                : 1.0f - b.envelopeFallCoefficient;
    envelope = envelope + (envelopeTarget - envelope) * envelopeCoefficient;

    if (target > gainReductionDb)
        return gainReductionDb * b.attackCoefficient + (1.0f - b.attackCoefficient) * target;

    // With the envelope at 0.5 and a release of 50, slowest is 4.72 s, fastest is 0.62 s and the
    // release time is 2.67 s; louder programme slows the release.
    const float slowest = 0.12f + 9.2f * envelope;
    const float fastest = 0.045f + 1.15f * envelope;
    const float releaseTime = slowest + (fastest - slowest) * b.releaseFraction;
    // This exp runs per sample and channel, and only on the release branch.
    const float releaseCoefficient = std::exp (-1.0f / (releaseTime * b.fs));
    return (1.0f - releaseCoefficient) * target + releaseCoefficient * gainReductionDb;
}

// Input trim, "Analog Character" saturator and input peak.
void trimAndSaturate (const BlockValues& b, const float* const in[2], Chunk& chunk, RunningValues& run)
{
    // in and out point at the same samples, so the trimmed copy is kept here before render
    // overwrites them.
    for (std::size_t i = 0; i < chunk.size; ++i)
    {
        const float xL = b.inputGain * in[0][i];
        const float xR = b.inputGain * in[1][i];
        chunk.trimmed[0][i] = xL;
        chunk.trimmed[1][i] = xR;
        chunk.saturated[0][i] = b.shaper (xL);
        chunk.saturated[1][i] = b.shaper (xR);
        run.inPeak = std::max ({ run.inPeak, std::abs (xL), std::abs (xR) });
    }
}

// Detector high-pass, stereo link and the detector level in dB (only while the gain computer is on).
void detect (const BlockValues& b, Chunk& chunk, RunningValues& run)
{
    float& lowpassL = run.detectorLowpass[0];
    float& lowpassR = run.detectorLowpass[1];

    for (std::size_t i = 0; i < chunk.size; ++i)
    {
        const float sL = chunk.saturated[0][i];
        const float sR = chunk.saturated[1][i];
        // This one-pole lowpass runs toward the saturated sample; subtracting it below leaves a
        // rectified high-pass above about sidechainHz.
        lowpassL = lowpassL + (1.0f - b.highpassCoefficient) * (sL - lowpassL);
        lowpassR = lowpassR + (1.0f - b.highpassCoefficient) * (sR - lowpassR);
        const float hL = std::abs (sL - lowpassL);
        const float hR = std::abs (sR - lowpassR);

        const float louder = std::max (hL, hR);
        // A link fraction of 0 keeps the channels independent, and 1 makes both follow the louder
        // one.
        const float detL = hL + b.linkFraction * (louder - hL);
        const float detR = hR + b.linkFraction * (louder - hR);

        // The lowpass states keep updating even when this is off, so they are current when the
        // gain computer turns back on.
        if (b.gainComputerActive)
        {
            chunk.detectorDb[0][i] = decibels (detL);
            chunk.detectorDb[1][i] = decibels (detR);
        }
    }
}

// The soft-knee gain computer.
void computeTargets (const BlockValues& b, Chunk& chunk)
{
    // Zero targets let smoothing release any remaining gain reduction toward 0.
    if (! b.gainComputerActive)
    {
        for (int c = 0; c < 2; ++c)
            std::fill_n (chunk.targetDb[c], chunk.size, 0.0f);
        return;
    }

    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < chunk.size; ++i)
        {
            const float over = chunk.detectorDb[c][i] - b.thresholdDb;
            const float intoKnee = over + kneeHalfWidthDb;
            // The quadratic meets the line at the knee's top: at over = 3.5 both give 3.5 * slope.
            // At over = 0 with slope 0.683 the target is about 0.60 dB.
            const float inKnee = b.slope * (intoKnee * intoKnee) / 14.0f;
            const float aboveKnee = std::max (0.0f, over * b.slope);
            const float target = over < kneeHalfWidthDb ? inKnee : aboveKnee;
            // Levels at or below the knee's bottom get no gain reduction.
            chunk.targetDb[c][i] = over <= -kneeHalfWidthDb ? 0.0f : target;
        }
}

// Program envelope and gain-reduction smoothing, and the block's gain-reduction sum.
void smooth (const BlockValues& b, Chunk& chunk, RunningValues& run)
{
    for (std::size_t i = 0; i < chunk.size; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            // Each sample depends on the previous gain reduction and envelope, so this pass steps
            // sample by sample.
            run.gainReductionDb[c] = smoothGainReduction (b, run.programEnvelope[c], run.gainReductionDb[c],
                                                          chunk.targetDb[c][i]);
            chunk.gainReductionDb[c][i] = run.gainReductionDb[c];
        }

        // The sum gets the mean of both channels for each sample; processLeveled divides it by the
        // sample count for the meter.
        run.gainReductionSum = run.gainReductionSum + (run.gainReductionDb[0] + run.gainReductionDb[1]) * 0.5f;
    }
}

// Gain, make-up gain, dry/wet mix, output trim, soft clip and output peak.
void render (const BlockValues& b, Chunk& chunk, float* const out[2], RunningValues& run)
{
    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < chunk.size; ++i)
        {
            const float gain = gainFromDecibels (-chunk.gainReductionDb[c][i]);
            const float x = chunk.trimmed[c][i];
            // A wet fraction of 0 passes the trimmed, unsaturated input; at 1 it passes the
            // gained, saturated sample with make-up gain.
            const float mixed = ((gain * chunk.saturated[c][i]) * b.makeupGain - x) * b.wetFraction + x;
            // Scaling by 0.92 before tanh and dividing after keeps small signals near unity.
            // Outputs stay below 1 / 0.92 in magnitude, about 1.087.
            chunk.softClipInput[c][i] = mixed * b.outputGain * 0.92f;
        }

    for (std::size_t i = 0; i < chunk.size; ++i)
    {
        const float yL = std::tanh (chunk.softClipInput[0][i]) / 0.92f;
        const float yR = std::tanh (chunk.softClipInput[1][i]) / 0.92f;
        out[0][i] = yL;
        out[1][i] = yR;
        run.outPeak = std::max ({ run.outPeak, std::abs (yL), std::abs (yR) });
    }
}
} // namespace

void PreviousLevelerEngine::prepare (double newSampleRate)
{
    // The sample rate has an 8000 Hz floor. Reset clears the states, since the coefficients
    // derived from the rate change.
    sampleRate = newSampleRate > 8000.0 ? newSampleRate : 8000.0;
    reset();
}

void PreviousLevelerEngine::reset()
{
    detectorLowpassL = detectorLowpassR = 0.0f;
    gainReductionDbL = gainReductionDbR = 0.0f;
    programEnvelopeL = programEnvelopeR = 0.0f;
    grMeterDb = 0.0f;
    inMeterDb = meterFloorDb;
    outMeterDb = meterFloorDb;
}

void PreviousLevelerEngine::setParameters (const LevelerParameters& newParams)
{
    params = newParams;
    params.inputDb = clampToRange (params.inputDb, -24.0f, 24.0f);
    params.reduction = clampToRange (params.reduction, 0.0f, 100.0f);
    params.gainDb = clampToRange (params.gainDb, -20.0f, 40.0f);
    params.outputDb = clampToRange (params.outputDb, -24.0f, 24.0f);
    params.mix = clampToRange (params.mix, 0.0f, 100.0f);
    params.sidechainHz = clampToRange (params.sidechainHz, 20.0f, 1000.0f);
    params.link = clampToRange (params.link, 0.0f, 100.0f);
    params.character = clampToRange (params.character, 0.0f, 100.0f);
    params.attack = clampToRange (params.attack, 0.0f, 100.0f);
    params.release = clampToRange (params.release, 0.0f, 100.0f);
}

float PreviousLevelerEngine::saturate (float x, float amount) const
{
    return Shaper (amount) (x);
}

void PreviousLevelerEngine::process (float* left, float* right, std::size_t numSamples)
{
    // Null pointers or an empty block leave the audio, the states and the meters untouched.
    if (left == nullptr || right == nullptr || numSamples == 0)
        return;

    if (params.bypass)
        processBypassed (left, right, numSamples);
    else
        processLeveled (left, right, numSamples);

    // This runs after either path, so bypassed meters are covered too.
    recoverFromNonFiniteState();
}

void PreviousLevelerEngine::processBypassed (const float* left, const float* right, std::size_t numSamples)
{
    float peak = 0.0f;

    for (std::size_t i = 0; i < numSamples; ++i)
        peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });

    // When bypassed, the audio passes unchanged and both meters jump to the block's peak without
    // smoothing. The gain-reduction meter decays by 0.9 per block toward 0.
    inMeterDb = outMeterDb = decibels (peak);
    grMeterDb = grMeterDb * 0.9f;
}

void PreviousLevelerEngine::processLeveled (float* left, float* right, std::size_t numSamples)
{
    // The parameters are already clamped by setParameters, so the derived constants stay in range.
    const BlockValues b = blockValuesFor (params, sampleRate);
    RunningValues run { { detectorLowpassL, detectorLowpassR },
                        { gainReductionDbL, gainReductionDbR },
                        { programEnvelopeL, programEnvelopeR } };
    Chunk chunk;

    for (std::size_t first = 0; first < numSamples; first += chunkSize)
    {
        // The last chunk may be shorter; 150 samples run as chunks of 64, 64 and 22.
        chunk.size = std::min (chunkSize, numSamples - first);
        // in and out are the same addresses; in is only the read-only view used by
        // trimAndSaturate.
        const float* const in[2] = { left + first, right + first };
        float* const out[2] = { left + first, right + first };

        trimAndSaturate (b, in, chunk, run);
        detect (b, chunk, run);
        computeTargets (b, chunk);
        smooth (b, chunk, run);
        render (b, chunk, out, run);
    }

    detectorLowpassL = run.detectorLowpass[0];
    detectorLowpassR = run.detectorLowpass[1];
    gainReductionDbL = run.gainReductionDb[0];
    gainReductionDbR = run.gainReductionDb[1];
    programEnvelopeL = run.programEnvelope[0];
    programEnvelopeR = run.programEnvelope[1];

    // Each meter moves once per call, whatever the block length, so meter speed depends on the
    // host's block size.
    grMeterDb = 0.18f * (run.gainReductionSum / static_cast<float> (numSamples)) + 0.82f * grMeterDb;
    inMeterDb = 0.22f * 20.0f * std::log10 (std::max (levelFloor, run.inPeak)) + 0.78f * inMeterDb;
    outMeterDb = 0.22f * 20.0f * std::log10 (std::max (levelFloor, run.outPeak)) + 0.78f * outMeterDb;
}

// A non-finite sample from the host would otherwise leave NaN in the filter and gain
// states for good; finite input never trips this.
void PreviousLevelerEngine::recoverFromNonFiniteState()
{
    // Each fallback is the value reset gives the same state.
    detectorLowpassL = replaceIfNotFinite (detectorLowpassL, 0.0f);
    detectorLowpassR = replaceIfNotFinite (detectorLowpassR, 0.0f);
    gainReductionDbL = replaceIfNotFinite (gainReductionDbL, 0.0f);
    gainReductionDbR = replaceIfNotFinite (gainReductionDbR, 0.0f);
    programEnvelopeL = replaceIfNotFinite (programEnvelopeL, 0.0f);
    programEnvelopeR = replaceIfNotFinite (programEnvelopeR, 0.0f);
    grMeterDb = replaceIfNotFinite (grMeterDb, 0.0f);
    inMeterDb = replaceIfNotFinite (inMeterDb, meterFloorDb);
    outMeterDb = replaceIfNotFinite (outMeterDb, meterFloorDb);
}
