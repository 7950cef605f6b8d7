#pragma once

// The benchmark's clocks and the statistics of its per-call times.

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace benchmarkSounds
{
/** Seconds on `clock` (CLOCK_MONOTONIC for a call's wall time, CLOCK_THREAD_CPUTIME_ID for the CPU
    time of the rendering thread). */
inline double secondsOn(clockid_t clock) noexcept
{
    timespec t {};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

/** What a run's per-call times amount to, in seconds. */
struct CallFigures
{
    double median = 0.0, p99 = 0.0, p999 = 0.0, longest = 0.0;
    long overBudget = 0;
};

/** The figures of `times` (sorted in place) against a budget of `budgetSeconds` per call. */
inline CallFigures figuresOf(std::vector<double>& times, double budgetSeconds)
{
    CallFigures f;
    if (times.empty())
        return f;
    std::sort(times.begin(), times.end());
    // The value below which the fraction `q` of the calls lie (nearest rank).
    auto quantile = [&times](double q)
    {
        const auto rank = static_cast<std::size_t>(q * static_cast<double>(times.size()));
        return times[std::min(rank, times.size() - 1)];
    };
    f.median = quantile(0.5);
    f.p99 = quantile(0.99);
    f.p999 = quantile(0.999);
    f.longest = times.back();
    f.overBudget = static_cast<long>(times.end() - std::upper_bound(times.begin(), times.end(), budgetSeconds));
    return f;
}
} // namespace benchmarkSounds
