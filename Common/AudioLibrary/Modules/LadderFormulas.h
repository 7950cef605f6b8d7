#pragma once

// The closed forms behind the four-stage ladder and the one-pole steps built like it: a rational
// saturation curve, the resonance compensation, and the per-step gain from a cubic frequency warp and
// a fifth-order exponential polynomial (evaluated once per block instead of exp()). All single
// precision on purpose: the filters that use them are tuned to these roundings. Pure; any thread.

namespace LadderFormulas
{
/** Scale of one ladder stage: a step moves by stageScale x gain of the difference. */
constexpr float stageScale = 0.00005f;

/** 2 pi as the single-precision constant the tuned sections use (6.2831854820251465). */
constexpr float twoPi = 6.2831854820251465f;

/** y (27 + y^2) / (27 + 9 y^2): close to tanh(y) for |y| below about 3, cheaper, and odd. */
[[nodiscard]] inline float rationalTanh(float y) noexcept
{
    const float y2 = y * y;
    return y * (27.0f + y2) / (27.0f + 9.0f * y2);
}

/** Fifth-order Taylor polynomial of exp(x), single precision. */
[[nodiscard]] inline float fifthOrderExp(float x) noexcept
{
    return (((((x + 5.0f) * x + 20.0f) * x + 60.0f) * x + 120.0f) * x + 120.0f) * 0.008333333f;
}

/** Resonance compensation for a cutoff in Hz: a quartic fitted so that the resonance stays even
    across the range, evaluated in double at the cutoff's own precision (a float cutoff widens
    exactly) and rounded to float. */
[[nodiscard]] inline float resonanceCompensation(double cutoffHz) noexcept
{
    const double c = cutoffHz;
    return static_cast<float>(1.0003 + 4.1825e-5 * c - 1.9622e-9 * c * c + 2.0765e-14 * c * c * c -
                              1.2589e-18 * c * c * c * c);
}

/** Target of the per-step gain for the warp input `warpShare` and the tuning `frequencyShare`
    (both cutoff / rate): 40000 x (1 - E5(-2 pi t f)) with t the cubic warp of warpShare. */
[[nodiscard]] inline float stepGain(float warpShare, float frequencyShare) noexcept
{
    const float fc = warpShare;
    const float t = static_cast<float>(1.873 * fc * fc * fc + 0.4955 * fc * fc - 0.649 * fc + 0.9988);
    const float x = -twoPi * t * frequencyShare;
    return 40000.0f * (1.0f - fifthOrderExp(x));
}
} // namespace LadderFormulas
