/*
 * Runs the two delay rings behind the echoes. For each block setBand computes the filter
 * coefficients; render then glides the delay times to find every read position, reads both rings,
 * filters what it read, writes input plus feedback and mixes the output. The write position,
 * smoothed times and filter histories carry over between blocks. Afterwards isBroken tells the
 * caller whether to clear rings and filters.
 */
#include "Modules/EchoCore.h"

#include "Modules/FourPointInterpolation.h"
#include "Modules/MasterEffect.h"
#include "Modules/SignalGuards.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr double rootTwo = 1.41421356237;
// Keeps the rings out of denormal range while the input is silent.
constexpr float denormalGuard = 1e-20f;
// The right ring of the single echo runs this much behind the left one.
constexpr double rightOffsetSeconds = 0.0015;
// Share of the remaining distance covered per sample: after 20000 samples, about 0.42 s at 48 kHz,
// some 37 % of a time change is still left.
constexpr double timeSmoothing = 0.00005;
} // namespace

void EchoCore::clearRings() noexcept
{
    // sizeof covers the whole ring, 2304000 bytes, only because the rings are member arrays;
    // behind a pointer it would give the pointer's size.
    std::memset(ringLeft, 0, sizeof(ringLeft));
    std::memset(ringRight, 0, sizeof(ringRight));
}

void EchoCore::clearFilters() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        lowPassHistory[c].reset();
        highPassHistory[c].reset();
    }
}

void EchoCore::reset(double startSeconds) noexcept
{
    clearRings();
    clearFilters();
    writePosition = 0;
    smoothedLeftSeconds = startSeconds;
    smoothedRightSeconds = startSeconds;
}

bool EchoCore::isBroken() const noexcept
{
    // Every sample read from either ring runs through these recursive filters, so a NaN from a
    // ring lodges here and eight values stand in for a scan of both rings.
    bool broken = false;
    for (int c = 0; c < 2; ++c)
        broken |= SignalGuards::anyBroken(lowPassHistory[c].y1, lowPassHistory[c].y2, highPassHistory[c].y1,
                                          highPassHistory[c].y2);
    return broken;
}

void EchoCore::setBand(float lowCutHz, float highCutHz, double sampleRateHz) noexcept
{
    // pi f is formed in single precision, the tangent in double.
    const double kLow = std::tan(static_cast<double>(3.14159265f * lowCutHz) / sampleRateHz);
    const double kHigh = std::tan(static_cast<double>(3.14159265f * highCutHz) / sampleRateHz);
    highPass = butterworthHighPass(kLow, kLow * kLow, rootTwo);
    lowPass = butterworthLowPass(kHigh, kHigh * kHigh, rootTwo);
}

template <EchoRouting routing>
void EchoCore::render(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n,
                      const EchoBlock& block) noexcept
{
    const double rate = block.sampleRateHz;
    const double wetLeft = static_cast<double>(block.wetGain) * block.volume * (routing == EchoRouting::pingPong ? 1.0 : 0.99);
    const double wetRight = static_cast<double>(block.wetGain) * block.volume;
    const double dry = block.dryGain;
    const float feedback = block.feedback;
    double left = smoothedLeftSeconds;
    double right = smoothedRightSeconds;
    int w = writePosition;

    // The read positions first (the smoothing is their only chain from sample to sample), then
    // the rings, so that the samples' chains overlap.
    float positions[2][maximumSamplesPerRender];
    // One subtraction wraps the index because w and n are both below ringLength: w = 287990 and i
    // = 15 give 5. The position goes negative when the delay reaches back past the ring's start.
    for (int i = 0; i < n; ++i)
    {
        left += timeSmoothing * (block.leftTargetSeconds - left);
        if constexpr (routing != EchoRouting::single)
            right += timeSmoothing * (block.rightTargetSeconds - right);
        const double rightSeconds = routing == EchoRouting::single ? left + rightOffsetSeconds : right;
        const double delayLeft = delayWithin(rate * left, ringLength);
        const double delayRight = delayWithin(rate * rightSeconds, ringLength);
        // The read position is rounded to single precision.
        positions[0][i] = static_cast<float>((w + i < ringLength ? w + i : w + i - ringLength) - delayLeft);
        positions[1][i] = static_cast<float>((w + i < ringLength ? w + i : w + i - ringLength) - delayRight);
    }

    for (int i = 0; i < n; ++i)
    {
        // Reading precedes the write at w, so delays below two samples mix the newest samples with
        // the oldest ones.
        const double yLeft = readFourPoint(ringLeft, ringLength, positions[0][i]);
        const double yRight = readFourPoint(ringRight, ringLength, positions[1][i]);

        // The band limit acts on the feedback alone: the output below takes yLeft and yRight
        // unfiltered, so each further trip narrows the echo again.
        const float bandLeft = highPassHistory[0].process(highPass, lowPassHistory[0].process(lowPass, static_cast<float>(yLeft)));
        const float bandRight = highPassHistory[1].process(highPass, lowPassHistory[1].process(lowPass, static_cast<float>(yRight)));

        if constexpr (routing == EchoRouting::single)
        {
            ringLeft[w] = bandLeft * feedback + inLeft[i];
            ringRight[w] = bandRight * feedback + inRight[i];
        }
        else if constexpr (routing == EchoRouting::dual)
        {
            ringLeft[w] = bandLeft * feedback + inLeft[i] + denormalGuard;
            ringRight[w] = bandRight * feedback + inRight[i] + denormalGuard;
        }
        else
        {
            // Feedback is applied once per round trip: at 0.5, filters aside, a left impulse
            // returns as left 1, right 1, left 0.5, right 0.5. The right input is heard only dry.
            ringLeft[w] = bandRight * feedback + inLeft[i] + denormalGuard;
            ringRight[w] = bandLeft + denormalGuard;
        }
        w = w + 1 < ringLength ? w + 1 : 0;

        outLeft[i] = static_cast<float>(wetLeft * yLeft + dry * inLeft[i]);
        outRight[i] = static_cast<float>(wetRight * yRight + dry * inRight[i]);
    }

    smoothedLeftSeconds = left;
    smoothedRightSeconds = right;
    writePosition = w;
}

// render is defined here but called from a header template, so each routing needs its
// instantiation; a new one would not link without it.
template void EchoCore::render<EchoRouting::single>(const float*, const float*, float*, float*, int, const EchoBlock&) noexcept;
template void EchoCore::render<EchoRouting::dual>(const float*, const float*, float*, float*, int, const EchoBlock&) noexcept;
template void EchoCore::render<EchoRouting::pingPong>(const float*, const float*, float*, float*, int, const EchoBlock&) noexcept;
