#pragma once

#include "Modules/LadderCore.h"
#include "Modules/LadderQuad.h"
#include "Configs/GeneratedConfigs/SingleFilterConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/SingleFilterIdentifier.h"
#include "Modules/ModuleOfKind.h"

/** The note voice's main filter: one four-stage ladder (LadderCore.h) whose input and stage
    outputs are mixed into one of six responses (two- and four-pole low-pass, band-pass, high-pass).

    Pins: input 0 audio (block), 1 cutoff modulation in semitones (block, first sample read once
    per block), 2 resonance modulation (value, factor 1 + v). Output 0 the filtered audio.
    Parameters (mapped): 0 Freq, cutoff in Hz; 1 Res, 0.0001..4.1; 2 FilterType, 0..5
    truncated (outside the rows: the first or last row).
    The cutoff glides a tenth of the way to its target per block and stays at or below 12428.848 Hz
    (less at low rates, see LadderCore::limitedCutoffHz); the step gain glides 5 % per step. In
    economy mode the ladder steps twice per sample, so the response does not change.

    Owned by its voice. processModule runs on the audio thread and allocates nothing; a switch
    (from the message thread) restarts the whole filter at the next block. */
class SingleFilter : public ModuleOfKind<SingleFilterIdentifier, SingleFilterConfig>
{
public:
    static constexpr auto& sTableSingleFilterTypeCoeff = LadderCore::responseTable;

    SingleFilter();
    ~SingleFilter() override = default;

    void initalizeInternal() override;
    /** Renders one block. [audio] */
    void processModule() override;
    /** Renders one block of each of `count` single filters, their ladders stepped side by side;
        the result is exactly that of each filter's processModule (BatchKernels.h). [audio] */
    static void processBlocks(ModuleBase* const* filters, int count) noexcept;

protected:
    /** A switch restarts the filter: silence, the cutoff from 440 Hz, the step gain at its target. [audio] */
    void switchChanged(int onOff) override;

private:
    /** Ladders stepped side by side at most (enough independent chains to fill the CPU): four
        AVX-512 octets, or up to four AVX quads at a time (their sixteen registers hold no more). */
    static constexpr int laneCount = 32;
    static constexpr int quadLaneCount = 16;
    /** The step gain's glide toward its target, per step. */
    static constexpr double stepGainGlidePerStep = 0.05;

    /** Gathers the inputs and sets this block's cutoff and settings but the compensation. False
        when there is no config: the output is then silent and the ladder does not run. */
    bool beginBlock() noexcept;
    /** The rest of the block's settings of `count` filters that began it: the resonance
        compensation and the step-gain target of their cutoffs. */
    static void finishSettings(SingleFilter* const* filters, int count) noexcept;
    /** Steps the ladders of `count` (1..laneCount) filters that began a block with the same block
        length and mode: eight at a time where the CPU runs AVX-512, several four by four in
        LadderQuad where it runs AVX, else one by one. */
    template <bool economy>
    static void renderLanes(SingleFilter* const* filters, int count) noexcept;
#if AVX_KERNELS
    template <bool economy>
    AVX_KERNEL_TARGET static void renderQuads(SingleFilter* const* filters, int count) noexcept;
#endif
#if VECTOR_KERNELS
    /** renderQuads eight lanes per vector (LadderOctet.h); compiled for the instruction set of the
        function it is inlined into. */
    template <bool economy>
    static void renderOctets(SingleFilter* const* filters, int count) noexcept;
    template <bool economy>
    AVX512_KERNEL_TARGET static void renderOctetsAvx512(SingleFilter* const* filters, int count) noexcept;
#endif
    /** The one-filter loop, Ladder::step per sample: the scalar twin of the quads. */
    template <bool economy>
    void renderAlone() noexcept;

    float output[maximumSamplesPerRender] {};
    // The block's audio input (blockInput), read by the sample loops.
    const float* audioIn = silentBlock();
    float audioSum[maximumSamplesPerRender] {};

    LadderCore::Ladder ladder;
    float cutoffHz = 440.0f;
    double stepGain = 650.0;
    bool firstBlock = true;
    // This block's settings, from beginBlock.
    LadderCore::Settings blockSettings;
    double blockGainTarget = 0.0;
};
