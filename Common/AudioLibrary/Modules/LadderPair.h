#pragma once

// Two ladders of LadderCore.h stepped at once in the two double lanes of an SSE2 register, for
// the filters' batch kernels. Each lane does exactly the operations of Ladder::step, in the same
// order and precision (SSE2 arithmetic is the scalar arithmetic, lane by lane; nothing is fused),
// so its results are those of its scalar twin to the bit. Without SSE2 the pair steps its two
// ladders one after the other with Ladder::step itself. Pure arithmetic on state the caller
// owns; real-time safe.

#include "Modules/LadderCore.h"

#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace LadderCore
{
/** Two ladders with their settings for one block: lane 0 and lane 1. */
class LadderPair
{
public:
    /** Takes both ladders' memory and block settings. */
    void load(const Ladder& ladder0, const Settings& settings0, const Ladder& ladder1, const Settings& settings1) noexcept
    {
#if defined(__SSE2__)
        feedback = _mm_set_pd(ladder1.feedback, ladder0.feedback);
        s1 = _mm_set_pd(ladder1.s1, ladder0.s1);
        s2 = _mm_set_pd(ladder1.s2, ladder0.s2);
        s3 = _mm_set_pd(ladder1.s3, ladder0.s3);
        s4 = _mm_set_pd(ladder1.s4, ladder0.s4);
        previousS4 = _mm_set_pd(ladder1.previousS4, ladder0.previousS4);
        // The scalar step forms resonance x compensation first, then multiplies.
        resonanceTimesCompensation = _mm_set_pd(settings1.resonance * settings1.compensation,
                                                settings0.resonance * settings0.compensation);
        for (int k = 0; k < 5; ++k)
            weights[k] = _mm_set_pd(settings1.weights[k], settings0.weights[k]);
#else
        ladders[0] = ladder0;
        ladders[1] = ladder1;
        settings[0] = settings0;
        settings[1] = settings1;
#endif
    }

    /** Hands the memory back. */
    void store(Ladder& ladder0, Ladder& ladder1) const noexcept
    {
#if defined(__SSE2__)
        storeLanes(feedback, ladder0.feedback, ladder1.feedback);
        storeLanes(s1, ladder0.s1, ladder1.s1);
        storeLanes(s2, ladder0.s2, ladder1.s2);
        storeLanes(s3, ladder0.s3, ladder1.s3);
        storeLanes(s4, ladder0.s4, ladder1.s4);
        storeLanes(previousS4, ladder0.previousS4, ladder1.previousS4);
#else
        ladder0 = ladders[0];
        ladder1 = ladders[1];
#endif
    }

    /** One step of both ladders, lane k on input `xk` with step gain `gaink`; writes the response
        mixes to out0 and out1. Lane k computes what Ladder::step<curve> computes. */
    template <FeedbackCurve curve>
    void step(double gain0, double gain1, double x0, double x1, float& out0, float& out1) noexcept
    {
#if defined(__SSE2__)
        const __m128d gain = _mm_set_pd(gain1, gain0);
        const __m128d scale = _mm_set1_pd(static_cast<double>(LadderFormulas::stageScale));
        // A non-finite input or ladder input counts as silence (+0).
        const __m128d x = finiteOrZero(_mm_set_pd(x1, x0));
        __m128d u = _mm_sub_pd(x, _mm_mul_pd(resonanceTimesCompensation,
                                              _mm_sub_pd(feedback, _mm_mul_pd(_mm_set1_pd(0.5), x))));
        u = finiteOrZero(u);
        const __m128 saturatedDifference = _mm_sub_ps(rationalTanh(_mm_cvtpd_ps(_mm_mul_pd(scale, u))),
                                                      rationalTanh(_mm_cvtpd_ps(_mm_mul_pd(scale, s1))));
        s1 = _mm_add_pd(s1, _mm_mul_pd(gain, _mm_cvtps_pd(saturatedDifference)));
        s2 = _mm_add_pd(s2, _mm_mul_pd(gain, _mm_sub_pd(_mm_mul_pd(scale, s1), _mm_mul_pd(scale, s2))));
        s3 = _mm_add_pd(s3, _mm_mul_pd(gain, _mm_sub_pd(_mm_mul_pd(scale, s2), _mm_mul_pd(scale, s3))));
        s4 = _mm_add_pd(s4, _mm_mul_pd(gain, _mm_sub_pd(_mm_mul_pd(scale, s3), _mm_mul_pd(scale, s4))));
        // (previousS4 + s4) / 2 - 0.1: halving is exact, so the product by 0.5 is the same number.
        const __m128d drive = _mm_sub_pd(_mm_mul_pd(_mm_add_pd(previousS4, s4), _mm_set1_pd(0.5)), _mm_set1_pd(0.1));
        if constexpr (curve == FeedbackCurve::rational)
            feedback = _mm_cvtps_pd(rationalTanh(_mm_cvtpd_ps(drive)));
        else
        {
            double lanes[2];
            _mm_storeu_pd(lanes, drive);
            feedback = _mm_set_pd(std::tanh(lanes[1]), std::tanh(lanes[0]));
        }
        previousS4 = s4;
        __m128d mix = _mm_mul_pd(weights[0], u);
        mix = _mm_add_pd(mix, _mm_mul_pd(weights[1], s1));
        mix = _mm_add_pd(mix, _mm_mul_pd(weights[2], s2));
        mix = _mm_add_pd(mix, _mm_mul_pd(weights[3], s3));
        mix = _mm_add_pd(mix, _mm_mul_pd(weights[4], s4));
        const __m128 mixes = _mm_cvtpd_ps(mix);
        out0 = _mm_cvtss_f32(mixes);
        out1 = _mm_cvtss_f32(_mm_shuffle_ps(mixes, mixes, _MM_SHUFFLE(1, 1, 1, 1)));
#else
        out0 = ladders[0].step<curve>(settings[0], gain0, x0);
        out1 = ladders[1].step<curve>(settings[1], gain1, x1);
#endif
    }

private:
#if defined(__SSE2__)
    static void storeLanes(__m128d value, double& lane0, double& lane1) noexcept
    {
        double lanes[2];
        _mm_storeu_pd(lanes, value);
        lane0 = lanes[0];
        lane1 = lanes[1];
    }

    /** Each lane, or +0 where it is NaN or infinite: |v| <= DBL_MAX is false for both. */
    static __m128d finiteOrZero(__m128d v) noexcept
    {
        const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
        return _mm_and_pd(v, _mm_cmple_pd(magnitude, _mm_set1_pd(DBL_MAX)));
    }

    /** LadderFormulas::rationalTanh in every float lane: y (27 + y^2) / (27 + 9 y^2). */
    static __m128 rationalTanh(__m128 y) noexcept
    {
        const __m128 y2 = _mm_mul_ps(y, y);
        return _mm_div_ps(_mm_mul_ps(y, _mm_add_ps(_mm_set1_ps(27.0f), y2)),
                          _mm_add_ps(_mm_set1_ps(27.0f), _mm_mul_ps(_mm_set1_ps(9.0f), y2)));
    }

    __m128d feedback, s1, s2, s3, s4, previousS4;
    __m128d resonanceTimesCompensation;
    __m128d weights[5];
#else
    Ladder ladders[2];
    Settings settings[2];
#endif
};
} // namespace LadderCore
