#pragma once

#include "Configs/GeneratedConfigs/PhaserFilterConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/PhaserFilterIdentifier.h"
#include "Modules/InsertEffectFrame.h"
#include "Modules/VectorKernels.h"
#include "Modules/VectorMath.h"

/** The phaser filter insert effect: four first-order all-pass stages with a saturating feedback
    loop. Its notches appear where the all-pass output and the dry signal, added by the mix law,
    cancel.

    Inputs: 0 audio; 1 frequency modulation in semitones; 2 a value that is summed and not used.
    Parameters (mapped): 0 InputMix, 1 PhaserFreq in Hz (held to 6..18000 Hz after modulation, and
    below the Nyquist frequency of the rate it runs at), 2 Res (feedback 0.0001..1), 3 NumNotches
    (not read: there are always four stages), 4 OutVol. Unlike the other insert effects, every switch
    resets it completely, so it fades in again.

    Owned by its note voice; processModule runs on the audio thread and allocates nothing. */
class PhaserFilter : public InsertEffectFrame<PhaserFilterIdentifier, PhaserFilterConfig>
{
public:
    PhaserFilter() noexcept;

    /** Clears the output, the stages and the feedback, sets the frequency glide to 440 Hz and starts
        the mix law again. */
    void initalizeInternal() override;
    void processModule() override;
    /** Renders one block of each of `count` phaser filters, their sample loops side by side; the
        result is exactly that of each one's processModule (BatchKernels.h). [audio] */
    static void processBlocks(ModuleBase* const* filters, int count) noexcept;

private:
    /** Filters whose sample loops run side by side at most. */
    static constexpr int laneCount = 32;

    void resetAfterSwitch() override { initalizeInternal(); }

    struct AllPassStage
    {
        double memory = 0.0;
        double previousInput = 0.0;
    };
    /** The memory the sample loop carries from sample to sample. */
    struct LoopState
    {
        AllPassStage stages[4];
        double feedback;
    };

    /** The block's work before the sample loop: inputs, mix law, corner and gains. False when the
        block is silent (no config). */
    bool beginPhaserBlock() noexcept;
    /** The sample loops of `count` (1..laneCount) filters with the same block length: eight per
        vector where the CPU runs AVX-512, four where it runs AVX2, else renderAlone. */
    static void renderLanes(PhaserFilter* const* filters, int count) noexcept;
    /** The sample loops with their samples alternating, renderSample per sample: the scalar twin
        of the quads. */
    static void renderAlone(PhaserFilter* const* filters, int count) noexcept;
#if VECTOR_KERNELS
    /** The sample loops `width` filters per group of vector lanes, each lane renderSample's
        arithmetic; compiled for the instruction set of the function it is inlined into. */
    template <int width>
    static void renderGroups(PhaserFilter* const* filters, int count) noexcept;
    /** Eight filters per AVX-512 vector. */
    AVX512_KERNEL_TARGET static void renderOctetsAvx512(PhaserFilter* const* filters, int count) noexcept;
    /** Four filters per AVX2 vector. */
    AVX2_KERNEL_TARGET static void renderQuads(PhaserFilter* const* filters, int count) noexcept;
#endif
    /** Sample `i` of this filter's block from `state`, which it advances. */
    void renderSample(LoopState& state, int i) noexcept;

    AllPassStage stages[4];
    double feedback = 0.0;
    double smoothedFrequencyHz = 440.0;
    // This block's values, from beginPhaserBlock.
    double blockGainA = 0.0;
    double blockGainB = 0.0;
    double blockFeedbackAmount = 0.0;
    InsertMixLaw::Gains blockGains {};
};
