#pragma once

#include "BenchSignal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Every maths-library call that the engine makes while it levels the benchmark signal, with
// the arguments it gives them. Replaying the calls and nothing else costs what the engine can
// never go below.
struct MathsCalls
{
    // Once per block: the three gains (powf), the four coefficients (expf), the saturator's
    // tanhf of the bias and of bias + drive (while it is on), and each level meter's log10f.
    std::vector<float> gainExponents, coefficientExponents, saturatorConstants;
    std::vector<float> inPeaks, outPeaks;  // one per block

    // Once per sample and channel: tanhf of the driven sample (while the saturator is on), log10f
    // of the detector level (while the gain computer is on), powf for the gain, expf for the
    // release coefficient (only while releasing) and tanhf for the soft clip.
    bool saturating = false;
    bool gainComputerActive = false;

    struct Channel
    {
        std::vector<float> drivenSample, detectorLevel, gainExponent, releaseExponent, softClipArgument;
        std::vector<std::uint8_t> releasing;
    };
    Channel channels[2];
};

MathsCalls recordMathsCalls (const benchsignal::Configuration& configuration);

// Makes the calls of one block of benchsignal::blockSize samples, the block with this index.
void replayMathsCalls (const MathsCalls& calls, std::size_t block);
