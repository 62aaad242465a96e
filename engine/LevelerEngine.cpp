#include "LevelerEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float levelFloor = 0.00001f;  // -100 dB
constexpr float meterFloorDb = -100.0f;
constexpr float kneeHalfWidthDb = 3.5f;

float clampToRange (float value, float low, float high)
{
    value = value > low ? value : low;
    return value < high ? value : high;
}

float decibels (float level)
{
    return 20.0f * std::log10 (std::max (levelFloor, level));
}

float gainFromDecibels (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

float replaceIfNotFinite (float value, float fallback)
{
    return std::isfinite (value) ? value : fallback;
}

// Detector and gain state of one channel, named for the per-sample loop.
struct ChannelState
{
    float& detectorLowpass;
    float& gainReductionDb;
    float& programEnvelope;
};

struct BlockValues
{
    float inputGain, makeupGain, outputGain;
    float fs;
    float highpassCoefficient;
    float attackCoefficient;
    float envelopeRiseCoefficient, envelopeFallCoefficient;
    float wetFraction, linkFraction, saturationAmount, releaseFraction;
    float thresholdDb, slope;
    bool gainComputerActive;
};

float targetGainReductionDb (const BlockValues& b, float detectorLevel)
{
    if (! b.gainComputerActive)
        return 0.0f;

    const float over = decibels (detectorLevel) - b.thresholdDb;

    if (over <= -kneeHalfWidthDb)
        return 0.0f;

    if (over < kneeHalfWidthDb)
    {
        const float intoKnee = over + kneeHalfWidthDb;
        return b.slope * (intoKnee * intoKnee) / 14.0f;
    }

    return std::max (0.0f, over * b.slope);
}

// Program envelope, then attack or program-dependent release of the gain reduction;
// returns the gain to apply.
float smoothGainReduction (const BlockValues& b, ChannelState& ch, float target)
{
    const float envelopeTarget = clampToRange (target / 22.0f, 0.0f, 1.0f);
    const float envelopeCoefficient = envelopeTarget > ch.programEnvelope ? 1.0f - b.envelopeRiseCoefficient
                                                                          : 1.0f - b.envelopeFallCoefficient;
    ch.programEnvelope = ch.programEnvelope + (envelopeTarget - ch.programEnvelope) * envelopeCoefficient;

    float& gr = ch.gainReductionDb;

    if (target > gr)
    {
        gr = gr * b.attackCoefficient + (1.0f - b.attackCoefficient) * target;
    }
    else
    {
        const float slowest = 0.12f + 9.2f * ch.programEnvelope;
        const float fastest = 0.045f + 1.15f * ch.programEnvelope;
        const float releaseTime = slowest + (fastest - slowest) * b.releaseFraction;
        const float releaseCoefficient = std::exp (-1.0f / (releaseTime * b.fs));
        gr = (1.0f - releaseCoefficient) * target + releaseCoefficient * gr;
    }

    return gainFromDecibels (-gr);
}

float renderOutput (const BlockValues& b, float trimmed, float saturated, float gain)
{
    const float mixed = ((gain * saturated) * b.makeupGain - trimmed) * b.wetFraction + trimmed;
    return std::tanh (mixed * b.outputGain * 0.92f) / 0.92f;
}
} // namespace

void LevelerEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 8000.0 ? newSampleRate : 8000.0;
    reset();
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
    if (amount <= 0.0001f)
        return x;

    const float bias = 0.055f * amount;
    const float drive = 1.0f + 3.8f * amount;
    const float tanhBias = std::tanh (bias);
    const float shaped = (std::tanh (drive * x + bias) - tanhBias)
                         / std::max (std::tanh (bias + drive) - tanhBias, 0.01f);
    return x + (shaped - x) * (0.18f + 0.52f * amount);
}

void LevelerEngine::process (float* left, float* right, std::size_t numSamples)
{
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

    inMeterDb = outMeterDb = decibels (peak);
    grMeterDb = grMeterDb * 0.9f;
}

void LevelerEngine::processLeveled (float* left, float* right, std::size_t numSamples)
{
    const float fs = static_cast<float> (sampleRate);
    const float attackTime = 0.03f - (params.attack * 0.01f) * 0.0255f;
    const float ratio = params.limitMode ? 12.0f : 3.15f;

    const BlockValues b {
        gainFromDecibels (params.inputDb),
        gainFromDecibels (params.gainDb),
        gainFromDecibels (params.outputDb),
        fs,
        std::exp (params.sidechainHz * -6.2831853f / fs),
        std::exp (-1.0f / (attackTime * fs)),
        std::exp (-1.0f / (fs * 0.45f)),
        std::exp (-1.0f / (fs * 9.0f)),
        params.mix * 0.01f,
        params.link * 0.01f,
        params.character * 0.01f,
        params.release * 0.01f,
        -1.5f - 0.485f * params.reduction,
        1.0f - 1.0f / ratio,
        params.reduction > 0.01f,
    };

    ChannelState channelL { detectorLowpassL, gainReductionDbL, programEnvelopeL };
    ChannelState channelR { detectorLowpassR, gainReductionDbR, programEnvelopeR };

    float inPeak = 0.0f;
    float outPeak = 0.0f;
    float gainReductionSum = 0.0f;

    for (std::size_t i = 0; i < numSamples; ++i)
    {
        const float xL = b.inputGain * left[i];
        const float xR = b.inputGain * right[i];

        const float sL = saturate (xL, b.saturationAmount);
        const float sR = saturate (xR, b.saturationAmount);

        inPeak = std::max ({ inPeak, std::abs (xL), std::abs (xR) });

        detectorLowpassL = detectorLowpassL + (1.0f - b.highpassCoefficient) * (sL - detectorLowpassL);
        detectorLowpassR = detectorLowpassR + (1.0f - b.highpassCoefficient) * (sR - detectorLowpassR);
        const float hL = std::abs (sL - detectorLowpassL);
        const float hR = std::abs (sR - detectorLowpassR);

        const float louder = std::max (hL, hR);
        const float detL = hL + b.linkFraction * (louder - hL);
        const float detR = hR + b.linkFraction * (louder - hR);

        const float gainL = smoothGainReduction (b, channelL, targetGainReductionDb (b, detL));
        const float yL = renderOutput (b, xL, sL, gainL);
        left[i] = yL;

        const float gainR = smoothGainReduction (b, channelR, targetGainReductionDb (b, detR));
        const float yR = renderOutput (b, xR, sR, gainR);
        right[i] = yR;

        gainReductionSum = gainReductionSum + (gainReductionDbL + gainReductionDbR) * 0.5f;
        outPeak = std::max ({ outPeak, std::abs (yL), std::abs (yR) });
    }

    grMeterDb = 0.18f * (gainReductionSum / static_cast<float> (numSamples)) + 0.82f * grMeterDb;
    inMeterDb = 0.22f * 20.0f * std::log10 (std::max (levelFloor, inPeak)) + 0.78f * inMeterDb;
    outMeterDb = 0.22f * 20.0f * std::log10 (std::max (levelFloor, outPeak)) + 0.78f * outMeterDb;
}

// A non-finite sample from the host would otherwise leave NaN in the filter and gain
// states for good; finite input never trips this.
void LevelerEngine::recoverFromNonFiniteState()
{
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
