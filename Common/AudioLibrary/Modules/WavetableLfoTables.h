#pragma once

/** The shapes of the wavetable LFO: 16 tables of 257 floats, one cycle in entries 0..255.

    Entry 256 repeats entry 0, closing the cycle, so a reader may interpolate from entry 255 or
    from position 256 without wrapping. Every table lies within -1..1; the ones that start at 0
    (blep, expUp1, spike, the stairs) stay within 0..1.

    The tables are built once, on the first call of wavetableLfoTables() (a thread-safe static);
    the LFO's constructor calls it, so the audio thread only ever reads finished tables. */

/** Shape indices, as the LFO's wave-type parameters select them. */
namespace WavetableLfoShape
{
enum : int
{
    blep = 0,
    bouncesine,
    expUp1,
    down_saw_2x,
    up_saw_2x,
    triangle,
    sawdown,
    sawup,
    sharkfin,
    sine,
    spike,
    squarewave,
    stairs8,
    stairs16,
    down_exp,
    up_exp
};
} // namespace WavetableLfoShape

constexpr int wavetableLfoShapeCount = 16;
constexpr int wavetableLfoCycleLength = 256;
constexpr int wavetableLfoTableLength = wavetableLfoCycleLength + 1;

/** The 16 tables by shape index; each pointer addresses wavetableLfoTableLength floats. Valid for
    the program's life. The first call builds them (allocates nothing, but is not for the audio
    thread); later calls from any thread only return the pointer. */
const float* const* wavetableLfoTables() noexcept;
