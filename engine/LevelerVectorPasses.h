#pragma once

#include "LevelerChunk.h"

#include <cstdint>

// The engine's per-sample work that does not depend on earlier samples, as vector passes over a
// chunk of both channels. Highway compiles them for every instruction set it knows, from plain
// scalar code to AVX-512; each call runs the widest set the CPU has (see chooseInstructionSet).
namespace leveler
{
// Input trim and saturator: `trimmed` holds the host's samples on entry and the trimmed ones on
// return. Returns the chunk's input peak.
float trimAndSaturate (const BlockValues& b, Chunk& chunk);

// Detector high-pass output, stereo link, level in dB and the soft-knee gain computer: fills
// `targetDb`, and from it `envelopeTarget` and `attackPull`, from `saturated` and `detectorLowpass`.
void computeTargets (const BlockValues& b, Chunk& chunk);

// The program-dependent release coefficient of every sample, from `programEnvelope`, and
// `releasePull` from it and `targetDb`.
void computeReleaseCoefficients (const BlockValues& b, Chunk& chunk);

// The serial part, for three chunks at once (any of them may be null): the detector low-pass of
// one (`detectorLowpass` from `saturated`), the program envelope of the one before it
// (`programEnvelope` from `envelopeTarget`), and the attack or release smoothing and the
// gain-reduction sum of the one before that (`gainReductionDb`). The three recurrences do not
// depend on one another, so the processor follows them side by side; everything that does not
// depend on the previous sample has been worked out by the vector passes.
void followRecurrences (const BlockValues& b, Chunk* lowpassChunk, Chunk* envelopeChunk, Chunk* smoothingChunk,
                        RunningValues& run);

// Gain, make-up gain, dry/wet mix, output trim and soft clip into `output`. Returns the chunk's
// output peak.
float render (const BlockValues& b, Chunk& chunk);

// Picks the widest instruction set that the CPU has (or, in tests, that Highway is told it has)
// for the passes above. The engine calls it from prepare, so the audio thread never does.
void chooseInstructionSet();

// Every instruction set the passes are compiled for, as Highway's target bits, and the name of
// the one that the passes run on now.
std::int64_t compiledInstructionSets();
const char* activeInstructionSetName();
} // namespace leveler
