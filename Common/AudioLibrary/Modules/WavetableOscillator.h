#pragma once

#include "Configs/GeneratedConfigs/WavetableOscillatorConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/WavetableOscillatorIdentifier.h"
#include "Modules/ModuleOfKind.h"
#include "Modules/VectorKernels.h"

/** Plays one cycle from a loaded wavetable: two wavetables picked by parameter and blended, each
    read at the two mip levels around the pitch and crossfaded between them, so that the number of
    harmonics falls as the pitch rises. With wavetables whose level k holds at most 512 / 2^k
    harmonics (the factory set) no harmonic passes half the rate the module runs at.

    Inputs: 0 pitch in semitones from MIDI note 60 (block, first sample used), 1 frequency factor
    (frequency x (1 + value)), 2 sync (block, per sample), 3 accepted and unused, 4 table fader
    (-1..+1 covers the blend while its last cable's source is on). Outputs: 0 audio, 1 sync (per
    sample 0, or the time in samples since the cycle restarted plus 1e-20).

    The mip thresholds follow the rate the module runs at, economy mode included, so that the
    highest frequency played and every level's harmonics stay below half that rate. A frequency that
    is not a number, or a wavetable index outside the list, gives silence on both outputs.

    Owned by its voice; processModule runs on the audio thread and allocates, locks and blocks
    nothing. The wavetables are read through the config's list (owned by the wavetable manager). */
class WavetableOscillator : public ModuleOfKind<WavetableOscillatorIdentifier, WavetableOscillatorConfig>
{
public:
    static constexpr int numberOfMipThresholds = 11;

    WavetableOscillator();

    void initalizeInternal() override;
    /** Sets the mip thresholds to r / 2048 ... r / 2 for the rate r the module will run at (the
        nominal rate times the economy factor), then the base behaviour. */
    void setCurrentPlaybackSampleRate(double rate) override;
    void processModule() override;
    /** Renders one block of each of `count` wavetable oscillators; their sample loops run sixteen
        per vector where the CPU runs AVX-512, eight where it runs AVX2. The result is exactly that
        of each one's processModule (BatchKernels.h). [audio] */
    static void processBlocks(ModuleBase* const* oscillators, int count) noexcept;

    /** Mip threshold k (0..10) in Hz: level k serves pitches from threshold k - 1 to threshold
        k + 1; threshold 10 is the highest frequency played. 0 outside 0..10. */
    float getMipThresholdHz(int k) const noexcept;

protected:
    /** Clears both outputs; phase and smoothing carry on. [audio] */
    void switchChanged(int onOff) override;

private:
    /** The two mip levels of both wavetables that the block's pitch plays, and the crossfade between
        the levels. */
    struct MipPair
    {
        const float* lowerA;
        const float* upperA;
        const float* lowerB;
        const float* upperB;
        int lowerMask;
        int upperMask;
        float lowerScale;
        float upperScale;
        /** 0 at the lower threshold, 1 at the upper; below threshold 0 it runs down to -1 at 0 Hz. */
        float crossfade;
    };

    /** Oscillators whose sample loops run side by side at most. */
    static constexpr int laneCount = 32;

    void setThresholdsFor(double rateHz) noexcept;
    void renderSilence() noexcept;

    // The block's steps, in the order processModule takes them.
    /** Reads the block's inputs. */
    void sumInputs() noexcept;
    /** The block's frequency from the tuning, the keyboard and the inputs, held within the highest
        mip threshold either way; false when it is not a number or no rate is set. */
    bool blockFrequencyHz(float& frequencyHz) const noexcept;
    /** The blend of the two wavetables, 0..1: the fader input while its last cable's source is
        on, else the parameter. */
    float tableFader() const noexcept;
    /** The two wavetables the indices pick; false when either index lies outside the list. */
    bool findWavetables(const Wavetable*& tableA, const Wavetable*& tableB) const noexcept;
    /** The mip levels around the frequency's magnitude and the crossfade between them. */
    MipPair mipPairFor(float frequencyHz, const Wavetable& tableA, const Wavetable& tableB) const noexcept;
    /** Everything before the sample loop: inputs, frequency, fader, wavetables, mip pair and the
        loop's increments, kept in the block values below. False when the block was silenced. */
    bool beginCycles() noexcept;
    /** The sample loop: phase, sync, both levels of both wavetables, blend, smoothing. The scalar
        twin of the octets. */
    void renderCycles() noexcept;
    /** The sample loops of `count` (1..laneCount) oscillators with the same block length. */
    static void renderLanes(WavetableOscillator* const* oscillators, int count) noexcept;
#if VECTOR_KERNELS
    /** The sample loops eight oscillators per vector, each lane renderCycles' arithmetic. */
    AVX2_KERNEL_TARGET static void renderOctets(WavetableOscillator* const* oscillators, int count) noexcept;
    /** The same with sixteen oscillators per vector. */
    AVX512_KERNEL_TARGET static void renderSixteens(WavetableOscillator* const* oscillators, int count) noexcept;
#endif

    // This block's inputs, from sumInputs: the first sample of the pitch block, the frequency and
    // fader values, and the sync block (read through, never written).
    float pitchInput = 0.0f;
    float frequencyInput = 0.0f;
    const float* syncInput = silentBlock();
    float faderInput = 0.0f;
    float syncSum[maximumSamplesPerRender] {};

    float audioBuffer[maximumSamplesPerRender] {};
    float syncOutBuffer[maximumSamplesPerRender] {};

    // This block's values, from beginCycles.
    MipPair blockMips {};
    float blockStartIncrement = 0.0f;
    float blockIncrementStep = 0.0f;
    float blockFader = 0.0f;
    bool blockFollowsSync = false;

    float phase = 0.0f;
    float previousFrequencyHz = 0.0f;
    float smoothedOutput = 0.0f;
    float mipThresholdsHz[numberOfMipThresholds] {};
    // The rate the thresholds were computed for: economy mode changes the running rate without a
    // call, so the block compares and recomputes.
    double thresholdRateHz = 0.0;
};
