#pragma once

#include "LevelerChunk.h"
#include "LevelerParameters.h"

#include <cstddef>
#include <optional>

// The whole signal path of one stereo pair: input trim, "Analog Character" saturator,
// side-chain high-pass detector with stereo link, soft-knee gain computer, attack and
// program-dependent release, make-up gain, dry/wet mix, output trim and a fixed soft clip.
// Plain data with no allocation and no locks; one thread at a time.
struct LevelerEngine
{
    double sampleRate = 44100.0;
    LevelerParameters params;

    float detectorLowpassL = 0.0f;
    float detectorLowpassR = 0.0f;
    float gainReductionDbL = 0.0f;
    float gainReductionDbR = 0.0f;
    float programEnvelopeL = 0.0f;
    float programEnvelopeR = 0.0f;

    float grMeterDb = 0.0f;
    float inMeterDb = -100.0f;
    float outMeterDb = -100.0f;

    void prepare (double newSampleRate);
    void reset();
    void setParameters (const LevelerParameters& newParams);
    void process (float* left, float* right, std::size_t numSamples);

    float saturate (float x, float amount) const;

private:
    // The block values and the parameters and sample rate they were worked out from: a block
    // works them out again only when one of those has changed since.
    std::optional<leveler::BlockValues> blockValues;
    LevelerParameters blockValuesParameters;
    double blockValuesSampleRate = 0.0;

    const leveler::BlockValues& currentBlockValues();
    void processBypassed (const float* left, const float* right, std::size_t numSamples);
    void processLeveled (float* left, float* right, std::size_t numSamples);
    void recoverFromNonFiniteState();
};
