#pragma once

/** Halves the rate of a signal with a polyphase half-band filter of two allpass paths: the even
    input sample goes through three first-order allpass sections, the odd one through four, and
    the output is the sum of both paths (not halved, so a constant input of 1 settles at 2).

    Each section computes y = c (x - y1) + x1 from its previous input x1 and previous output y1;
    a section's output is the next one's input, so a path of n sections keeps n + 1 floats. All
    arithmetic is float. The coefficients are those of a classic 7th-order elliptic half-band pair.

    Plain state, no allocation: owned by the render path and used by the audio thread only. The
    caller hands in finite samples; a non-finite one would stay in the state for good. */
class HalfBandDecimator
{
public:
    static constexpr int evenSections = 3;
    static constexpr int oddSections = 4;

    /** Zeroes the state. */
    void clear() noexcept
    {
        for (float& s : even)
            s = 0.0f;
        for (float& s : odd)
            s = 0.0f;
    }

    /** One output sample from the input pair (sample 2j, sample 2j + 1). */
    float process(float evenSample, float oddSample) noexcept
    {
        return runPath<evenSections>(even, evenCoefficients, evenSample) +
               runPath<oddSections>(odd, oddCoefficients, oddSample);
    }

private:
    /** state[i] is the previous input of section i, state[n] the last section's previous output. */
    template <int n> static float runPath(float (&state)[n + 1], const float (&c)[n], float x) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            const float y = c[i] * (x - state[i + 1]) + state[i];
            state[i] = x;
            x = y;
        }
        state[n] = x;
        return x;
    }

    static constexpr float evenCoefficients[evenSections] = { 0.168088f, 0.504486f, 0.803781f };
    static constexpr float oddCoefficients[oddSections] = { 0.0457281f, 0.332501f, 0.663202f, 0.933856f };

    float even[evenSections + 1] {};
    float odd[oddSections + 1] {};
};
