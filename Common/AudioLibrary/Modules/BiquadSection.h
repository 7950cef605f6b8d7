#pragma once

// Second-order sections from the bilinear transform, as the master effects use them to shape
// their feedback paths and inputs. K is tan(pi f / rate) for a cutoff f kept below the Nyquist
// frequency by the caller; each caller passes K and K squared in the precision it works in.

/** The five coefficients of out = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2; the default passes x. */
struct BiquadCoefficients
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

/** Second-order Butterworth high-pass for K = tan(pi f / rate); `rootTwo` is the caller's value of
    the square root of 2. Pure. */
[[nodiscard]] inline BiquadCoefficients butterworthHighPass(double k, double kSquared, double rootTwo) noexcept
{
    const double d = rootTwo * k + 1.0 + kSquared;
    BiquadCoefficients c;
    c.b0 = 1.0 / d;
    c.b1 = -2.0 / d;
    c.b2 = c.b0;
    c.a1 = 2.0 * (kSquared - 1.0) / d;
    c.a2 = (1.0 - rootTwo * k + kSquared) / d;
    return c;
}

/** Second-order Butterworth low-pass for K = tan(pi f / rate). Pure. */
[[nodiscard]] inline BiquadCoefficients butterworthLowPass(double k, double kSquared, double rootTwo) noexcept
{
    const double d = 1.0 + rootTwo * k + kSquared;
    BiquadCoefficients c;
    c.b0 = kSquared / d;
    c.b1 = 2.0 * kSquared / d;
    c.b2 = c.b0;
    c.a1 = 2.0 * (kSquared - 1.0) / d;
    c.a2 = (1.0 - rootTwo * k + kSquared) / d;
    return c;
}

/** The input and output history of one section; `Sample` (float or double) is the precision the
    history is stored in, the sum is always formed in double. */
template <typename Sample>
struct BiquadHistory
{
    Sample x1 {};
    Sample x2 {};
    Sample y1 {};
    Sample y2 {};

    Sample process(const BiquadCoefficients& c, Sample x) noexcept
    {
        const double out = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = static_cast<Sample>(out);
        return y1;
    }

    void reset() noexcept { x1 = x2 = y1 = y2 = Sample {}; }
};
