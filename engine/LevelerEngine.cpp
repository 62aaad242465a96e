/*
 * Runs the leveler on one stereo block. process either only meters a bypassed block or hands the
 * samples to the chunked vector passes in levelChunks, with the channel states packed into
 * RunningValues; afterwards it unpacks the states and eases the meters toward the block's results.
 * The per-block constants are kept in blockValues and worked out again only when the sample rate
 * or a parameter other than bypass changes bit for bit. setParameters clamps each control before
 * it is stored, and prepare also picks the instruction set for the vector passes.
 */
#include "LevelerEngine.h"

#include "LevelerChunk.h"
#include "LevelerVectorPasses.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using leveler::BlockValues;
using leveler::RunningValues;

namespace
{
constexpr float levelFloor = 0.00001f;  // -100 dB
constexpr float meterFloorDb = -100.0f;

float clampToRange (float value, float low, float high)
{
    // A NaN value fails the first comparison and comes out as low.
    value = value > low ? value : low;
    return value < high ? value : high;
}

float decibels (float level)
{
    // Flooring at levelFloor keeps log10 away from 0, so silence reads -100 dB, the same as
    // meterFloorDb.
    return 20.0f * std::log10 (std::max (levelFloor, level));
}

float gainFromDecibels (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

// Equal bit for bit, so that a changed sign of zero counts as a change and a NaN as no change.
template <typename Value>
bool sameBits (Value a, Value b)
{
    return std::memcmp (&a, &b, sizeof (Value)) == 0;
}

// Whether two parameter blocks give the same block values: every field but the bypass switch.
bool sameBlockValueSources (const LevelerParameters& a, const LevelerParameters& b)
{
    return sameBits (a.inputDb, b.inputDb) && sameBits (a.reduction, b.reduction) && sameBits (a.gainDb, b.gainDb)
        && sameBits (a.outputDb, b.outputDb) && sameBits (a.mix, b.mix) && sameBits (a.sidechainHz, b.sidechainHz)
        && sameBits (a.link, b.link) && sameBits (a.character, b.character) && sameBits (a.attack, b.attack)
        && sameBits (a.release, b.release) && a.limitMode == b.limitMode;
}

float replaceIfNotFinite (float value, float fallback)
{
    return std::isfinite (value) ? value : fallback;
}

BlockValues blockValuesFor (const LevelerParameters& p, double sampleRate)
{
    const float fs = static_cast<float> (sampleRate);
    // Attack 0 % gives 30 ms and 100 % gives 30 - 25.5 = 4.5 ms.
    const float attackTime = 0.03f - (p.attack * 0.01f) * 0.0255f;
    // The slope is the share of each dB over threshold that is taken off: about 0.917 at ratio 12
    // and 0.683 at ratio 3.15.
    const float ratio = p.limitMode ? 12.0f : 3.15f;

    // The brace order must follow BlockValues' fields. At 44.1 kHz, 80 Hz gives a high-pass
    // coefficient of exp(-2π 80 / 44100) ≈ 0.9887. The threshold runs from -1.5 dB at 0 %
    // reduction to -50 dB at 100 %.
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
        leveler::SaturatorShape (p.character * 0.01f),
    };
}
} // namespace

namespace leveler
{
// Amount 0.35 gives bias 0.01925, drive 2.33 and blend 0.362; at amounts up to 0.0001 the shape
// passes samples through.
SaturatorShape::SaturatorShape (float amount)
    : active (amount > 0.0001f),
      bias (0.055f * amount),
      drive (1.0f + 3.8f * amount),
      blend (0.18f + 0.52f * amount)
{
    if (active)
    {
        tanhBias = std::tanh (bias);
        // Subtracting tanh(bias) maps 0 to 0, and dividing by the normaliser maps 1 to 1; the 0.01
        // floor keeps the divisor away from zero.
        normaliser = std::max (std::tanh (bias + drive) - tanhBias, 0.01f);
    }
}

float SaturatorShape::operator() (float x) const
{
    if (! active)
        return x;

    const float shaped = (std::tanh (drive * x + bias) - tanhBias) / normaliser;
    return x + (shaped - x) * blend;
}
} // namespace leveler

void LevelerEngine::prepare (double newSampleRate)
{
    // Rates below 8 kHz, and NaN, become 8 kHz.
    sampleRate = newSampleRate > 8000.0 ? newSampleRate : 8000.0;
    reset();
    leveler::chooseInstructionSet();
}

void LevelerEngine::reset()
{
    detectorLowpassL = detectorLowpassR = 0.0f;
    gainReductionDbL = gainReductionDbR = 0.0f;
    programEnvelopeL = programEnvelopeR = 0.0f;
    grMeterDb = 0.0f;
    inMeterDb = meterFloorDb;
    outMeterDb = meterFloorDb;
}

void LevelerEngine::setParameters (const LevelerParameters& newParams)
{
    // Bypass and limit mode are copied as they come. Each control is held to its field's range,
    // and a NaN control becomes its range's low end.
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

float LevelerEngine::saturate (float x, float amount) const
{
    // A fresh shape, with its tanh calls, is built on every call; the block path reuses the shape
    // kept in BlockValues.
    return leveler::SaturatorShape (amount) (x);
}

void LevelerEngine::process (float* left, float* right, std::size_t numSamples)
{
    // A missing channel or an empty block changes neither the states nor the meters.
    if (left == nullptr || right == nullptr || numSamples == 0)
        return;

    if (params.bypass)
        processBypassed (left, right, numSamples);
    else
        processLeveled (left, right, numSamples);

    recoverFromNonFiniteState();
}

void LevelerEngine::processBypassed (const float* left, const float* right, std::size_t numSamples)
{
    float peak = 0.0f;

    for (std::size_t i = 0; i < numSamples; ++i)
        peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });

    // The samples are left untouched, and both level meters jump straight to the block's peak
    // without smoothing.
    inMeterDb = outMeterDb = decibels (peak);
    // From 6 dB, the gain-reduction meter is at about 2.1 dB after ten bypassed blocks.
    grMeterDb = grMeterDb * 0.9f;
}

const BlockValues& LevelerEngine::currentBlockValues()
{
    // The first block, a new sample rate, or any changed control or limit mode works the values
    // out again; toggling bypass alone does not.
    if (! blockValues.has_value() || ! sameBits (blockValuesSampleRate, sampleRate)
        || ! sameBlockValueSources (blockValuesParameters, params))
    {
        blockValues = blockValuesFor (params, sampleRate);
        blockValuesParameters = params;
        blockValuesSampleRate = sampleRate;
    }

    return *blockValues;
}

void LevelerEngine::processLeveled (float* left, float* right, std::size_t numSamples)
{
    const BlockValues& b = currentBlockValues();
    // The peaks and the gain-reduction sum start at 0 for each block.
    RunningValues run { { detectorLowpassL, detectorLowpassR },
                        { gainReductionDbL, gainReductionDbR },
                        { programEnvelopeL, programEnvelopeR } };

    float* const channels[2] = { left, right };
    leveler::levelChunks (b, channels, numSamples, run);

    detectorLowpassL = run.detectorLowpass[0];
    detectorLowpassR = run.detectorLowpass[1];
    gainReductionDbL = run.gainReductionDb[0];
    gainReductionDbR = run.gainReductionDb[1];
    programEnvelopeL = run.programEnvelope[0];
    programEnvelopeR = run.programEnvelope[1];

    // Each meter moves part of the way per block: gain reduction goes 18 % toward the block's
    // mean, and the level meters go 22 % toward the block's peak in dB. A steady -6 dB peak takes
    // the meter from -100 dB to about -79 dB in one block.
    grMeterDb = 0.18f * (run.gainReductionSum / static_cast<float> (numSamples)) + 0.82f * grMeterDb;
    inMeterDb = 0.22f * 20.0f * std::log10 (std::max (levelFloor, run.inPeak)) + 0.78f * inMeterDb;
    outMeterDb = 0.22f * 20.0f * std::log10 (std::max (levelFloor, run.outPeak)) + 0.78f * outMeterDb;
}

// A non-finite sample from the host would otherwise leave NaN in the filter and gain
// states for good; finite input never trips this.
void LevelerEngine::recoverFromNonFiniteState()
{
    // A state that is still finite keeps its value; only a non-finite one returns to its rest
    // value.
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
