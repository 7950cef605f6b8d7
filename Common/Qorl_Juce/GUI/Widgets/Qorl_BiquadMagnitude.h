#pragma once

#include <cmath>

/** The magnitude of a biquad normalised by a0, b0 + b1 z^-1 + b2 z^-2 over 1 + a1 z^-1 + a2 z^-2,
    at the angle `w` (radians per sample), as the response displays evaluate it. */
inline double qorlBiquadMagnitude(double b0, double b1, double b2, double a1, double a2, double w)
{
    const double c = std::cos(w), s = std::sin(w);
    const double numeratorRe = b0 * (c * c - s * s) + b1 * c + b2;
    const double numeratorIm = 2.0 * b0 * c * s + b1 * s;
    const double denominatorRe = (c * c - s * s) + a1 * c + a2;
    const double denominatorIm = 2.0 * c * s + a1 * s;
    return std::sqrt(numeratorRe * numeratorRe + numeratorIm * numeratorIm) /
           std::sqrt(denominatorRe * denominatorRe + denominatorIm * denominatorIm);
}

/** pi as the displays take it, in single precision. */
constexpr double qorlDisplayPi = 3.1415927410125732;
