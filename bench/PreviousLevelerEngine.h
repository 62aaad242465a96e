#pragma once

#include "LevelerParameters.h"

#include <cstddef>

// The engine as it was before it evaluated its maths functions in vector form: the same passes
// over 64-sample chunks, with the platform's scalar tanh, log10, pow and exp. The benchmark
// measures the engine against it in the same run.
struct PreviousLevelerEngine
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
    void processBypassed (const float* left, const float* right, std::size_t numSamples);
    void processLeveled (float* left, float* right, std::size_t numSamples);
    void recoverFromNonFiniteState();
};
