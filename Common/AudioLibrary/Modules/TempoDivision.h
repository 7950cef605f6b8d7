#pragma once

/** Note lengths for tempo sync: 15 rows (1/64 to 2 beats) for the echoes, 27 (1/64 to 64 beats)
    for the modulation sources, the phaser and the chorus. All functions are pure and may run on any
    thread, the audio thread included. */
namespace TempoDivision
{
constexpr int echoRows = 15;
constexpr int modulationRows = 27;

/** Note length in beats for the normalised time or rate parameter: a larger value picks a shorter
    length (1 gives 1/64 beat, 0 the longest row); `rows` is echoRows or modulationRows. */
[[nodiscard]] float lengthBeats(float normalised, int rows) noexcept;
/** The tempo a synced time is computed from: `bpm` when it is finite and positive, else 120. */
[[nodiscard]] double guardedBpm(double bpm) noexcept;
/** Synced length in seconds: (60 / guarded tempo) x lengthBeats. */
[[nodiscard]] double lengthSeconds(float normalised, int rows, double bpm) noexcept;
/** Synced rate in Hz: 1 / lengthSeconds, the division in single precision. */
[[nodiscard]] float rateHz(float normalised, int rows, double bpm) noexcept;
} // namespace TempoDivision
