#pragma once

#include "Modules/LadderCore.h"
#include "Modules/LadderQuad.h"
#include "Configs/GeneratedConfigs/DualFilterConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/DualFilterIdentifier.h"
#include "Modules/ModuleOfKind.h"

/** Two ladders (LadderCore.h), each with its own cutoff, resonance, response and modulation, run
    in series (the second filters the first's output) or in parallel (outputs averaged).

    Pins: input 0 audio (block); 1 and 2 cutoff modulation of filter 1 and 2 in semitones (blocks,
    first sample read once per block); 3 and 4 resonance modulation of filter 1 and 2 (values,
    factor 1 + v). Output 0 the filtered audio.
    Parameters (mapped): 0 Filter1Freq (Hz), 1 Filter1Res, 2 Filter1Type, 3 Filter2Freq,
    4 Filter2Res, 5 Filter2Type (as the single filter's), 6 SerialParallel (exactly 1: parallel,
    anything else: serial).
    The cutoffs glide 5 % of the way per block, from 0 Hz after creation, and are held as the
    single filter's (LadderCore::limitedCutoffHz). In normal mode the step
    gains move linearly to their targets across each block; in economy mode they glide 5 % per
    sample and the ladders step twice per sample. Switching keeps the ladders' memory.

    Owned by its voice. processModule runs on the audio thread and allocates nothing. */
class DualFilter : public ModuleOfKind<DualFilterIdentifier, DualFilterConfig>
{
public:
    static constexpr auto& sTableDualFilterTypeCoeff = LadderCore::responseTable;

    DualFilter();
    ~DualFilter() override = default;

    void initalizeInternal() override;
    /** Renders one block. [audio] */
    void processModule() override;
    /** Renders one block of each of `count` dual filters, their ladders stepped side by side;
        the result is exactly that of each filter's processModule (BatchKernels.h). [audio] */
    static void processBlocks(ModuleBase* const* filters, int count) noexcept;

protected:
    /** A switch clears the output and, in economy mode, starts the step gains at their targets;
        the ladders, cutoffs and gains keep their values. [audio] */
    void switchChanged(int onOff) override;

private:
    /** Filters stepped side by side at most. */
    static constexpr int laneCount = 32;

    struct Channel
    {
        LadderCore::Ladder ladder;
        LadderCore::Settings settings;
        double cutoffHz = 0.0;
        double rampedGain = 0.0;
        double smoothedGain = 650.0;
        double gainTarget = 0.0;
    };

    /** Gathers the inputs and prepares both channels for this block. False when there is no
        config: the output is then silent and the ladders do not run. */
    bool beginBlock() noexcept;
    /** The ladders of `count` (1..laneCount) filters that began a block with the same block
        length, mode and arrangement: eight at a time where the CPU runs AVX-512, several four at a
        time in LadderQuad where it runs AVX, else one by one. */
    template <bool economy, bool parallel>
    static void renderLanes(DualFilter* const* filters, int count) noexcept;
#if AVX_KERNELS
    template <bool economy, bool parallel>
    AVX_KERNEL_TARGET static void renderQuads(DualFilter* const* filters, int count) noexcept;
#endif
#if VECTOR_KERNELS
    /** renderQuads eight lanes per vector, in the compiler's vector operations; compiled for the
        instruction set of the function it is inlined into. */
    template <bool economy, bool parallel>
    static void renderOctets(DualFilter* const* filters, int count) noexcept;
    template <bool economy, bool parallel>
    AVX512_KERNEL_TARGET static void renderOctetsAvx512(DualFilter* const* filters, int count) noexcept;
#endif
    /** The one-filter loops: the scalar twin of the quads. */
    void renderAlone() noexcept;

    /** Updates a channel's cutoff, settings and step-gain target for this block. */
    void prepare(Channel& channel, float frequencyHz, float cutoffSemitones, float resonance, float resonanceModulation,
                 float filterType, bool economy) noexcept;
    template <bool parallel>
    void renderNormal(int n) noexcept;
    template <bool parallel>
    void renderEconomy(int n) noexcept;
    template <bool parallel>
    float filterSample(double x, double gain1, double gain2) noexcept;

    float output[maximumSamplesPerRender] {};
    // The block's audio input (blockInput), read by the sample loops.
    const float* audioIn = silentBlock();
    float audioSum[maximumSamplesPerRender] {};

    Channel filter1;
    Channel filter2;
    bool firstBlock = true;
    // This block's arrangement, from beginBlock.
    bool blockIsParallel = false;
};
