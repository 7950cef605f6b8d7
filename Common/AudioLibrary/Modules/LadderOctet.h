#pragma once

// Eight ladders of LadderCore.h stepped at once, one per lane of a 512-bit vector, for the
// filters' AVX-512 batch kernels. Written in the compiler's vector operations (no intrinsics,
// every vector passed by reference) and always inlined, so that one body compiles for the
// AVX512_KERNEL_TARGET function that calls it. Each lane does exactly Ladder::step's operations,
// in the same order and precision, so its results are its scalar twin's to the bit.
// Pure arithmetic on state the caller owns; real-time safe.

#include "Modules/LadderCore.h"
#include "Modules/VectorKernels.h"
#include "Modules/VectorMath.h"

#include <cfloat>

#if VECTOR_KERNELS
namespace LadderCore
{
inline constexpr int octetWidth = 8;
using Doubles8 = double __attribute__((vector_size(64)));
using Bits8 = unsigned long long __attribute__((vector_size(64)));
using Floats8 = float __attribute__((vector_size(32)));

/** Eight ladders with their block settings, lane by lane. */
struct LadderOctet
{
    Doubles8 feedback, s1, s2, s3, s4, previousS4;
    Doubles8 resonanceTimesCompensation;
    Doubles8 weights[5];

    /** Takes ladder `ladder` with `settings` into lane k. */
    [[gnu::always_inline]] inline void load(int k, const Ladder& ladder, const Settings& settings) noexcept
    {
        feedback[k] = ladder.feedback;
        s1[k] = ladder.s1;
        s2[k] = ladder.s2;
        s3[k] = ladder.s3;
        s4[k] = ladder.s4;
        previousS4[k] = ladder.previousS4;
        // The scalar step forms resonance x compensation first, then multiplies.
        resonanceTimesCompensation[k] = settings.resonance * settings.compensation;
        for (int w = 0; w < 5; ++w)
            weights[w][k] = settings.weights[w];
    }

    /** Lane k's memory. */
    [[nodiscard, gnu::always_inline]] inline Ladder lane(int k) const noexcept
    {
        return { feedback[k], s1[k], s2[k], s3[k], s4[k], previousS4[k] };
    }
};

namespace OctetDetail
{
[[gnu::always_inline]] inline void finiteOrZero(Doubles8& v) noexcept
{
    const Doubles8 magnitude = __builtin_bit_cast(Doubles8, __builtin_bit_cast(Bits8, v) & 0x7fffffffffffffffULL);
    v = magnitude <= DBL_MAX ? v : Doubles8 {};
}

[[gnu::always_inline]] inline void rationalTanh(Floats8& y) noexcept
{
    const Floats8 y2 = y * y;
    y = y * (27.0f + y2) / (27.0f + 9.0f * y2);
}
} // namespace OctetDetail

/** Ladder::step<curve> in each lane: input `input`, step gain `gain`, the response mix into `out`. */
template <FeedbackCurve curve>
[[gnu::always_inline]] inline void stepOctet(LadderOctet& l, const Doubles8& gain, const Doubles8& input,
                                             Floats8& out) noexcept
{
    using OctetDetail::finiteOrZero;
    using OctetDetail::rationalTanh;
    constexpr double scale = LadderFormulas::stageScale;
    Doubles8 x = input;
    finiteOrZero(x);
    Doubles8 u = x - l.resonanceTimesCompensation * (l.feedback - 0.5 * x);
    finiteOrZero(u);
    Floats8 saturatedU = __builtin_convertvector(scale * u, Floats8);
    Floats8 saturatedS1 = __builtin_convertvector(scale * l.s1, Floats8);
    rationalTanh(saturatedU);
    rationalTanh(saturatedS1);
    l.s1 = l.s1 + gain * __builtin_convertvector(saturatedU - saturatedS1, Doubles8);
    l.s2 = l.s2 + gain * (scale * l.s1 - scale * l.s2);
    l.s3 = l.s3 + gain * (scale * l.s2 - scale * l.s3);
    l.s4 = l.s4 + gain * (scale * l.s3 - scale * l.s4);
    const Doubles8 drive = (l.previousS4 + l.s4) / 2.0 - 0.1;
    if constexpr (curve == FeedbackCurve::rational)
    {
        Floats8 saturated = __builtin_convertvector(drive, Floats8);
        rationalTanh(saturated);
        l.feedback = __builtin_convertvector(saturated, Doubles8);
    }
    else
    {
        l.feedback = drive;
        VectorMath::tanhInPlace<Doubles8, Bits8>(l.feedback);
    }
    l.previousS4 = l.s4;
    Doubles8 mix = l.weights[0] * u;
    mix = mix + l.weights[1] * l.s1;
    mix = mix + l.weights[2] * l.s2;
    mix = mix + l.weights[3] * l.s3;
    mix = mix + l.weights[4] * l.s4;
    out = __builtin_convertvector(mix, Floats8);
}
} // namespace LadderCore
#endif
