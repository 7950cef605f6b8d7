/*
 * Turns normalised control values into real units by linear interpolation in small fixed tables.
 * mapValue picks a curve by type and faderCurve serves one table of its own. Both settle
 * out-of-range and NaN input before a table position is formed, because interpolate converts that
 * position to an index and relies on it being in range.
 */
#include "Misc/ValueCurves.h"

// Going down from 1, each entry is the one above it divided by 2.25, except entry 0, which is
// exactly 0 so the curve reaches zero.
const float normalizedLogTable[12] = { 0.0f,       0.000300729f, 0.000676639f, 0.00152244f,
                                       0.00342549f, 0.00770735f, 0.0173415f,   0.0390184f,
                                       0.0877915f,  0.197531f,   0.444444f,    1.0f };

const float inverseNormalizedLogTable[12] = { 1.0f,       0.444444f,   0.197531f,   0.0877915f,
                                              0.0390184f, 0.0173415f,  0.00770735f, 0.00342549f,
                                              0.00152244f, 0.000676639f, 0.000300729f, 0.0f };

const float normalizedLog10Table[20] = { 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f,
                                         1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f };

const float normalizedSteepLogTable[12] = { 0.0f, 0.001f, 0.005f, 0.01f, 0.05f, 0.1f,
                                            0.2f, 0.35f,  0.5f,   0.7f,  0.9f,  1.0f };

// Entry 6 is 0.999 rather than 1: a centred mix keeps a hair of attenuation on each side.
const float normalizedLogFaderTable[13] = { 0.0f, 0.05f, 0.1f, 0.2f, 0.5f, 0.8f, 0.999f,
                                            1.0f, 1.0f,  1.0f, 1.0f, 1.0f, 1.0f };

namespace
{
/** Linear interpolation in `table` at position t, 0 <= t <= size - 1. The index is limited as
    well, because float rounding of a product such as 11 * x can land exactly on the last entry. */
template <int size>
inline float interpolate(const float (&table)[size], float t) noexcept
{
    int i = static_cast<int>(t);
    // At t = size - 1 this steps back one entry, so f becomes 1 and the result is the last entry
    // without reading past the table.
    if (i > size - 2)
        i = size - 2;
    const float f = t - static_cast<float>(i);
    return (1.0f - f) * table[i] + f * table[i + 1];
}
} // namespace

// An include with too few values would still compile, leaving zeros at the high end.
const float semitonePowerTable[semitoneTableSize] = {
#include "Misc/Tables/SemitonePowerTable.inc"
};

float faderCurve(float t) noexcept
{
    if (t >= 1.0f)
        return 1.0f;
    // Negated so that NaN, which fails every comparison, also returns here.
    if (!(t >= 0.0f))
        return 0.0f;
    return interpolate(normalizedLogFaderTable, 12.0f * t);
}

float mapValue(float maximum, int curveType, float x) noexcept
{
    switch (curveType)
    {
        case CurveType::linear:
            // Not limited: x = 2 gives twice the maximum, and NaN passes through.
            return maximum * x;
        case CurveType::logarithmic:
            if (x >= 1.0f)
                return maximum;
            if (!(x >= 0.0f))
                return 0.0f;
            return maximum * interpolate(normalizedLogTable, 11.0f * x);
        case CurveType::inverseLogarithmic:
            if (x >= 1.0f)
                return 0.0f;
            // Negative x holds the curve's starting value, the maximum; NaN gives 0.
            if (!(x >= 0.0f))
                return x < 0.0f ? maximum : 0.0f;
            return maximum * interpolate(inverseNormalizedLogTable, 11.0f * x);
        case CurveType::semitoneRatio:
        {
            const float semitones = maximum * x;
            // Tested here because semitonesToRatio would turn NaN into 1.
            return semitones == semitones ? semitonesToRatio(semitones) : 0.0f;
        }
        case CurveType::log10:
            if (x >= 1.0f)
                return 10.0f;
            if (!(x >= 0.0f))
                return 0.0f;
            // Ignores maximum: x = 0.5 gives position 9.5, so 0.95.
            return interpolate(normalizedLog10Table, 19.0f * x);
        case CurveType::steepLogarithmic:
            if (x >= 1.0f)
                return 1.0f;
            if (!(x >= 0.0f))
                return 0.0f;
            // Also ignores maximum: x = 0.5 gives position 5.5, so 0.15.
            return interpolate(normalizedSteepLogTable, 11.0f * x);
        // CurveType::none ends here too.
        default:
            return 0.0f;
    }
}
