/*
 * Holds a scalar model of the leveler that processes stereo blocks in place. Each call to process
 * derives its coefficients from the parameters once. Each sample then goes through input gain, the
 * saturator, a rectified one-pole highpass sidechain, channel linking, a soft-knee gain computer,
 * an envelope that adapts the release time, the gain, the mix and a tanh soft clip. Three smoothed
 * meters are updated once per block. The state fields are public so tests can read them alongside
 * the engine's. Parameters passed to setParameters take effect from the next call to process.
 */
#pragma once

#include "LevelerParameters.h"

#include <cstddef>
#include <math.h>

// A second, deliberately plain transcription of the leveler's per-block and per-sample
// arithmetic, written step by step and sharing no code with the engine, so that the two can be
// compared bit for bit on finite signals. Leveled path only; parameters must already be in range.
class ReferenceLeveler
{
public:
    // The sample rate is narrowed to float once, and every coefficient below uses that float.
    ReferenceLeveler (double sampleRate, const LevelerParameters& parameters)
        : fs (static_cast<float> (sampleRate)), p (parameters)
    {
    }

    void setParameters (const LevelerParameters& parameters) { p = parameters; }

    void process (float* left, float* right, std::size_t numSamples)
    {
        // Both channels are overwritten in place with the output.
        float* const channels[2] = { left, right };

        const float inputGain = powf (10.0f, p.inputDb / 20.0f);
        const float makeupGain = powf (10.0f, p.gainDb / 20.0f);
        const float outputGain = powf (10.0f, p.outputDb / 20.0f);
        // The ratio feeds slope = 1 - 1/ratio: 3.15 gives about 0.683, and the limit mode's 12
        // gives about 0.917.
        const float ratio = p.limitMode ? 12.0f : 3.15f;
        // Gives the one-pole coefficient exp(-2π fc / fs); for example, 80 Hz at 48 kHz gives
        // about 0.9896.
        const float aHp = expf (p.sidechainHz * -6.2831855f / fs);
        // Attack 0 to 100 maps the attack time from 0.03 s down to 0.0045 s.
        const float attackTime = 0.03f - (p.attack * 0.01f) * 0.0255f;
        const float aAtt = expf (-1.0f / (attackTime * fs));
        // The envelope rises with a 0.45 s time constant and falls with a 9 s one.
        const float aUp = expf (-1.0f / (fs * 0.45f));
        const float aDown = expf (-1.0f / (fs * 9.0f));
        const float wet = p.mix * 0.01f;
        const float linkFraction = p.link * 0.01f;
        const float k = p.character * 0.01f;
        const float releaseFraction = p.release * 0.01f;
        // Reduction 0 to 100 moves the threshold from -1.5 dB down to -50 dB.
        const float threshold = -1.5f - 0.485f * p.reduction;
        // When inactive, the target stays 0, so the existing gain reduction only releases.
        const bool active = p.reduction > 0.01f;
        const float slope = 1.0f - 1.0f / ratio;

        float inPeak = 0.0f, outPeak = 0.0f, sum = 0.0f;

        for (std::size_t i = 0; i < numSamples; ++i)
        {
            float x[2], s[2], h[2], y[2];

            for (int c = 0; c < 2; ++c)
                x[c] = inputGain * channels[c][i];

            for (int c = 0; c < 2; ++c)
                s[c] = saturated (x[c], k);

            // The input peak is taken after the input gain but before the saturator.
            inPeak = larger (inPeak, larger (fabsf (x[0]), fabsf (x[1])));

            for (int c = 0; c < 2; ++c)
            {
                // The signal minus its lowpass is a highpass, and fabsf rectifies it for
                // detection.
                lowpass[c] = lowpass[c] + (1.0f - aHp) * (s[c] - lowpass[c]);
                h[c] = fabsf (s[c] - lowpass[c]);
            }

            const float m = larger (h[0], h[1]);

            for (int c = 0; c < 2; ++c)
            {
                // Link 0 keeps each channel's own level; link 100 uses the louder channel for
                // both.
                const float det = h[c] + linkFraction * (m - h[c]);
                float target = 0.0f;

                if (active)
                {
                    // The 0.00001 floor caps the level at -100 dB, so log10f never receives zero.
                    const float over = 20.0f * log10f (larger (0.00001f, det)) - threshold;

                    // The knee is 7 dB wide. The quadratic meets the line at over = 3.5, where
                    // slope × 49 / 14 = slope × 3.5; at over = 0 it gives 0.875 × slope.
                    if (over <= -3.5f)
                        target = 0.0f;
                    else if (over < 3.5f)
                        target = slope * ((over + 3.5f) * (over + 3.5f)) / 14.0f;
                    else
                        target = larger (0.0f, over * slope);
                }

                // The envelope's goal is the target scaled so that 22 dB of reduction reaches 1,
                // clamped to 0..1.
                float e = target / 22.0f;
                e = e < 0.0f ? 0.0f : (e > 1.0f ? 1.0f : e);
                const float rate = e > envelope[c] ? 1.0f - aUp : 1.0f - aDown;
                envelope[c] = envelope[c] + (e - envelope[c]) * rate;

                float& gr = gainReduction[c];

                // Attack runs only while the target exceeds the current reduction; otherwise the
                // release branch runs, even when the two are equal.
                if (target > gr)
                {
                    gr = gr * aAtt + (1.0f - aAtt) * target;
                }
                else
                {
                    // The envelope stretches both release ends. At envelope 0 the range is 0.12 s
                    // (slowest) to 0.045 s (fastest); at envelope 1 it is 9.32 s to 1.195 s.
                    // Release 100 picks the fastest end.
                    const float slowest = 0.12f + 9.2f * envelope[c];
                    const float fastest = 0.045f + 1.15f * envelope[c];
                    const float releaseTime = slowest + (fastest - slowest) * releaseFraction;
                    const float aRel = expf (-1.0f / (releaseTime * fs));
                    gr = (1.0f - aRel) * target + aRel * gr;
                }

                const float g = powf (10.0f, -gr / 20.0f);
                // The dry term is x after the input gain only, so mix 0 bypasses the saturator,
                // the gain and the makeup.
                const float v = ((g * s[c]) * makeupGain - x[c]) * wet + x[c];
                // The output trim sits inside the clip, so |y| stays below 1 / 0.92 for any finite
                // v.
                y[c] = tanhf (v * outputGain * 0.92f) / 0.92f;
                channels[c][i] = y[c];
            }

            // The gain reduction meter uses the mean of both channels, averaged over the block
            // below.
            sum = sum + (gainReduction[0] + gainReduction[1]) * 0.5f;
            outPeak = larger (outPeak, larger (fabsf (y[0]), fabsf (y[1])));
        }

        // Each call is one meter step, whatever the block length: 18 % of this block's mean plus
        // 82 % of the previous value.
        grMeter = 0.18f * (sum / static_cast<float> (numSamples)) + 0.82f * grMeter;
        // Both level meters are peak dB with the same -100 dB floor, smoothed 0.22 : 0.78 per
        // block.
        inMeter = 0.22f * 20.0f * log10f (larger (0.00001f, inPeak)) + 0.78f * inMeter;
        outMeter = 0.22f * 20.0f * log10f (larger (0.00001f, outPeak)) + 0.78f * outMeter;
    }

    float lowpass[2] {};
    float gainReduction[2] {};
    float envelope[2] {};
    float grMeter = 0.0f;
    // The level meters start at the -100 dB floor, and the reduction meter starts at 0.
    float inMeter = -100.0f;
    float outMeter = -100.0f;

private:
    static float larger (float a, float b) { return a > b ? a : b; }

    // At or below 0.0001 the sample returns untouched. Otherwise the tanh curve is normalised so x
    // = 1 maps to 1 and 0 maps to 0, then blended in by 0.18 + 0.52 k, which is 0.7 at k = 1.
    static float saturated (float x, float k)
    {
        if (k <= 0.0001f)
            return x;

        const float b = 0.055f * k;
        const float d = 1.0f + 3.8f * k;
        float norm = tanhf (b + d) - tanhf (b);
        // The 0.01 floor keeps the divisor away from zero.
        norm = norm > 0.01f ? norm : 0.01f;
        const float y = (tanhf (d * x + b) - tanhf (b)) / norm;
        return x + (y - x) * (0.18f + 0.52f * k);
    }

    float fs;
    LevelerParameters p;
};
