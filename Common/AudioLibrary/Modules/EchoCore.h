#pragma once

// The delay machinery of the three echoes: two rings of 288000 samples read with four-point
// interpolation, a band limit (low-pass, then high-pass) in each feedback path, smoothed delay
// times, and the dry/wet sum of the output. The echoes differ only in how the delay times are set
// and in how the rings feed each other (EchoRouting).

#include "Modules/BiquadSection.h"

/** How the two rings are fed. */
enum class EchoRouting
{
    /** One time; the right ring is 1.5 ms longer; each ring feeds itself. */
    single,
    /** A time per ring; each ring feeds itself (plus a denormal guard). */
    dual,
    /** A time per ring; the left ring takes the left input and the right ring's echo, the right
        ring takes the left ring's echo only. */
    pingPong
};

/** What one block of an echo needs; every value was computed at the block's start. */
struct EchoBlock
{
    double leftTargetSeconds = 0.0;
    /** Unused by EchoRouting::single. */
    double rightTargetSeconds = 0.0;
    float feedback = 0.0f;
    float wetGain = 0.0f;
    float dryGain = 0.0f;
    double volume = 0.0;
    double sampleRateHz = 48000.0;
};

/** Rings, band-limit filters and smoothed times of one echo module (about 4.6 MB, held inside the
    module and allocated with it). Audio thread only, except reset before rendering starts. */
class EchoCore
{
public:
    static constexpr int ringLength = 288000;

    /** Zeroes both rings; keeps everything else. */
    void clearRings() noexcept;
    /** Zeroes the band-limit histories, the two samples of memory in each feedback path. */
    void clearFilters() noexcept;
    /** Zeroes rings, filter histories and the write position; both smoothed times start at
        `startSeconds`. */
    void reset(double startSeconds) noexcept;
    /** True when a band-limit memory has gone non-finite or run away: what the rings hand out is
        then broken too. */
    [[nodiscard]] bool isBroken() const noexcept;
    /** Band limit for this block: high-pass at `lowCutHz`, low-pass at `highCutHz`, both already
        below the Nyquist frequency of `sampleRateHz`. */
    void setBand(float lowCutHz, float highCutHz, double sampleRateHz) noexcept;

    /** Renders `n` (0..64) samples from the inputs into the outputs. [audio] */
    template <EchoRouting routing>
    void render(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n,
                const EchoBlock& block) noexcept;

    /** Longest delay a ring holds at `sampleRateHz`, in seconds. */
    [[nodiscard]] static double longestSeconds(double sampleRateHz) noexcept { return ringLength / sampleRateHz; }

private:
    double ringLeft[ringLength];
    double ringRight[ringLength];
    int writePosition = 0;
    double smoothedLeftSeconds = 0.0;
    double smoothedRightSeconds = 0.0;
    BiquadCoefficients lowPass;
    BiquadCoefficients highPass;
    BiquadHistory<float> lowPassHistory[2];
    BiquadHistory<float> highPassHistory[2];
};
