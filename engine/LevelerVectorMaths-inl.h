// The engine's vector maths functions, compiled once per instruction set: include it after
// hwy/foreach_target.h (or alone, for the baseline only). The functions come from Highway's
// contrib library, whose documented bounds are 4 ulp for tanh, 2 ulp for log10 and 1 ulp for exp.

// Highway's per-target include guard: toggled for every target foreach_target.h compiles.
#if defined(NORVEL_LEVELER_VECTOR_MATHS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef NORVEL_LEVELER_VECTOR_MATHS_INL_H_
#undef NORVEL_LEVELER_VECTOR_MATHS_INL_H_
#else
#define NORVEL_LEVELER_VECTOR_MATHS_INL_H_
#endif

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace leveler
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

template <class D, class V>
HWY_INLINE V hyperbolicTangent (D d, V x)
{
    return hn::Tanh (d, x);
}

// log10 of a level at or above the engine's level floor. +inf and NaN, which the vector log10
// does not take, come out as the scalar log10 gives them: unchanged.
template <class D, class V>
HWY_INLINE V log10OfLevel (D d, V level)
{
    return hn::IfThenElse (hn::IsFinite (level), hn::Log10 (d, level), level);
}

template <class D, class V>
HWY_INLINE V exponential (D d, V x)
{
    return hn::Exp (d, x);
}

// 10^x as e^(x ln 10): Highway has no base-10 exponential. Besides exp's 1 ulp, the rounding of
// x ln 10 adds up to 2 |x| ln 10 ulp.
template <class D, class V>
HWY_INLINE V powerOfTen (D d, V x)
{
    return hn::Exp (d, hn::Mul (x, hn::Set (d, 2.30258509f)));
}
} // namespace HWY_NAMESPACE
} // namespace leveler
HWY_AFTER_NAMESPACE();

#endif
