#pragma once

/** Tempo-synced note lengths of the modulation sources (LFO, step sequencer): 27 lengths from
    1/64 beat to 64 beats, picked by a rate knob's normalised value. Pure and real-time safe. */
namespace TempoDivisions
{
constexpr int numberOfNoteLengths = 27;

/** Note lengths in beats, shortest first. The fractions are the float values of 1/n. */
constexpr float noteLengthsBeats[numberOfNoteLengths] = {
    1.0f / 64.0f, 1.0f / 48.0f, 1.0f / 32.0f, 1.0f / 24.0f, 1.0f / 16.0f, 1.0f / 12.0f, 1.0f / 8.0f,
    1.0f / 7.0f,  1.0f / 6.0f,  1.0f / 5.0f,  1.0f / 4.0f,  1.0f / 3.0f,  1.0f / 2.0f,  1.0f,
    2.0f,         3.0f,         4.0f,         5.0f,         6.0f,         7.0f,         8.0f,
    12.0f,        16.0f,        24.0f,        32.0f,        48.0f,        64.0f
};

/** Note length in beats for a rate knob at `normalisedRate` (0..1): the knob's top is the
    shortest length. With x = 1 - normalisedRate, length i is taken for the first i with
    x < (i + 1) / 27 (float thresholds), the longest from x >= 26/27; a NaN picks the longest. */
[[nodiscard]] inline float noteLengthBeats(float normalisedRate) noexcept
{
    const float x = 1.0f - normalisedRate;
    for (int i = 0; i < numberOfNoteLengths - 1; ++i)
        if (x < static_cast<float>(i + 1) / static_cast<float>(numberOfNoteLengths))
            return noteLengthsBeats[i];
    return noteLengthsBeats[numberOfNoteLengths - 1];
}
} // namespace TempoDivisions
