#pragma once

// What the wavetable oscillator's sample loops share, alone and side by side: the constants of
// the loop, the phase wrap and the cycle read. Pure; real-time safe.

#include <cmath>

namespace WavetableCycles
{
/** Added to every published sync time, so that a restart exactly on a sample is still seen. */
constexpr float syncOffset = 1e-20f;
/** The output passes a one-pole low-pass that moves 20 % of the way per sample. */
constexpr float smoothing = 0.2f;
constexpr float outputGain = 1.2f;
/** The weight 1/6 of the interpolation, as the loop rounds it. */
constexpr float sixth = 0.16666666667f;

/** Brings a phase that one step could not bring into 0..1 there, with a bounded reduction; NaN and
    infinities become 0. */
inline float wrapPhaseIntoUnit(float phase) noexcept
{
    if (!std::isfinite(phase))
        return 0.0f;
    float wrapped = std::fmod(phase, 1.0f);
    if (wrapped < 0.0f)
        wrapped += 1.0f;
    // A tiny negative remainder plus one rounds to exactly 1.
    return wrapped < 1.0f ? wrapped : 0.0f;
}

/** 4-point cubic Lagrange interpolation of one cycle of `mask + 1` values (a power of two) at
    `position` (0 <= position < size); neighbours wrap around the cycle. */
inline float readCycle(const float* cycle, int mask, float position) noexcept
{
    const int i = static_cast<int>(position);
    const float t = position - static_cast<float>(i);
    const float before = cycle[(i - 1) & mask];
    const float at = cycle[i & mask];
    const float next = cycle[(i + 1) & mask];
    const float afterNext = cycle[(i + 2) & mask];
    const float c = (t * t - 1.0f) * sixth;
    const float h = (t + 1.0f) * 0.5f;
    return at + t * (c * afterNext + (h - 3.0f * c) * next + (3.0f * c - t) * at + (h - 1.0f - c) * before);
}
} // namespace WavetableCycles
