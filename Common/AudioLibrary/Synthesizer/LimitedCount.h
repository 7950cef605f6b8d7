#pragma once

#include <cmath>

/** A parameter value turned into a count or an index: truncated toward zero, then held inside
    [lowest, highest]. A NaN gives the value nearest to 0 inside the range, so that no count or
    index is ever made from garbage (an out-of-range float-to-int conversion is undefined).
    Pure; any thread. */
[[nodiscard]] inline int limitedCount(float value, int lowest, int highest) noexcept
{
    if (std::isnan(value))
        return 0 < lowest ? lowest : (0 > highest ? highest : 0);
    const float truncated = std::trunc(value);
    if (truncated <= static_cast<float>(lowest))
        return lowest;
    if (truncated >= static_cast<float>(highest))
        return highest;
    return static_cast<int>(truncated);
}

/** Bound of truncatedValue: far beyond any value an editor sends, so that truncation behaves as it
    would without a bound, while garbage (NaN, 1e30) still gives an int. */
constexpr int truncationBound = 1 << 20;

/** A parameter value truncated toward zero into an int; NaN gives 0. Pure; any thread. */
[[nodiscard]] inline int truncatedValue(float value) noexcept
{
    return limitedCount(value, -truncationBound, truncationBound);
}
