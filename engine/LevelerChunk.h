#pragma once

#include <cstddef>

namespace leveler
{
// The per-sample work runs in passes over chunks of this many samples: vector passes for
// everything that is pure per sample, short serial loops for the detector low-pass, the program
// envelope and the gain-reduction smoothing. A multiple of every vector width.
constexpr std::size_t chunkSize = 64;

// The "Analog Character" waveshaper for one amount: tanh of the bias and the normaliser depend
// only on the amount.
struct SaturatorShape
{
    explicit SaturatorShape (float amount);

    float operator() (float x) const;

    bool active;
    float bias, drive, blend;
    float tanhBias = 0.0f, normaliser = 1.0f;
};

// Everything that depends only on the parameters and the sample rate, worked out once per block.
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
    SaturatorShape shape;
};

// What the passes hand on to one another for one chunk of both channels (left, right). Only the
// first `size` samples are meaningful, but the vector passes work on whole vectors: the engine
// zeroes a chunk that is shorter than chunkSize, so the rest of its last vector stays harmless.
struct Chunk
{
    std::size_t size;
    alignas (64) float trimmed[2][chunkSize];  // in a short chunk, the padded host samples until trimmed
    alignas (64) float saturated[2][chunkSize];
    alignas (64) float detectorLowpass[2][chunkSize];
    alignas (64) float targetDb[2][chunkSize];
    alignas (64) float envelopeTarget[2][chunkSize];  // the target's share of a full envelope, 0 to 1
    alignas (64) float attackPull[2][chunkSize];      // (1 - attack coefficient) x target
    alignas (64) float programEnvelope[2][chunkSize];
    alignas (64) float releaseCoefficient[2][chunkSize];
    alignas (64) float releasePull[2][chunkSize];  // (1 - release coefficient) x target
    alignas (64) float gainReductionDb[2][chunkSize];
    alignas (64) float output[2][chunkSize];  // only a short chunk's output goes through here
};

// Detector, gain-reduction and envelope states of both channels (left, right), and the block's
// running peaks and gain-reduction sum.
struct RunningValues
{
    float detectorLowpass[2];
    float gainReductionDb[2];
    float programEnvelope[2];
    float inPeak = 0.0f, outPeak = 0.0f, gainReductionSum = 0.0f;
};
} // namespace leveler
