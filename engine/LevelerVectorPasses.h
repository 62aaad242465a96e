#pragma once

#include "LevelerChunk.h"

#include <cstdint>

// The engine's per-sample work over one block, in passes over chunks of both channels: vector
// passes for everything that is pure per sample, one serial loop for the recurrences. Highway
// compiles it for every instruction set it knows, from plain scalar code to AVX-512; each call
// runs the widest set the CPU has (see chooseInstructionSet).
namespace leveler
{
// Levels numSamples samples of both channels (left, right) in place, carrying the detector,
// envelope and gain-reduction states and the block's peaks and gain-reduction sum in `run`.
void levelChunks (const BlockValues& b, float* const channels[2], std::size_t numSamples, RunningValues& run);

// Picks the widest instruction set that the CPU has (or, in tests, that Highway is told it has)
// for the passes above. The engine calls it from prepare, so the audio thread never does.
void chooseInstructionSet();

// Every instruction set the passes are compiled for, as Highway's target bits, and the name of
// the one that the passes run on now.
std::int64_t compiledInstructionSets();
const char* activeInstructionSetName();
} // namespace leveler
