#pragma once

// Limits for sections tuned in Hz. A tangent tan(pi f / rate) passes through infinity at the
// Nyquist frequency, and the fifth-order exponential polynomial of the one-pole steps turns a stage
// unstable well before it; at low device rates, or in economy mode where the note voices run at half
// their rate, a frequency that is harmless at 88.2 kHz can cross those points. Every tuned section
// therefore holds its frequency to a share of the rate it runs at before the coefficient is formed.
// All functions are pure and may run on any thread.

namespace TuningLimits
{
/** Share of the rate a tuned section may reach: below the Nyquist frequency (0.5), where
    tan(pi f / rate) is still finite (about 6.3) and the one-pole all-pass steps stay stable. */
constexpr double highestShareOfRate = 0.45;

/** `hz` held to at most `share` x `rateHz`; values below the limit, NaN included, pass unchanged. */
[[nodiscard]] inline double limitBelowNyquist(double hz, double rateHz, double share = highestShareOfRate) noexcept
{
    const double highestHz = share * rateHz;
    return hz > highestHz ? highestHz : hz;
}

/** An angle pi f / rate (radians) held between a tiny positive angle and pi x highestShareOfRate,
    so that its tangent is finite and positive; NaN gives the smallest angle. */
[[nodiscard]] inline double limitTangentAngle(double radians) noexcept
{
    constexpr double smallestRadians = 1.0e-6;
    constexpr double largestRadians = 3.14159265358979323846 * highestShareOfRate;
    if (!(radians > smallestRadians))
        return smallestRadians;
    return radians < largestRadians ? radians : largestRadians;
}
} // namespace TuningLimits
