#pragma once

// Eight ladders of LadderCore.h stepped at once, one per lane of a 512-bit vector, for the
// filters' AVX-512 batch kernels. Written in the compiler's vector operations (no intrinsics,
// every vector passed by reference; one instruction spelt out where the compiler's own is slow) and
// always inlined, so that one body compiles for the AVX512_KERNEL_TARGET function that calls it. Each lane does exactly Ladder::step's operations,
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

/** The memories of eight ladders (Ladder's fields), lane by lane. */
struct OctetMemory
{
    Doubles8 feedback, s1, s2, s3, s4, previousS4;
};

/** The block settings of eight ladders, lane by lane. */
struct OctetSettings
{
    // The scalar step forms resonance x compensation first, then multiplies.
    Doubles8 resonanceTimesCompensation;
    Doubles8 weights[5];
};

/** Eight ladders with their block settings, lane by lane. */
struct LadderOctet
{
    OctetMemory memory;
    OctetSettings settings;

    /** Takes ladder `ladder` with `blockSettings` into lane k. */
    [[gnu::always_inline]] inline void load(int k, const Ladder& ladder, const Settings& blockSettings) noexcept
    {
        memory.feedback[k] = ladder.feedback;
        memory.s1[k] = ladder.s1;
        memory.s2[k] = ladder.s2;
        memory.s3[k] = ladder.s3;
        memory.s4[k] = ladder.s4;
        memory.previousS4[k] = ladder.previousS4;
        settings.resonanceTimesCompensation[k] = blockSettings.resonance * blockSettings.compensation;
        for (int w = 0; w < 5; ++w)
            settings.weights[w][k] = blockSettings.weights[w];
    }

    /** Lane k's memory. */
    [[nodiscard, gnu::always_inline]] inline Ladder lane(int k) const noexcept
    {
        return { memory.feedback[k], memory.s1[k], memory.s2[k], memory.s3[k], memory.s4[k], memory.previousS4[k] };
    }
};

/** Each lane of `narrow` widened exactly to double into `wide`, in one instruction: the compiler's
    own conversion takes four, and the ladder's latency chain runs through two of them per step.
    Written out because an intrinsic would need a target attribute on every caller, lambdas too. */
[[gnu::always_inline]] inline void widen(const Floats8& narrow, Doubles8& wide) noexcept
{
    asm("vcvtps2pd %1, %0" : "=v"(wide) : "v"(narrow));
}

namespace OctetDetail
{
/** +0 in each lane that holds an infinity or a NaN, the lane unchanged elsewhere (denormals
    included, whatever the denormal mode). One fix-up instruction, a third of the compare and
    masked move the compiler would make: the ladder's latency chain runs through it. */
[[gnu::always_inline]] inline void finiteOrZero(Doubles8& v) noexcept
{
    // The fix-up's response per class of the lane, four bits each from the lowest: quiet NaN,
    // signalling NaN, zero, one, minus infinity, plus infinity, negative, positive; 0 keeps the
    // lane, 8 gives +0.
    constexpr unsigned long long keepFiniteElseZero = 0x00880088ULL;
    const Bits8 responses = Bits8 {} + keepFiniteElseZero;
    asm("vfixupimmpd $0, %1, %0, %0" : "+v"(v) : "vm"(responses));
}

[[gnu::always_inline]] inline void rationalTanh(Floats8& y) noexcept
{
    const Floats8 y2 = y * y;
    y = y * (27.0f + y2) / (27.0f + 9.0f * y2);
}
} // namespace OctetDetail

/** The memories of `count` octets, one array per field: the compiler keeps small arrays of vectors
    in registers through a loop where an array of OctetMemory stays in memory. */
template <int count>
struct OctetMemories
{
    Doubles8 feedback[count], s1[count], s2[count], s3[count], s4[count], previousS4[count];

    [[gnu::always_inline]] inline void load(int o, const OctetMemory& m) noexcept
    {
        feedback[o] = m.feedback;
        s1[o] = m.s1;
        s2[o] = m.s2;
        s3[o] = m.s3;
        s4[o] = m.s4;
        previousS4[o] = m.previousS4;
    }
    [[gnu::always_inline]] inline void store(int o, OctetMemory& m) const noexcept
    {
        m = { feedback[o], s1[o], s2[o], s3[o], s4[o], previousS4[o] };
    }
};

/** Runs `statement(o)` for o = 0 .. count - 1, unrolled. */
template <int count, typename Statement>
[[gnu::always_inline]] inline void eachOctet(Statement&& statement) noexcept
{
#pragma GCC unroll 8
    for (int o = 0; o < count; ++o)
        statement(o);
}

/** Ladder::step<curve> in each lane of `count` octets: octet o steps memory o of `m` with settings
    `s[o]` on input `input[o]` with step gain `gain[o]`, and leaves the response mix in `out[o]`. The octets go statement by statement, so
    that their latency chains (a step is one long chain) sit side by side in the instruction stream
    and the CPU's schedulers hold ready work from all of them, not one octet's waiting chain. */
template <FeedbackCurve curve, int count>
[[gnu::always_inline]] inline void stepOctets(OctetMemories<count>& m, const OctetSettings* s, const Doubles8* gain,
                                              const Doubles8* input, Floats8* out) noexcept
{
    using OctetDetail::finiteOrZero;
    using OctetDetail::rationalTanh;
    constexpr double scale = LadderFormulas::stageScale;
    Doubles8 x[count], u[count], drive[count];
    eachOctet<count>(
        [&](int o) __attribute__((always_inline))
        {
            x[o] = input[o];
            finiteOrZero(x[o]);
            u[o] = x[o] - s[o].resonanceTimesCompensation * (m.feedback[o] - 0.5 * x[o]);
            finiteOrZero(u[o]);
        });
    eachOctet<count>(
        [&](int o) __attribute__((always_inline))
        {
            Floats8 saturatedU = __builtin_convertvector(scale * u[o], Floats8);
            Floats8 saturatedS1 = __builtin_convertvector(scale * m.s1[o], Floats8);
            rationalTanh(saturatedU);
            rationalTanh(saturatedS1);
            Doubles8 step;
            widen(saturatedU - saturatedS1, step);
            m.s1[o] = m.s1[o] + gain[o] * step;
        });
    eachOctet<count>([&](int o) __attribute__((always_inline))
                     { m.s2[o] = m.s2[o] + gain[o] * (scale * m.s1[o] - scale * m.s2[o]); });
    eachOctet<count>([&](int o) __attribute__((always_inline))
                     { m.s3[o] = m.s3[o] + gain[o] * (scale * m.s2[o] - scale * m.s3[o]); });
    eachOctet<count>([&](int o) __attribute__((always_inline))
                     { m.s4[o] = m.s4[o] + gain[o] * (scale * m.s3[o] - scale * m.s4[o]); });
    eachOctet<count>([&](int o) __attribute__((always_inline)) { drive[o] = (m.previousS4[o] + m.s4[o]) / 2.0 - 0.1; });
    eachOctet<count>(
        [&](int o) __attribute__((always_inline))
        {
            if constexpr (curve == FeedbackCurve::rational)
            {
                Floats8 saturated = __builtin_convertvector(drive[o], Floats8);
                rationalTanh(saturated);
                widen(saturated, m.feedback[o]);
            }
            else
            {
                m.feedback[o] = drive[o];
                VectorMath::tanhInPlace<Doubles8, Bits8>(m.feedback[o]);
            }
        });
    eachOctet<count>(
        [&](int o) __attribute__((always_inline))
        {
            m.previousS4[o] = m.s4[o];
            Doubles8 mix = s[o].weights[0] * u[o];
            mix = mix + s[o].weights[1] * m.s1[o];
            mix = mix + s[o].weights[2] * m.s2[o];
            mix = mix + s[o].weights[3] * m.s3[o];
            mix = mix + s[o].weights[4] * m.s4[o];
            out[o] = __builtin_convertvector(mix, Floats8);
        });
}

/** Ladder::step<curve> in each lane: input `input`, step gain `gain`, the response mix into `out`. */
template <FeedbackCurve curve>
[[gnu::always_inline]] inline void stepOctet(LadderOctet& l, const Doubles8& gain, const Doubles8& input,
                                             Floats8& out) noexcept
{
    OctetMemories<1> m;
    m.load(0, l.memory);
    stepOctets<curve, 1>(m, &l.settings, &gain, &input, &out);
    m.store(0, l.memory);
}
} // namespace LadderCore
#endif
