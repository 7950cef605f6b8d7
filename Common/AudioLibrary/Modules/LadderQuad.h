#pragma once

// Four ladders of LadderCore.h stepped at once in the four double lanes of an AVX register, for
// the filters' batch kernels. Each lane does exactly the operations of Ladder::step, in the same
// order and precision, so its results are those of its scalar twin to the bit. Compiled for AVX
// (VectorKernels.h): call it only from AVX_KERNEL_TARGET functions, after avxKernelsAvailable().
// Pure arithmetic on state the caller owns; real-time safe.

#include "Modules/VectorKernels.h"
#include "Modules/LadderCore.h"
#include "Modules/VectorMath.h"

#include <cfloat>
#include <cmath>

namespace LadderCore
{
#if AVX_KERNELS
/** Four ladders with their settings for one block, lanes 0 to 3. */
class LadderQuad
{
public:
    /** Takes the four ladders' memory and block settings. */
    AVX_KERNEL_TARGET void load(const Ladder* const ladders[4], const Settings* const settings[4]) noexcept
    {
        double lanes[6][4];
        for (int l = 0; l < 4; ++l)
        {
            const Ladder& ladder = *ladders[l];
            lanes[0][l] = ladder.feedback;
            lanes[1][l] = ladder.s1;
            lanes[2][l] = ladder.s2;
            lanes[3][l] = ladder.s3;
            lanes[4][l] = ladder.s4;
            lanes[5][l] = ladder.previousS4;
        }
        feedback = _mm256_loadu_pd(lanes[0]);
        s1 = _mm256_loadu_pd(lanes[1]);
        s2 = _mm256_loadu_pd(lanes[2]);
        s3 = _mm256_loadu_pd(lanes[3]);
        s4 = _mm256_loadu_pd(lanes[4]);
        previousS4 = _mm256_loadu_pd(lanes[5]);

        double product[4], weight[5][4];
        for (int l = 0; l < 4; ++l)
        {
            // The scalar step forms resonance x compensation first, then multiplies.
            product[l] = settings[l]->resonance * settings[l]->compensation;
            for (int k = 0; k < 5; ++k)
                weight[k][l] = settings[l]->weights[k];
        }
        resonanceTimesCompensation = _mm256_loadu_pd(product);
        for (int k = 0; k < 5; ++k)
            weights[k] = _mm256_loadu_pd(weight[k]);
    }

    /** Hands the memory back. */
    AVX_KERNEL_TARGET void store(Ladder* const ladders[4]) const noexcept
    {
        double lanes[6][4];
        _mm256_storeu_pd(lanes[0], feedback);
        _mm256_storeu_pd(lanes[1], s1);
        _mm256_storeu_pd(lanes[2], s2);
        _mm256_storeu_pd(lanes[3], s3);
        _mm256_storeu_pd(lanes[4], s4);
        _mm256_storeu_pd(lanes[5], previousS4);
        for (int l = 0; l < 4; ++l)
        {
            Ladder& ladder = *ladders[l];
            ladder.feedback = lanes[0][l];
            ladder.s1 = lanes[1][l];
            ladder.s2 = lanes[2][l];
            ladder.s3 = lanes[3][l];
            ladder.s4 = lanes[4][l];
            ladder.previousS4 = lanes[5][l];
        }
    }

    /** One step of the four ladders on inputs `x` with step gains `gain`; returns the four
        response mixes. Lane k computes what Ladder::step<curve> computes. */
    template <FeedbackCurve curve>
    AVX_KERNEL_TARGET __m128 step(__m256d gain, __m256d x) noexcept
    {
        const __m256d scale = _mm256_set1_pd(static_cast<double>(LadderFormulas::stageScale));
        // A non-finite input or ladder input counts as silence (+0).
        x = finiteOrZero(x);
        __m256d u = _mm256_sub_pd(
            x, _mm256_mul_pd(resonanceTimesCompensation, _mm256_sub_pd(feedback, _mm256_mul_pd(_mm256_set1_pd(0.5), x))));
        u = finiteOrZero(u);
        // The first stage's two saturations in one eight-lane evaluation: scale u, then scale s1.
        const __m256 saturated = rationalTanh(_mm256_insertf128_ps(
            _mm256_castps128_ps256(_mm256_cvtpd_ps(_mm256_mul_pd(scale, u))), _mm256_cvtpd_ps(_mm256_mul_pd(scale, s1)), 1));
        const __m128 saturatedDifference =
            _mm_sub_ps(_mm256_castps256_ps128(saturated), _mm256_extractf128_ps(saturated, 1));
        s1 = _mm256_add_pd(s1, _mm256_mul_pd(gain, _mm256_cvtps_pd(saturatedDifference)));
        s2 = _mm256_add_pd(s2, _mm256_mul_pd(gain, _mm256_sub_pd(_mm256_mul_pd(scale, s1), _mm256_mul_pd(scale, s2))));
        s3 = _mm256_add_pd(s3, _mm256_mul_pd(gain, _mm256_sub_pd(_mm256_mul_pd(scale, s2), _mm256_mul_pd(scale, s3))));
        s4 = _mm256_add_pd(s4, _mm256_mul_pd(gain, _mm256_sub_pd(_mm256_mul_pd(scale, s3), _mm256_mul_pd(scale, s4))));
        // (previousS4 + s4) / 2 - 0.1: halving is exact, so the product by 0.5 is the same number.
        const __m256d drive =
            _mm256_sub_pd(_mm256_mul_pd(_mm256_add_pd(previousS4, s4), _mm256_set1_pd(0.5)), _mm256_set1_pd(0.1));
        if constexpr (curve == FeedbackCurve::rational)
            feedback = _mm256_cvtps_pd(rationalTanh(_mm256_cvtpd_ps(drive)));
        else
            feedback = VectorMath::tanh(drive);
        previousS4 = s4;
        __m256d mix = _mm256_mul_pd(weights[0], u);
        mix = _mm256_add_pd(mix, _mm256_mul_pd(weights[1], s1));
        mix = _mm256_add_pd(mix, _mm256_mul_pd(weights[2], s2));
        mix = _mm256_add_pd(mix, _mm256_mul_pd(weights[3], s3));
        mix = _mm256_add_pd(mix, _mm256_mul_pd(weights[4], s4));
        return _mm256_cvtpd_ps(mix);
    }

private:
    /** Each lane, or +0 where it is NaN or infinite: |v| <= DBL_MAX is false for both. */
    AVX_KERNEL_TARGET static __m256d finiteOrZero(__m256d v) noexcept
    {
        const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
        return _mm256_and_pd(v, _mm256_cmp_pd(magnitude, _mm256_set1_pd(DBL_MAX), _CMP_LE_OQ));
    }

    /** LadderFormulas::rationalTanh in every float lane: y (27 + y^2) / (27 + 9 y^2). */
    AVX_KERNEL_TARGET static __m256 rationalTanh(__m256 y) noexcept
    {
        const __m256 y2 = _mm256_mul_ps(y, y);
        return _mm256_div_ps(_mm256_mul_ps(y, _mm256_add_ps(_mm256_set1_ps(27.0f), y2)),
                             _mm256_add_ps(_mm256_set1_ps(27.0f), _mm256_mul_ps(_mm256_set1_ps(9.0f), y2)));
    }
    AVX_KERNEL_TARGET static __m128 rationalTanh(__m128 y) noexcept
    {
        const __m128 y2 = _mm_mul_ps(y, y);
        return _mm_div_ps(_mm_mul_ps(y, _mm_add_ps(_mm_set1_ps(27.0f), y2)),
                          _mm_add_ps(_mm_set1_ps(27.0f), _mm_mul_ps(_mm_set1_ps(9.0f), y2)));
    }

    __m256d feedback, s1, s2, s3, s4, previousS4;
    __m256d resonanceTimesCompensation;
    __m256d weights[5];
};

#endif
} // namespace LadderCore
