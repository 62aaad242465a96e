// Highway compiles this file once for each instruction set (foreach_target.h includes it again
// per target); the part under HWY_ONCE, compiled once, dispatches to the chosen one.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "LevelerVectorPasses.cpp"
#include <hwy/foreach_target.h>  // must come before highway.h

#include <hwy/highway.h>

#include "LevelerVectorMaths-inl.h"
#include "LevelerVectorPasses.h"

#include <algorithm>
#include <type_traits>

HWY_BEFORE_NAMESPACE();
namespace leveler
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// The larger of a and b as `a > b ? a : b`, so a NaN in b comes through as in the scalar path.
template <class V>
V larger (V a, V b)
{
    return hn::IfThenElse (hn::Gt (a, b), a, b);
}

// Input trim and saturator, from `source` (the host's samples, or a zero-padded copy of them)
// into `trimmed` and `saturated`. Returns the chunk's input peak.
float trimAndSaturate (const BlockValues& b, const float* const source[2], Chunk& chunk)
{
    const hn::ScalableTag<float> d;
    const auto& shape = b.shape;
    const auto inputGain = hn::Set (d, b.inputGain);
    const auto bias = hn::Set (d, shape.bias), drive = hn::Set (d, shape.drive), blend = hn::Set (d, shape.blend);
    const auto tanhBias = hn::Set (d, shape.tanhBias), normaliser = hn::Set (d, shape.normaliser);
    auto peak = hn::Zero (d);

    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < chunk.size; i += hn::Lanes (d))
        {
            const auto x = hn::Mul (inputGain, hn::LoadU (d, source[c] + i));
            hn::Store (x, d, chunk.trimmed[c] + i);
            peak = larger (peak, hn::Abs (x));

            if (! shape.active)
            {
                hn::Store (x, d, chunk.saturated[c] + i);
                continue;
            }

            const auto curve = hyperbolicTangent (d, hn::Add (hn::Mul (drive, x), bias));
            const auto shaped = hn::Div (hn::Sub (curve, tanhBias), normaliser);
            hn::Store (hn::Add (x, hn::Mul (hn::Sub (shaped, x), blend)), d, chunk.saturated[c] + i);
        }

    return hn::GetLane (hn::MaxOfLanes (d, peak));
}

// Detector high-pass output, stereo link, level in dB and the soft-knee gain computer: fills
// `targetDb`, and from it `envelopeTarget` and `attackPull`, from `saturated` and `detectorLowpass`.
void computeTargets (const BlockValues& b, Chunk& chunk)
{
    if (! b.gainComputerActive)
    {
        for (auto* values : { chunk.targetDb, chunk.envelopeTarget, chunk.attackPull })
            for (int c = 0; c < 2; ++c)
                std::fill_n (values[c], chunkSize, 0.0f);
        return;
    }

    const hn::ScalableTag<float> d;
    const auto zero = hn::Zero (d), one = hn::Set (d, 1.0f);
    const auto fullEnvelopeDb = hn::Set (d, 22.0f), attackStep = hn::Set (d, 1.0f - b.attackCoefficient);
    const auto link = hn::Set (d, b.linkFraction);
    const auto levelFloor = hn::Set (d, 0.00001f), twenty = hn::Set (d, 20.0f);
    const auto threshold = hn::Set (d, b.thresholdDb), slope = hn::Set (d, b.slope);
    const auto kneeHalfWidth = hn::Set (d, 3.5f), kneeWidthTwice = hn::Set (d, 14.0f);

    for (std::size_t i = 0; i < chunk.size; i += hn::Lanes (d))
    {
        const auto highpassed = [&] (int c) {
            return hn::Abs (hn::Sub (hn::Load (d, chunk.saturated[c] + i), hn::Load (d, chunk.detectorLowpass[c] + i)));
        };
        const auto hL = highpassed (0), hR = highpassed (1);
        const auto louder = larger (hL, hR);

        const auto target = [&] (auto h) {
            const auto detector = hn::Add (h, hn::Mul (link, hn::Sub (louder, h)));
            const auto over = hn::Sub (hn::Mul (twenty, log10OfLevel (d, larger (levelFloor, detector))), threshold);
            const auto intoKnee = hn::Add (over, kneeHalfWidth);
            const auto inKnee = hn::Div (hn::Mul (slope, hn::Mul (intoKnee, intoKnee)), kneeWidthTwice);
            const auto aboveKnee = larger (zero, hn::Mul (over, slope));
            const auto inOrAboveKnee = hn::IfThenElse (hn::Lt (over, kneeHalfWidth), inKnee, aboveKnee);
            return hn::IfThenZeroElse (hn::Le (over, hn::Neg (kneeHalfWidth)), inOrAboveKnee);
        };
        const auto store = [&] (auto targetDb, int c) {
            hn::Store (targetDb, d, chunk.targetDb[c] + i);
            auto envelopeTarget = hn::Div (targetDb, fullEnvelopeDb);
            envelopeTarget = hn::IfThenElse (hn::Gt (envelopeTarget, zero), envelopeTarget, zero);
            envelopeTarget = hn::IfThenElse (hn::Lt (envelopeTarget, one), envelopeTarget, one);
            hn::Store (envelopeTarget, d, chunk.envelopeTarget[c] + i);
            hn::Store (hn::Mul (attackStep, targetDb), d, chunk.attackPull[c] + i);
        };
        store (target (hL), 0);
        store (target (hR), 1);
    }
}

// The program-dependent release coefficient of every sample, from `programEnvelope`, and
// `releasePull` from it and `targetDb`.
void computeReleaseCoefficients (const BlockValues& b, Chunk& chunk)
{
    const hn::ScalableTag<float> d;
    const auto slowestAtRest = hn::Set (d, 0.12f), slowestPerEnvelope = hn::Set (d, 9.2f);
    const auto fastestAtRest = hn::Set (d, 0.045f), fastestPerEnvelope = hn::Set (d, 1.15f);
    const auto releaseFraction = hn::Set (d, b.releaseFraction), fs = hn::Set (d, b.fs);
    const auto minusOne = hn::Set (d, -1.0f), one = hn::Set (d, 1.0f);

    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < chunk.size; i += hn::Lanes (d))
        {
            const auto envelope = hn::Load (d, chunk.programEnvelope[c] + i);
            const auto slowest = hn::Add (slowestAtRest, hn::Mul (slowestPerEnvelope, envelope));
            const auto fastest = hn::Add (fastestAtRest, hn::Mul (fastestPerEnvelope, envelope));
            const auto releaseTime = hn::Add (slowest, hn::Mul (hn::Sub (fastest, slowest), releaseFraction));
            const auto coefficient = exponential (d, hn::Div (minusOne, hn::Mul (releaseTime, fs)));
            hn::Store (coefficient, d, chunk.releaseCoefficient[c] + i);
            hn::Store (hn::Mul (hn::Sub (one, coefficient), hn::Load (d, chunk.targetDb[c] + i)), d,
                       chunk.releasePull[c] + i);
        }
}

// The serial part, for three chunks at once (any of them may be null): the detector low-pass of
// one (`detectorLowpass` from `saturated`), the program envelope of the one before it
// (`programEnvelope` from `envelopeTarget`), and the attack or release smoothing and the
// gain-reduction sum of the one before that (`gainReductionDb`). The three recurrences do not
// depend on one another, so the processor follows them side by side; everything that does not
// depend on the previous sample has been worked out by the vector passes.
void followRecurrences (const BlockValues& b, Chunk* lowpassChunk, Chunk* envelopeChunk, Chunk* smoothingChunk,
                        RunningValues& run)
{
    // One lane: plain single-precision arithmetic, with selects instead of branches that the
    // processor would mispredict whenever the signal turns between rising and falling.
    const hn::CappedTag<float, 1> d;
    const auto half = hn::Set (d, 0.5f);
    const auto lowpassStep = hn::Set (d, 1.0f - b.highpassCoefficient);
    const auto rise = hn::Set (d, 1.0f - b.envelopeRiseCoefficient);
    const auto fall = hn::Set (d, 1.0f - b.envelopeFallCoefficient);
    const auto attack = hn::Set (d, b.attackCoefficient);

    auto lowpassL = hn::Set (d, run.detectorLowpass[0]), lowpassR = hn::Set (d, run.detectorLowpass[1]);
    auto envelopeL = hn::Set (d, run.programEnvelope[0]), envelopeR = hn::Set (d, run.programEnvelope[1]);
    auto gainReductionL = hn::Set (d, run.gainReductionDb[0]), gainReductionR = hn::Set (d, run.gainReductionDb[1]);
    auto sum = hn::Set (d, run.gainReductionSum);

    const auto followLowpass = [&] (std::size_t i) {
        const auto follow = [&] (auto lowpass, int c) {
            const auto saturated = hn::LoadU (d, lowpassChunk->saturated[c] + i);
            const auto next = hn::Add (lowpass, hn::Mul (lowpassStep, hn::Sub (saturated, lowpass)));
            hn::StoreU (next, d, lowpassChunk->detectorLowpass[c] + i);
            return next;
        };
        lowpassL = follow (lowpassL, 0);
        lowpassR = follow (lowpassR, 1);
    };

    const auto followEnvelope = [&] (std::size_t i) {
        const auto follow = [&] (auto envelope, int c) {
            const auto target = hn::LoadU (d, envelopeChunk->envelopeTarget[c] + i);
            const auto coefficient = hn::IfThenElse (hn::Gt (target, envelope), rise, fall);
            const auto next = hn::Add (envelope, hn::Mul (hn::Sub (target, envelope), coefficient));
            hn::StoreU (next, d, envelopeChunk->programEnvelope[c] + i);
            return next;
        };
        envelopeL = follow (envelopeL, 0);
        envelopeR = follow (envelopeR, 1);
    };

    const auto followGainReduction = [&] (std::size_t i) {
        const auto follow = [&] (auto gainReduction, int c) {
            const auto target = hn::LoadU (d, smoothingChunk->targetDb[c] + i);
            const auto release = hn::LoadU (d, smoothingChunk->releaseCoefficient[c] + i);
            const auto attacked = hn::Add (hn::Mul (gainReduction, attack), hn::LoadU (d, smoothingChunk->attackPull[c] + i));
            const auto released = hn::Add (hn::LoadU (d, smoothingChunk->releasePull[c] + i), hn::Mul (release, gainReduction));
            const auto next = hn::IfThenElse (hn::Gt (target, gainReduction), attacked, released);
            hn::StoreU (next, d, smoothingChunk->gainReductionDb[c] + i);
            return next;
        };
        gainReductionL = follow (gainReductionL, 0);
        gainReductionR = follow (gainReductionR, 1);
        sum = hn::Add (sum, hn::Mul (hn::Add (gainReductionL, gainReductionR), half));
    };

    // Side by side as far as at least two of the chunks go; a recurrence alone, and the rest of a
    // longer chunk, in a loop of its own. With all three chunks there, the loop tests none of them.
    std::size_t together = chunkSize;
    int present = 0;
    for (const Chunk* chunk : { lowpassChunk, envelopeChunk, smoothingChunk })
        if (chunk != nullptr)
        {
            together = std::min (together, chunk->size);
            ++present;
        }

    const auto followSideBySide = [&] (auto allPresent) {
        for (std::size_t i = 0; i < together; ++i)
        {
            if (allPresent || lowpassChunk != nullptr)
                followLowpass (i);
            if (allPresent || envelopeChunk != nullptr)
                followEnvelope (i);
            if (allPresent || smoothingChunk != nullptr)
                followGainReduction (i);
        }
    };

    if (present == 3)
        followSideBySide (std::true_type {});
    else if (present == 2)
        followSideBySide (std::false_type {});
    else
        together = 0;

    for (std::size_t i = together; lowpassChunk != nullptr && i < lowpassChunk->size; ++i)
        followLowpass (i);
    for (std::size_t i = together; envelopeChunk != nullptr && i < envelopeChunk->size; ++i)
        followEnvelope (i);
    for (std::size_t i = together; smoothingChunk != nullptr && i < smoothingChunk->size; ++i)
        followGainReduction (i);

    run.detectorLowpass[0] = hn::GetLane (lowpassL);
    run.detectorLowpass[1] = hn::GetLane (lowpassR);
    run.programEnvelope[0] = hn::GetLane (envelopeL);
    run.programEnvelope[1] = hn::GetLane (envelopeR);
    run.gainReductionDb[0] = hn::GetLane (gainReductionL);
    run.gainReductionDb[1] = hn::GetLane (gainReductionR);
    run.gainReductionSum = hn::GetLane (sum);
}

// Gain, make-up gain, dry/wet mix, output trim and soft clip, into `destination`. Returns the
// chunk's output peak.
float render (const BlockValues& b, Chunk& chunk, float* const destination[2])
{
    const hn::ScalableTag<float> d;
    const auto makeupGain = hn::Set (d, b.makeupGain), wetFraction = hn::Set (d, b.wetFraction);
    const auto outputGain = hn::Set (d, b.outputGain), softClipDrive = hn::Set (d, 0.92f);
    const auto twenty = hn::Set (d, 20.0f);
    auto peak = hn::Zero (d);

    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < chunk.size; i += hn::Lanes (d))
        {
            const auto gain = powerOfTen (d, hn::Div (hn::Neg (hn::Load (d, chunk.gainReductionDb[c] + i)), twenty));
            const auto x = hn::Load (d, chunk.trimmed[c] + i);
            const auto wet = hn::Sub (hn::Mul (hn::Mul (gain, hn::Load (d, chunk.saturated[c] + i)), makeupGain), x);
            const auto mixed = hn::Add (hn::Mul (wet, wetFraction), x);
            const auto softClipInput = hn::Mul (hn::Mul (mixed, outputGain), softClipDrive);
            const auto y = hn::Div (hyperbolicTangent (d, softClipInput), softClipDrive);
            hn::StoreU (y, d, destination[c] + i);
            peak = larger (peak, hn::IfThenElseZero (hn::FirstN (d, chunk.size - i), hn::Abs (y)));
        }

    return hn::GetLane (hn::MaxOfLanes (d, peak));
}

void levelChunks (const BlockValues& b, float* const channels[2], std::size_t numSamples, RunningValues& run)
{
    // The chunks go through a three-stage pipeline, so that each serial loop follows three
    // independent recurrences at once. At each step the entering chunk is trimmed, saturated and
    // low-passed and gets its targets; the middle one, whose targets are known, gets its program
    // envelope and release coefficients; the leaving one, whose coefficients are known, gets its
    // gain reduction and is rendered. A chunk of whole vectors is read from and written to the
    // host's buffers directly; one that ends inside a vector goes through a zero-padded copy, and
    // the serial loops' results are zero in the rest of its last vector, so every lane the
    // vector passes compute holds a harmless value.
    const hn::ScalableTag<float> d;
    const auto endsInsideAVector = [&] (std::size_t size) { return size % hn::Lanes (d) != 0; };
    Chunk chunks[3];
    const std::size_t numChunks = (numSamples + chunkSize - 1) / chunkSize;
    const auto chunkAt = [&] (std::size_t index) { return index < numChunks ? &chunks[index % 3] : nullptr; };

    for (std::size_t step = 0; step < numChunks + 2; ++step)
    {
        Chunk* const entering = chunkAt (step);
        Chunk* const middle = step >= 1 ? chunkAt (step - 1) : nullptr;
        Chunk* const leaving = step >= 2 ? chunkAt (step - 2) : nullptr;

        if (entering != nullptr)
        {
            const std::size_t first = step * chunkSize;
            const std::size_t size = std::min (chunkSize, numSamples - first);
            const float* source[2] = { channels[0] + first, channels[1] + first };

            if (endsInsideAVector (size))
            {
                const std::size_t vectorEnd = (size / hn::Lanes (d) + 1) * hn::Lanes (d);

                for (int c = 0; c < 2; ++c)
                {
                    std::fill (std::copy_n (source[c], size, entering->trimmed[c]), entering->trimmed[c] + vectorEnd, 0.0f);
                    source[c] = entering->trimmed[c];

                    for (auto* serialResults : { entering->detectorLowpass, entering->programEnvelope, entering->gainReductionDb })
                        std::fill (serialResults[c] + size, serialResults[c] + vectorEnd, 0.0f);
                }
            }

            entering->size = size;
            run.inPeak = std::max (run.inPeak, trimAndSaturate (b, source, *entering));
        }

        followRecurrences (b, entering, middle, leaving, run);

        if (entering != nullptr)
            computeTargets (b, *entering);

        if (middle != nullptr)
            computeReleaseCoefficients (b, *middle);

        if (leaving != nullptr)
        {
            const std::size_t first = (step - 2) * chunkSize;
            float* const destination[2] = { channels[0] + first, channels[1] + first };

            if (! endsInsideAVector (leaving->size))
            {
                run.outPeak = std::max (run.outPeak, render (b, *leaving, destination));
            }
            else
            {
                float* const padded[2] = { leaving->output[0], leaving->output[1] };
                run.outPeak = std::max (run.outPeak, render (b, *leaving, padded));

                for (int c = 0; c < 2; ++c)
                    std::copy_n (padded[c], leaving->size, destination[c]);
            }
        }
    }
}

std::int64_t instructionSet()
{
    return HWY_TARGET;
}
} // namespace HWY_NAMESPACE
} // namespace leveler
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace leveler
{
HWY_EXPORT (levelChunks);
HWY_EXPORT (instructionSet);

void levelChunks (const BlockValues& b, float* const channels[2], std::size_t numSamples, RunningValues& run)
{
    HWY_DYNAMIC_DISPATCH (levelChunks) (b, channels, numSamples, run);
}

void chooseInstructionSet()
{
    hwy::GetChosenTarget().Update (hwy::SupportedTargets());
}

std::int64_t compiledInstructionSets()
{
    return HWY_TARGETS;
}

const char* activeInstructionSetName()
{
    return hwy::TargetName (HWY_DYNAMIC_DISPATCH (instructionSet)());
}
} // namespace leveler
#endif
