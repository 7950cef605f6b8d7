/*
 * Reduces a rendered signal to single numbers that tests can compare: level, offset, jumps,
 * frequency and the strength of one spectral component. The functions keep no state and read the
 * caller's samples without changing them. Those with an end index pass it through one shared
 * helper first, and the search for the strongest frequency repeats the single-component
 * measurement over a grid.
 */
#include "Support/SoundProbes.h"

#include <algorithm>
#include <cmath>

namespace probes
{
namespace
{
// Zero stands for the end of the signal and larger values are clamped to it: with 100 samples,
// both 0 and 500 give 100.
size_t endOf(const std::vector<float>& x, size_t to)
{
    return to == 0 || to > x.size() ? x.size() : to;
}
} // namespace

float rms(const std::vector<float>& x, size_t from, size_t to)
{
    to = endOf(x, to);
    // Besides avoiding a division by zero, this keeps the unsigned to - from from wrapping.
    if (to <= from)
        return 0.0f;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

float peak(const std::vector<float>& x, size_t from, size_t to)
{
    to = endOf(x, to);
    float p = 0.0f;
    for (size_t i = from; i < to; ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

float mean(const std::vector<float>& x, size_t from, size_t to)
{
    to = endOf(x, to);
    if (to <= from)
        return 0.0f;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += x[i];
    return static_cast<float>(sum / static_cast<double>(to - from));
}

float largestStep(const std::vector<float>& x, size_t from, size_t to)
{
    to = endOf(x, to);
    float step = 0.0f;
    // Starts one past from, so the jump into the range from the sample before it is not counted.
    for (size_t i = from + 1; i < to; ++i)
        step = std::max(step, std::fabs(x[i] - x[i - 1]));
    return step;
}

bool allFinite(const std::vector<float>& x)
{
    return std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); });
}

double zeroCrossingFrequency(const std::vector<float>& x, double sampleRate, size_t from)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = std::max<size_t>(from, 1); i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // Both terms are negative, so the fraction is positive: -0.25 followed by 0.75 gives
            // -0.25 / -1.0 = 0.25 of a sample after i - 1.
            const double fraction = x[i - 1] / static_cast<double>(x[i - 1] - x[i]);
            const double position = static_cast<double>(i - 1) + fraction;
            if (first < 0.0)
                first = position;
            else
                ++crossings;
            last = position;
        }
    }
    // The first crossing only sets the start, so crossings counts whole periods and a lone
    // crossing gives no frequency.
    if (crossings == 0)
        return 0.0;
    return sampleRate * crossings / (last - first);
}

double amplitudeAt(const std::vector<float>& x, double sampleRate, double frequencyHz, size_t from, size_t to)
{
    to = endOf(x, to);
    if (to <= from + 1)
        return 0.0;
    const size_t n = to - from;
    double re = 0.0, im = 0.0, windowSum = 0.0;
    const double w = 2.0 * M_PI * frequencyHz / sampleRate;
    for (size_t i = 0; i < n; ++i)
    {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1));
        const double v = x[from + i] * hann;
        re += v * std::cos(w * static_cast<double>(i));
        im -= v * std::sin(w * static_cast<double>(i));
        windowSum += hann;
    }
    // Dividing by the window sum undoes the Hann window's gain; the 2 restores the half of a real
    // sine's amplitude that lies at the negative frequency.
    return 2.0 * std::sqrt(re * re + im * im) / windowSum;
}

double peakFrequency(const std::vector<float>& x, double sampleRate, double loHz, double hiHz, double stepHz, size_t from)
{
    double best = loHz, bestAmplitude = -1.0;
    // stepHz must be positive for the loop to advance. The result is a grid point, and equal
    // amplitudes keep the lower frequency.
    for (double f = loHz; f <= hiHz; f += stepHz)
    {
        const double a = amplitudeAt(x, sampleRate, f, from);
        if (a > bestAmplitude)
        {
            bestAmplitude = a;
            best = f;
        }
    }
    return best;
}

double toDb(double linear)
{
    return linear > 1.0e-15 ? 20.0 * std::log10(linear) : -300.0;
}
} // namespace probes
