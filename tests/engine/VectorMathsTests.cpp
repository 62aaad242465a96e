// The engine's vector maths functions, measured on every instruction set against double
// precision over the inputs the engine gives them; the limits are Highway's documented bounds.
// Highway compiles the kernels below once per instruction set, as it does the engine's passes.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "VectorMathsTests.cpp"
#include <hwy/foreach_target.h>  // must come before highway.h

#include <hwy/highway.h>

#include "LevelerVectorMaths-inl.h"

#include <cstddef>

HWY_BEFORE_NAMESPACE();
namespace enginetest
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
namespace maths = leveler::HWY_NAMESPACE;

// The number of values must be a multiple of every vector width.
template <class Function>
void applyToAll (const float* in, float* out, std::size_t numValues, Function function)
{
    const hn::ScalableTag<float> d;

    for (std::size_t i = 0; i < numValues; i += hn::Lanes (d))
        hn::StoreU (function (d, hn::LoadU (d, in + i)), d, out + i);
}

void applyTanh (const float* in, float* out, std::size_t n)
{
    applyToAll (in, out, n, [] (auto d, auto x) { return maths::hyperbolicTangent (d, x); });
}

void applyLog10 (const float* in, float* out, std::size_t n)
{
    applyToAll (in, out, n, [] (auto d, auto x) { return maths::log10OfLevel (d, x); });
}

void applyExp (const float* in, float* out, std::size_t n)
{
    applyToAll (in, out, n, [] (auto d, auto x) { return maths::exponential (d, x); });
}

void applyPowerOfTen (const float* in, float* out, std::size_t n)
{
    applyToAll (in, out, n, [] (auto d, auto x) { return maths::powerOfTen (d, x); });
}
} // namespace HWY_NAMESPACE
} // namespace enginetest
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "InstructionSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace enginetest
{
HWY_EXPORT (applyTanh);
HWY_EXPORT (applyLog10);
HWY_EXPORT (applyExp);
HWY_EXPORT (applyPowerOfTen);

namespace
{
using Apply = void (*) (const float*, float*, std::size_t);

struct MathsCase
{
    const char* name;
    Apply (*apply)();  // the dispatched kernel for the instruction set chosen now
    double (*exact) (double);
    std::vector<float> inputs;
    double (*boundUlp) (double);  // the documented bound at this input
};

// Values spread evenly in the logarithm between low and high (both positive).
std::vector<float> logSpaced (double low, double high, std::size_t count)
{
    std::vector<float> values;

    for (std::size_t i = 0; i < count; ++i)
        values.push_back (static_cast<float> (low * std::pow (high / low, static_cast<double> (i) / static_cast<double> (count - 1))));

    return values;
}

std::vector<float> evenlySpaced (double low, double high, std::size_t count)
{
    std::vector<float> values;

    for (std::size_t i = 0; i < count; ++i)
        values.push_back (static_cast<float> (low + (high - low) * static_cast<double> (i) / static_cast<double> (count - 1)));

    return values;
}

std::vector<float> withBothSigns (std::vector<float> values)
{
    const std::size_t count = values.size();

    for (std::size_t i = 0; i < count; ++i)
        values.push_back (-values[i]);

    values.push_back (0.0f);
    while (values.size() % 64 != 0)
        values.push_back (values[values.size() % count]);

    return values;
}

double exactPowerOfTen (double x)
{
    return std::pow (10.0, x);
}

// The distance from the exact value in units in the last place of a float of its size.
double ulpError (float computed, double exact)
{
    if (exact == 0.0)
        return computed == 0.0f ? 0.0 : HUGE_VAL;

    const double ulp = std::ldexp (1.0, std::ilogb (exact) - 23);
    return std::abs (static_cast<double> (computed) - exact) / ulp;
}

std::vector<MathsCase> mathsCases()
{
    constexpr std::size_t count = 1 << 17;

    return {
        // The saturator's driven sample and the soft clip's input, both signs.
        { "tanh", [] { return HWY_DYNAMIC_DISPATCH (applyTanh); }, [] (double x) { return std::tanh (x); },
          withBothSigns (logSpaced (1.0e-6, 40.0, count)), [] (double) { return 4.0; } },
        // The detector level from the level floor upwards.
        { "log10", [] { return HWY_DYNAMIC_DISPATCH (applyLog10); }, [] (double x) { return std::log10 (x); },
          logSpaced (0.00001, 1000.0, count), [] (double) { return 2.0; } },
        // The release exponent, -1 / (release time x fs), from 0.045 s at 8 kHz to 9.32 s at 192 kHz.
        { "exp", [] { return HWY_DYNAMIC_DISPATCH (applyExp); }, [] (double x) { return std::exp (x); },
          evenlySpaced (-1.0 / (0.045 * 8000.0), -1.0 / (9.32 * 192000.0), count), [] (double) { return 1.0; } },
        // The gain exponent -gain reduction / 20, for reductions up to 160 dB; exp's bound plus the
        // rounding of x ln 10.
        { "10^x", [] { return HWY_DYNAMIC_DISPATCH (applyPowerOfTen); }, exactPowerOfTen,
          evenlySpaced (-8.0, 0.0, count), [] (double x) { return 1.0 + 2.0 * std::abs (x) * std::log (10.0); } },
    };
}
} // namespace

TEST (VectorMaths, StaysWithinTheDocumentedBoundsOnEveryInstructionSet)
{
    for (auto& c : mathsCases())
    {
        std::vector<float> outputs (c.inputs.size());

        for (const auto set : instructionSetsOnThisMachine())
        {
            SCOPED_TRACE (std::string (c.name) + " on " + instructionSetName (set));
            const ForcedInstructionSet forced (set);
            c.apply() (c.inputs.data(), outputs.data(), c.inputs.size());
            double worst = 0.0, worstInput = 0.0;

            for (std::size_t i = 0; i < c.inputs.size(); ++i)
            {
                const double x = c.inputs[i];
                const double error = ulpError (outputs[i], c.exact (x));
                ASSERT_LE (error, c.boundUlp (x)) << "at " << x << ": " << outputs[i] << " against " << c.exact (x);

                if (error > worst)
                {
                    worst = error;
                    worstInput = x;
                }
            }

            std::cout << c.name << " on " << instructionSetName (set) << ": worst " << worst << " ulp at " << worstInput
                      << "\n";
        }
    }
}
} // namespace enginetest
#endif
