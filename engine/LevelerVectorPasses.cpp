// Highway compiles this file once for each instruction set (foreach_target.h includes it again
// per target); the part under HWY_ONCE, compiled once, dispatches to the chosen one.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "LevelerVectorPasses.cpp"
#include <hwy/foreach_target.h>  // must come before highway.h

#include <hwy/highway.h>

#include "LevelerVectorMaths-inl.h"
#include "LevelerVectorPasses.h"

#include <algorithm>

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

float trimAndSaturate (const BlockValues& b, Chunk& chunk)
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
            const auto x = hn::Mul (inputGain, hn::Load (d, chunk.trimmed[c] + i));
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
            const auto toward = hn::Sub (target, envelope);
            const auto next = hn::IfThenElse (hn::Gt (target, envelope), hn::Add (envelope, hn::Mul (toward, rise)),
                                              hn::Add (envelope, hn::Mul (toward, fall)));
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

    std::size_t together = chunkSize;
    for (const Chunk* chunk : { lowpassChunk, envelopeChunk, smoothingChunk })
        if (chunk != nullptr)
            together = std::min (together, chunk->size);

    for (std::size_t i = 0; i < together; ++i)
    {
        if (lowpassChunk != nullptr)
            followLowpass (i);
        if (envelopeChunk != nullptr)
            followEnvelope (i);
        if (smoothingChunk != nullptr)
            followGainReduction (i);
    }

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

float render (const BlockValues& b, Chunk& chunk)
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
            hn::Store (y, d, chunk.output[c] + i);
            peak = larger (peak, hn::IfThenElseZero (hn::FirstN (d, chunk.size - i), hn::Abs (y)));
        }

    return hn::GetLane (hn::MaxOfLanes (d, peak));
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
HWY_EXPORT (trimAndSaturate);
HWY_EXPORT (computeTargets);
HWY_EXPORT (computeReleaseCoefficients);
HWY_EXPORT (followRecurrences);
HWY_EXPORT (render);
HWY_EXPORT (instructionSet);

float trimAndSaturate (const BlockValues& b, Chunk& chunk)
{
    return HWY_DYNAMIC_DISPATCH (trimAndSaturate) (b, chunk);
}

void computeTargets (const BlockValues& b, Chunk& chunk)
{
    HWY_DYNAMIC_DISPATCH (computeTargets) (b, chunk);
}

void computeReleaseCoefficients (const BlockValues& b, Chunk& chunk)
{
    HWY_DYNAMIC_DISPATCH (computeReleaseCoefficients) (b, chunk);
}

void followRecurrences (const BlockValues& b, Chunk* lowpassChunk, Chunk* envelopeChunk, Chunk* smoothingChunk,
                        RunningValues& run)
{
    HWY_DYNAMIC_DISPATCH (followRecurrences) (b, lowpassChunk, envelopeChunk, smoothingChunk, run);
}

float render (const BlockValues& b, Chunk& chunk)
{
    return HWY_DYNAMIC_DISPATCH (render) (b, chunk);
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
