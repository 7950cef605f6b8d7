#pragma once

/** Band-limited residuals of a unit step and of a unit change of slope, at 64 sub-sample phases,
    which the analog oscillator adds to its naive waveforms to remove their aliasing.

    Layout: entry 64 m + phi belongs to the sample m samples after the one being computed, for an
    event that happened phi / 64 of a sample before that sample. The ideal step (and the kink of the
    slope) sits at tap 4, entry 256, so the naive waveform is written 4 samples late. Every residual
    starts at 0 at entry 0 and has decayed to 0 at the last entry.

    The tables are computed once per process, on the first call of bandLimitedStepTables(): call it
    from a control thread (the oscillator does so when it is constructed), never first from the
    audio thread. Afterwards the tables are read-only and shared by every oscillator. */
struct BandLimitedStepTables
{
    static constexpr int phases = 64;
    static constexpr int stepTaps = 72;
    static constexpr int slopeTaps = 71;
    /** Tap of the ideal step; the naive waveform runs this many samples behind. */
    static constexpr int eventTap = 4;
    static constexpr int stepEntries = stepTaps * phases + 1;
    static constexpr int slopeEntries = slopeTaps * phases + 1;

    /** Pairs of (residual, difference to the next entry's residual); the last difference is 0.
        Residual of a step of height 1, in waveform units. */
    float step_dd_table[stepEntries][2];
    /** Residual of a change of slope of 1 waveform unit per sample, in waveform units. */
    float slope_dd_table[slopeEntries];
    /** The step table's entries below the last, by sub-sample phase: row phi, column m holds
        entry 64 m + phi, so that one event's taps are neighbours in memory. */
    float stepRowResiduals[phases][stepTaps];
    float stepRowDifferences[phases][stepTaps];
};

/** The shared tables; computed on the first call (allocates, takes about 50 ms), then constant.
    Thread-safe; see the class comment for which thread should call first. */
const BandLimitedStepTables& bandLimitedStepTables();
