#pragma once

#include "Modules/VectorKernels.h"
#include "Modules/LinearCongruentialGenerator.h"
#include "Configs/GeneratedConfigs/AnalogOscillatorConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/AnalogOscillatorIdentifier.h"
#include "Modules/ModuleOfKind.h"

struct BandLimitedStepTables;
struct AnalogOscillatorSawLanes;

/** The band-limited oscillator of the note voice: sine, saw, pulse of variable width or triangle of
    variable symmetry, with hard sync.

    Saw, pulse and triangle are naive waveforms written 4 samples late into a correction buffer,
    to which band-limited step and slope residuals (BandLimitedSteps.h) are added at the exact
    sub-sample moment of every jump and corner. The sync output publishes, per sample, 0 or the time
    in samples since the cycle restarted within that sample plus 1e-20; with SyncOn exactly 1 the
    oscillator restarts its own cycle at the moments its sync input publishes.

    Pins: input 0 pitch in semitones from MIDI note 60 (block, first sample used), 1 frequency
    modulation (value, factor 1 + v), 2 width modulation (value, factor 1 + v), 3 sync input (block).
    Output 0 audio, about -0.5..+0.5 (block); output 1 sync output (block).
    Parameters (mapped): 0 WaveType (1 sine, 2 saw, 3 pulse, 5 triangle; any other value writes
    silence), 1 CoarseTune and 2 FineTune (frequency ratios), 3 SubOn (non-zero: base 6.125 Hz
    instead of 261.62 Hz), 4 PulseWidth (0.0001..0.9999, held within 0.01..0.998), 5 SyncOn.
    The frequency is held between 0 and the Nyquist frequency of the module's rate; a NaN or
    infinite frequency gives a silent block.

    Owned by its voice. processModule runs on the audio thread, allocates nothing and takes no lock;
    every buffer is a fixed array inside the object. Construction (which may compute the shared
    residual tables once per process) and the set-up calls happen on a control thread. */
class AnalogOscillator : public ModuleOfKind<AnalogOscillatorIdentifier, AnalogOscillatorConfig>
{
public:
    static constexpr float baseFrequencyHz = 261.62f;
    static constexpr float subBaseFrequencyHz = 6.125f;
    /** Added to every published sync time, so that a restart exactly on a sample is still seen. */
    static constexpr float syncMarker = 1e-20f;
    /** Samples a correction buffer runs before its cells still ahead move back to its start. */
    static constexpr int bufferedSamples = 256;
    static constexpr int correctionBufferLength = bufferedSamples + 72;
    /** The saw's one-pole smoothing of its corrected samples. */
    static constexpr float sawSmoothing = 0.6f;

    AnalogOscillator();
    ~AnalogOscillator() override = default;

    void initalizeInternal() override;
    /** Base behaviour, then the pulse's DC blocker follows the new rate. */
    void setCurrentPlaybackSampleRate(double rate) override;
    /** Renders one block. [audio] */
    void processModule() override;
    /** Renders one block of each of `count` analog oscillators; the saws among them run their
        sample loops side by side. The result is exactly that of each one's processModule
        (BatchKernels.h). [audio] */
    static void processBlocks(ModuleBase* const* oscillators, int count) noexcept;

    /** Adds a band-limited step of `height` to `buffer` from slot `index` on. `offset` is the
        phase travelled since the step, `increment` the phase advance per sample (both in cycles).
        Slots past the end of the correction buffer and non-finite timings are skipped. [audio] */
    void placeBlep(float* buffer, int index, float offset, float increment, float height) const noexcept;
    /** Adds a band-limited change of slope; `slopeChange` is in waveform units per cycle. [audio] */
    void placeSlope(float* buffer, int index, float offset, float increment, float slopeChange) const noexcept;

protected:
    /** A switch clears both outputs and restarts everything (phases, corrections, drift). [audio] */
    void switchChanged(int onOff) override;

private:
    friend struct AnalogOscillatorSawLanes;

    /** One corrected waveform: its phase in cycles (0..1), its correction buffer and smoother. */
    struct CorrectedWave
    {
        float phase = 0.0f;
        float smoothed = 0.0f;
        int index = 0;
        float corrections[correctionBufferLength] {};
    };

    /** Saws whose sample loops run side by side at most: every voice's oscillator of one slot. */
    static constexpr int laneCount = 32;

    /** The block's set-up values of up to laneCount oscillators side by side: what each one's
        inputs and parameters give (gatherSetUp), then the frequency, widths and increments
        computed from them (computeSetUp), lane by lane or in vector lanes with the same
        operations in the same order, so to the bit the same values. */
    struct SetUpLanes
    {
        static constexpr float narrowestWidth = 0.01f;
        static constexpr float widestWidth = 0.998f;
        static constexpr double widthGlidePerBlock = 0.05;
        static constexpr double driftHz = 0.01;

        alignas(64) float pitch[laneCount];
        alignas(64) float frequencyModulation[laneCount];
        alignas(64) float widthModulation[laneCount];
        alignas(64) float baseHz[laneCount];
        alignas(64) float coarseTune[laneCount];
        alignas(64) float fineTune[laneCount];
        alignas(64) float widthParameter[laneCount];
        alignas(64) float seed[laneCount];
        alignas(64) float detuneAmount[laneCount];
        alignas(64) float globalTune[laneCount];
        alignas(64) float noise[laneCount];
        alignas(64) float nyquistHz[laneCount];
        alignas(64) float previousFrequencyHz[laneCount];
        /** In: the previous block's widths; out: this block's. */
        alignas(64) float pulseWidth[laneCount];
        alignas(64) float triangleWidth[laneCount];
        alignas(64) double inverseSampleRate[laneCount];
        alignas(64) double length[laneCount];
        // Out: the frequency (valid where finite is non-zero) and the increments.
        alignas(64) float frequencyHz[laneCount];
        alignas(64) int finite[laneCount];
        alignas(64) double increment0[laneCount];
        alignas(64) double incrementStep[laneCount];
    };

    /** The block's parameters into lane l of `lanes`, its inputs (gatherInputs) moved there from
        lane `from`; false (after writing the block) when there is no configuration, which leaves
        nothing else to do. */
    bool gatherSetUp(SetUpLanes& lanes, int l, int from) noexcept;
    /** Asks for the cache lines gatherSetUp reads of this oscillator's own fields. A hint. [audio] */
    void prefetchSetUp() const noexcept;
    /** The pitch, frequency and width inputs into lane l; a short step of its own, so that the
        reads of several oscillators' sources are under way at once. [audio] */
    void gatherInputs(SetUpLanes& lanes, int l) noexcept;
    /** Lane l's frequency, widths and increments, the scalar twin of computeSetUpLanes. */
    static void computeSetUp(SetUpLanes& lanes, int l) noexcept;
    /** The first lanes of `count` in vector lanes where the CPU allows (AnalogOscillatorSawLanes.cpp);
        returns how many it computed. */
    static int computeSetUpLanes(SetUpLanes& lanes, int count) noexcept;
    /** The rest of the block from lane l's values: the loop of every wave but the saw. True when
        the saw loop is still to run (renderSaws), with its increments in sawIncrement0,
        sawIncrementStep and sawFollowsSync. */
    bool renderAllButSaw(const SetUpLanes& lanes, int l) noexcept;
    void renderSine(int n, double increment0, double incrementStep, float frequencyHz);
    /** The saw loops of `count` (1..laneCount) oscillators with the same block length, their
        samples alternating. */
    static void renderSaws(AnalogOscillator* const* oscillators, int count) noexcept;
    /** The first saws of renderSaws in vector lanes, eight at a time where the CPU runs AVX-512,
        four where it runs AVX (AnalogOscillatorSawLanes.cpp); returns how many it rendered. */
    static int renderSawLanes(AnalogOscillator* const* oscillators, int count) noexcept;
    /** Writes sample k (1..n) of the sync output. */
    void publishSync(int k, float value) noexcept
    {
        syncOut[k - 1] = value;
        syncOutSilent = false;
    }
    /** Sample k (1..n) of the saw from `phase`, which it advances: the scalar twin of the lanes. */
    void sawSample(int k, float& phase) noexcept;
    /** The saw's phase at sample k from `phase`, with that sample's wrap or sync restart placed:
        its sync output written, its corrections through `place(offset, increment, height)`. */
    template <typename Place>
    float sawPhase(int k, float phase, Place&& place) noexcept;
    /** The wraps and restarts at sample k of the lanes whose bits `events` sets, out of `width`
        saws side by side: each lane's phase from `before[l]` into `after[l]`, its corrections into
        the window `cells` (the block's cells of the lanes, `width` floats per cell) or beyond it
        into its buffer. Out of line: the lanes' loops keep their state in registers. [audio] */
    [[gnu::noinline]] static void placeSawEvents(AnalogOscillator* const* lanes, int width, unsigned events, int k,
                                                 const float* before, float* after, float* cells) noexcept;
    /** placeBlep's taps from table entry `entry` (below the last) and slot `index` on. [audio] */
    void addStepTaps(float* buffer, int index, int entry, float fraction, float height) const noexcept;
    /** placeBlep into the saw's cells, of which windowStart .. windowEnd - 1 are kept in
        `laneCells`, one every `stride` floats (the lanes' table). [audio] */
    void placeBlepInWindow(int index, float offset, float increment, float height, float* laneCells, int stride,
                           int windowStart, int windowEnd) noexcept;
    /** Moves the corrections from the wave's index on to the buffer's start (the restart's move,
        done before the index reaches the restart). */
    static void shiftCorrections(CorrectedWave& wave) noexcept;
    /** Pulse and triangle: two halves split at the width, one loop; the shape places the
        corrections of its corners and restarts and forms the output sample. */
    struct PulseShape;
    struct TriangleShape;
    template <typename Shape>
    void renderTwoHalfWave(int n, double increment0, double incrementStep, bool followSync, Shape shape);

    /** Adds the naive value 4 samples ahead, smooths the corrected sample and advances the
        buffer. Returns the smoothed sample. */
    static float advance(CorrectedWave& wave, float naiveValue, float smoothing) noexcept;
    /** Once every 256 samples: moves the corrections still ahead to the buffer's start. Kept out
        of advance() so that advance inlines into the sample loops. */
    [[gnu::noinline]] static void restartCorrections(CorrectedWave& wave) noexcept;

    const BandLimitedStepTables* tables = nullptr;

    float audio[maximumSamplesPerRender] {};
    float syncOut[maximumSamplesPerRender] {};
    /** True while syncOut holds only zeros. */
    bool syncOutSilent = true;
    // The block's sync input (blockInput), read through the sample loops.
    const float* syncIn = silentBlock();
    float syncSum[maximumSamplesPerRender] {};
    float frequencyModulation = 0.0f;
    float widthModulation = 0.0f;

    float previousFrequencyHz = 440.0f;
    float pulseWidth = 0.5f;
    float triangleWidth = 0.5f;
    float previousPulseWidth = 0.5f;
    float previousTriangleWidth = 0.5f;
    LinearCongruentialGenerator drift;
    // The block's parameters that renderAllButSaw reads after the set-up, from gatherSetUp.
    float waveType = 0.0f;
    bool followSync = false;

    float sinePhaseRadians = 0.0f;
    float sineCycleCounter = 0.5f;

    CorrectedWave saw;
    CorrectedWave pulse;
    bool pulseHigh = true;
    float pulseLevel = 0.5f;
    CorrectedWave triangle;
    bool triangleRising = true;
    float triangleValue = 0.5f;

    // The saw loop's increments for this block, from renderAllButSaw.
    double sawIncrement0 = 0.0;
    double sawIncrementStep = 0.0;
    bool sawFollowsSync = false;

    double dcBlockerCoefficient = 1.0;
    double dcBlockerInput = 0.0;
    double dcBlockerOutput = 0.0;
};
