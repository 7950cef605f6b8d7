#pragma once

// What a module does with a value outside its working range, whichever path brought it (a preset,
// OSC, a learned controller with a wide range, a cable sum, a NaN from the module before it).
// Parameters are held to their rows' ranges where the module reads them, so a bad value plays as
// the nearest good one; a state that has gone non-finite or has run away is reset, so a bad value
// costs at most a moment of silence, never the voice. None of it touches a value inside the
// working range, so normal sounds render exactly as without it. Pure; real-time safe.

#include <cmath>

namespace SignalGuards
{
/** `x` held to lowest..highest; NaN gives `lowest`. */
[[nodiscard]] inline float heldWithin(float x, float lowest, float highest) noexcept
{
    if (!(x >= lowest))
        return lowest;
    return x > highest ? highest : x;
}

/** `x` held to lowest..highest; NaN gives `whenNaN`, which need not lie in the range. */
[[nodiscard]] inline float heldWithin(float x, float lowest, float highest, float whenNaN) noexcept
{
    return std::isnan(x) ? whenNaN : heldWithin(x, lowest, highest);
}

/** A magnitude no signal or state of a working module reaches (+120 dB over full scale): one that
    does has run away, and is as broken as a NaN. */
constexpr double runawayMagnitude = 1.0e6;

/** True when `x` is NaN, infinite or has run away. */
[[nodiscard]] inline bool isBroken(double x) noexcept
{
    return !(std::fabs(x) <= runawayMagnitude);
}

/** True when any of `values` is broken. */
template <typename... Values>
[[nodiscard]] inline bool anyBroken(Values... values) noexcept
{
    return (isBroken(static_cast<double>(values)) || ...);
}

/** True when any of the `n` samples is broken; one pass without an early exit. */
template <typename Sample>
[[nodiscard]] inline bool anyBrokenIn(const Sample* samples, int n) noexcept
{
    bool broken = false;
    for (int i = 0; i < n; ++i)
        broken |= isBroken(static_cast<double>(samples[i]));
    return broken;
}
} // namespace SignalGuards
