/*
 * Records every maths-library call the leveler engine makes on the burst signal for one
 * configuration, with its arguments, and replays one block of those calls at a time so that they
 * can be timed without the rest of the engine. recordMathsCalls first primes the engine with a
 * whole pass. It then steps the engine one sample at a time, reading its detector, gain-reduction
 * and envelope states after each sample to rebuild the per-sample arguments. replayMathsCalls
 * indexes the recorded vectors by block, so the block it is given must lie within what was
 * recorded.
 */
#include "MathsFloor.h"

#include "LevelerEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using namespace benchsignal;

MathsCalls recordMathsCalls (const Configuration& configuration)
{
    // Every constant below is derived from these parameters as the previous engine's
    // blockValuesFor derives them.
    const auto p = parametersFor (configuration);
    const auto& signal = bursts();
    LevelerEngine engine;
    engine.prepare (sampleRate);
    engine.setParameters (p);

    // One pass first: the benchmark cycles through the signal, so its states never start from rest.
    auto left = signal.left, right = signal.right;
    // The engine processes copies in place, so the untouched signal is still available for the
    // sample-by-sample replay below.
    for (std::size_t start = 0; start < left.size(); start += blockSize)
        engine.process (left.data() + start, right.data() + start, blockSize);

    const float fs = static_cast<float> (sampleRate);
    const float k = p.character * 0.01f;
    const float bias = 0.055f * k;
    const float drive = 1.0f + 3.8f * k;
    // An attack of 0 gives 0.03 s and an attack of 100 gives 0.0045 s.
    const float attackTime = 0.03f - (p.attack * 0.01f) * 0.0255f;
    const float inputGain = std::pow (10.0f, p.inputDb / 20.0f);
    const float makeupGain = std::pow (10.0f, p.gainDb / 20.0f);
    const float outputGain = std::pow (10.0f, p.outputDb / 20.0f);

    MathsCalls calls;
    // The exponents are stored rather than the gains, because the replay makes the powf call
    // itself; an input of -6 dB gives -0.3.
    calls.gainExponents = { p.inputDb / 20.0f, p.gainDb / 20.0f, p.outputDb / 20.0f };
    calls.coefficientExponents = { p.sidechainHz * -6.2831853f / fs, -1.0f / (attackTime * fs),
                                   -1.0f / (fs * 0.45f), -1.0f / (fs * 9.0f) };
    // These are the previous engine's thresholds: its Shaper is active above an amount of 0.0001
    // and its gain computer above a reduction of 0.01. Below them it skips those calls.
    calls.saturating = k > 0.0001f;
    calls.gainComputerActive = p.reduction > 0.01f;

    if (calls.saturating)
        calls.saturatorConstants = { bias, bias + drive };

    // Replays the signal one sample at a time and reads the engine's states after each sample.
    for (std::size_t i = 0; i < signal.left.size(); ++i)
    {
        // Each block starts with fresh peaks at the 0.00001 level floor, so the replayed log10f
        // sees -5 rather than zero for a silent block.
        if (i % blockSize == 0)
        {
            calls.inPeaks.push_back (0.00001f);
            calls.outPeaks.push_back (0.00001f);
        }

        float io[2] = { signal.left[i], signal.right[i] };
        const float x[2] = { inputGain * io[0], inputGain * io[1] };
        const float s[2] = { engine.saturate (x[0], k), engine.saturate (x[1], k) };
        // This is read before processing, so that a rise afterwards marks the attack branch and
        // anything else marks the release branch.
        const float gainReductionBefore[2] = { engine.gainReductionDbL, engine.gainReductionDbR };

        // This one-sample call processes io in place, so afterwards io holds the output samples
        // that feed outPeaks.
        engine.process (&io[0], &io[1], 1);

        const float lowpass[2] = { engine.detectorLowpassL, engine.detectorLowpassR };
        const float gainReduction[2] = { engine.gainReductionDbL, engine.gainReductionDbR };
        const float envelope[2] = { engine.programEnvelopeL, engine.programEnvelopeR };
        // The detector high-pass is the saturated sample minus the lowpass state that the call has
        // just updated.
        const float h[2] = { std::abs (s[0] - lowpass[0]), std::abs (s[1] - lowpass[1]) };
        const float louder = std::max (h[0], h[1]);

        for (int c = 0; c < 2; ++c)
        {
            auto& ch = calls.channels[c];
            // This is the stereo link; for example, h 0.2, louder 0.6 and link 50 give 0.4.
            const float detector = h[c] + p.link * 0.01f * (louder - h[c]);
            const float slowest = 0.12f + 9.2f * envelope[c];
            const float fastest = 0.045f + 1.15f * envelope[c];
            const float releaseTime = slowest + (fastest - slowest) * p.release * 0.01f;
            const float gain = std::pow (10.0f, -gainReduction[c] / 20.0f);
            const float mixed = ((gain * s[c]) * makeupGain - x[c]) * p.mix * 0.01f + x[c];

            ch.drivenSample.push_back (drive * x[c] + bias);
            ch.detectorLevel.push_back (std::max (0.00001f, detector));
            ch.gainExponent.push_back (-gainReduction[c] / 20.0f);
            // Gain reduction that did not rise means the release branch, and only that branch
            // calls expf for its coefficient.
            ch.releasing.push_back (gainReduction[c] > gainReductionBefore[c] ? 0 : 1);
            ch.releaseExponent.push_back (-1.0f / (releaseTime * fs));
            // The soft clip's argument is built from the gain reduction after the sample, the same
            // way render builds it.
            ch.softClipArgument.push_back (mixed * outputGain * 0.92f);

            calls.inPeaks.back() = std::max (calls.inPeaks.back(), std::abs (x[c]));
            calls.outPeaks.back() = std::max (calls.outPeaks.back(), std::abs (io[c]));
        }
    }

    return calls;
}

namespace
{
// A copy the compiler cannot see through, so that calls on block constants stay where they are.
float opaque (float value)
{
    benchmark::DoNotOptimize (value);
    return value;
}
} // namespace

void replayMathsCalls (const MathsCalls& calls, std::size_t block)
{
    // The block constants come first, once per block, before any per-sample call.
    for (const float exponent : calls.gainExponents)
        benchmark::DoNotOptimize (std::pow (10.0f, opaque (exponent)));
    for (const float exponent : calls.coefficientExponents)
        benchmark::DoNotOptimize (std::exp (opaque (exponent)));
    for (const float argument : calls.saturatorConstants)
        benchmark::DoNotOptimize (std::tanh (opaque (argument)));

    // Block 3, for example, starts at sample 3 * blockSize.
    const std::size_t start = block * blockSize;

    for (std::size_t i = start; i < start + blockSize; ++i)
    {
        for (const auto& ch : calls.channels)
        {
            // These switches are the ones the recording set, so a configuration with the saturator
            // off replays no per-sample tanhf.
            if (calls.saturating)
                benchmark::DoNotOptimize (std::tanh (ch.drivenSample[i]));

            if (calls.gainComputerActive)
                benchmark::DoNotOptimize (std::log10 (ch.detectorLevel[i]));

            benchmark::DoNotOptimize (std::pow (10.0f, ch.gainExponent[i]));

            if (ch.releasing[i] != 0)
                benchmark::DoNotOptimize (std::exp (ch.releaseExponent[i]));

            benchmark::DoNotOptimize (std::tanh (ch.softClipArgument[i]));
        }
    }

    // The level meters take one log10f of each block's input and output peak.
    benchmark::DoNotOptimize (std::log10 (calls.inPeaks[block]));
    benchmark::DoNotOptimize (std::log10 (calls.outPeaks[block]));
}
