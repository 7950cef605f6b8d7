#pragma once

/** Reads a ring of `length` samples at a fractional `position` (in samples, -length .. length;
    negative positions count back from the end) with four-point, third-order Lagrange
    interpolation over the samples at i0 - 1 .. i0 + 2, i0 being the position truncated toward
    zero. The fraction is negative for negative positions, which the polynomial handles as well.
    The caller keeps the position finite and within range. The samples may be floats: they widen
    to double exactly. Pure; any thread. */
template <typename Sample>
[[nodiscard]] inline double readFourPoint(const Sample* ring, int length, double position) noexcept
{
    int i0 = static_cast<int>(position);
    const double t = position - static_cast<double>(i0);
    if (i0 < 0)
        i0 += length;
    // i0 now lies in 0 .. length (rounding can land exactly on length); one wrap per side suffices.
    int im1 = i0 - 1;
    int i1 = i0 + 1;
    int i2 = i0 + 2;
    if (im1 < 0)
        im1 += length;
    if (i0 >= length)
        i0 -= length;
    if (i1 >= length)
        i1 -= length;
    if (i2 >= length)
        i2 -= length;

    const double ym1 = static_cast<double>(ring[im1]);
    const double y0 = static_cast<double>(ring[i0]);
    const double y1 = static_cast<double>(ring[i1]);
    const double y2 = static_cast<double>(ring[i2]);
    const double c = (t * t - 1.0) * 0.16666666667;
    const double half = (t + 1.0) * 0.5;
    return y0 + t * ((half - 1.0 - c) * ym1 + (3.0 * c - t) * y0 + (half - 3.0 * c) * y1 + c * y2);
}
