#pragma once

#include "Configs/GeneratedConfigs/ReverbConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/ReverbIdentifier.h"
#include "Modules/BiquadSection.h"
#include "Modules/MasterEffect.h"
#include "Modules/VectorKernels.h"

#include <cstdint>

namespace QorlReverb
{
/** A stereo room: an input high-pass and one-pole low-pass, a pre-delay line per channel with
    eight early reflections tapped from each, and a late part of eight modulated delay lines (six in
    economy mode) mixed by a Householder matrix, each high-passed, scaled by the size and damped.

    Inputs: 0/1 left and right blocks; 2, 3 summed, no effect; 4 mix, 5 volume and 6 size
    modulation (factors). Parameters (mapped): InputMix; Predelay s; Diffuse (early gain); Size
    (used within 0..0.96; 0.01 or less silences the late lines); LowCut Hz (late high-pass); HighCut
    Hz (damping, at most 9820); OutputVol; InputLowCut Hz; InputHighCut Hz. Every cut is kept below
    the Nyquist frequency. At exactly 44100 Hz the late lines are half as long and the filter
    frequencies scaled by 1.6. Switching resets everything, lines included.

    Owned by the effect voice (about 2 MB of lines inside the module); processModule [audio]. */
class Reverb : public MasterEffect<ReverbIdentifier, ReverbConfig>
{
public:
    static constexpr int numberOfLateLines = 8;
    static constexpr int economyLateLines = 6;
    static constexpr int numberOfEarlyTaps = 8;
    static constexpr int lateRingLength = 8000;
    static constexpr int preDelayLength = 96200;
    // The pre-delay lines hold a block more than their length: a block is written before it is
    // read, and a tap a whole line back still finds its sample. After their end they keep a copy
    // of their first block, so that a block's samples from any position lie side by side.
    static constexpr int preDelayStorage = preDelayLength + maximumSamplesPerRender;

    void initalizeInternal() override;
    void processModule() override;

    /** Zeroes the late rings and the pre-delay lines, keeping all other state. [audio], or before
        rendering starts. */
    void clearDelayLines() noexcept;
    /** Adds 1e-20 to `value` in place, keeping a silent signal out of denormal range. */
    static void add_dc(float& value) noexcept { value += 1e-20f; }

private:
    /** A late line. Its ring holds logical sample p at ring[p + 1], with copies of the last
        sample before the start and of the first three after the end, so that the four samples
        around any read position lie side by side. */
    struct LateLine
    {
        double ring[lateRingLength + 4];
        double offset;
        double slope;
        int counter;
        BiquadHistory<double> highPass;
        double output;
    };

    /** What a block's samples need beside the reverb's state. */
    struct Block
    {
        int leftOffsets[numberOfEarlyTaps];
        int rightOffsets[numberOfEarlyTaps];
        double leftGains[numberOfEarlyTaps];
        double rightGains[numberOfEarlyTaps];
        int delays[numberOfLateLines];
        float amplitudes[numberOfLateLines];
        int periods[numberOfLateLines];
        int lateInputOffset;
        int n;
        double wet, volume, dry;
        float h;
    };
    /** Each sample's early reflections and late-line input, per channel. */
    struct Reflections
    {
        double early[2][maximumSamplesPerRender];
        double lateIn[2][maximumSamplesPerRender];
    };
    /** The block's input through the input filters into the pre-delay lines, and the taps. */
    void preDelayBlock(const Block& b, Reflections& r) noexcept;
    /** Sample i of both outputs from the late lines' sums. */
    void outputStep(const Block& b, int i, const Reflections& r, const double (&lateSum)[2]) noexcept;
    /** Line j's modulation counter, and a new random slope when its period is over. */
    void nextModulationStep(const Block& b, int j) noexcept;
    /** Samples from now until the first of the first `lineCount` lines takes a new slope. */
    int samplesToNextSlope(const Block& b, int lineCount) const noexcept;
    /** Stores logical sample `position` of a late ring, and its copy in the margin if it has one. */
    static void storeInRing(double* ring, int position, double value) noexcept
    {
        ring[position + 1] = value;
        if (position < 3)
            ring[lateRingLength + 1 + position] = value;
        else if (position == lateRingLength - 1)
            ring[0] = value;
    }
    /** The block's samples with the first `lineCount` late lines, one line after the other. */
    void renderLineByLine(const Block& b, int lineCount) noexcept;
#if AVX_KERNELS
    /** renderLineByLine with the first `lineCount` (all or the economy's) late lines side by
        side, four per vector (to the bit the same). */
    void renderLinesSideBySide(const Block& b, int lineCount) noexcept;
    template <int lineCount>
    AVX_KERNEL_TARGET void renderLinesSideBySide(const Block& b) noexcept;
    /** Every read of the block's samples from the late rings, and the modulation steps: the rings
        are read further back than a block, so no read sees a sample the block writes. */
    template <int lineCount>
    AVX_KERNEL_TARGET void readLateLines(const Block& b, double (*reads)[numberOfLateLines]) noexcept;
#endif

    /** Recomputes each coefficient whose frequency (or the rate) changed since it was computed. */
    void updateCoefficients(float dampingHz, float inputHighCutHz, float lowCutHz, float inputLowCutHz,
                            double frequencyScale) noexcept;

    LateLine late[numberOfLateLines];
    // The lines all write at the same position.
    int lateWritePosition = 0;
    double preDelay[2][preDelayStorage + maximumSamplesPerRender];
    int preDelayPosition = 0;
    BiquadHistory<double> inputHighPass[2];
    double inputLowPass[2] {};
    std::uint32_t randomState = 10000000u;

    double damping = 0.0;
    double inputLowPassCoefficient = 0.0;
    BiquadCoefficients lateHighPassCoefficients;
    BiquadCoefficients inputHighPassCoefficients;
    float computedDampingHz = 0.0f;
    float computedInputHighCutHz = 0.0f;
    float computedLowCutHz = 0.0f;
    float computedInputLowCutHz = 0.0f;
    double computedRateHz = 0.0;
};
} // namespace QorlReverb
