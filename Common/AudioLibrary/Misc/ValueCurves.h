#pragma once

/** The shared value curves: normalised values to real units, and semitone offsets to ratios.

    Every function here is pure, allocates nothing and may be called on any thread, the audio
    thread included. */

/** Curve types of mapValue. */
namespace CurveType
{
constexpr int linear = 0;
constexpr int logarithmic = 1;
constexpr int inverseLogarithmic = 2;
constexpr int none = 3;
constexpr int semitoneRatio = 4;
constexpr int log10 = 5;
constexpr int steepLogarithmic = 6;
} // namespace CurveType

extern const float normalizedLogTable[12];
extern const float inverseNormalizedLogTable[12];
extern const float normalizedLog10Table[20];
extern const float normalizedSteepLogTable[12];
extern const float normalizedLogFaderTable[13];

/** Ratios for semitone offsets -120..+192: entry s + 120 holds the ratio of offset s. */
constexpr int semitoneTableSize = 313;
constexpr int semitoneTableOffset = 120;
extern const float semitonePowerTable[semitoneTableSize];

/** Maps x (normally 0..1) along curve `curveType` scaled by `maximum`.
    Out-of-range x is limited as each curve defines; an unknown curve type yields 0; a NaN input
    yields 0 for the table curves (never an index into a table). */
[[nodiscard]] float mapValue(float maximum, int curveType, float x) noexcept;

/** Ratio for an offset in semitones: 65534.88 at +192 and above, 0.000977 at -120 and below,
    interpolated in between; NaN gives 1 (no offset). Used by every pitch, frequency, delay-time
    and rate input, some of them at every sample: inline. */
[[nodiscard]] inline float semitonesToRatio(float semitones) noexcept
{
    if (semitones >= 192.0f)
        return semitonePowerTable[semitoneTableSize - 1];
    if (semitones <= -120.0f)
        return semitonePowerTable[0];
    if (!(semitones == semitones))
        return 1.0f;
    // Linear interpolation between the two entries around the position.
    const float t = semitones + static_cast<float>(semitoneTableOffset);
    int i = static_cast<int>(t);
    if (i > semitoneTableSize - 2)
        i = semitoneTableSize - 2;
    const float f = t - static_cast<float>(i);
    return (1.0f - f) * semitonePowerTable[i] + f * semitonePowerTable[i + 1];
}

/** The fader curve of the dry/wet, output and pan laws: 1 from t >= 1, 0 below 0 (and for NaN),
    otherwise interpolated in normalizedLogFaderTable over 12 steps. */
[[nodiscard]] float faderCurve(float t) noexcept;
