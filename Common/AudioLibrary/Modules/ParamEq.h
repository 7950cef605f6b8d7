#pragma once

#include "Configs/GeneratedConfigs/ParamEqConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/ParamEqIdentifier.h"
#include "Modules/EqualiserSection.h"
#include "Modules/InsertEffectFrame.h"

/** The parametric equaliser insert effect: two peaking bands in series, coefficients recomputed
    once per block.

    Inputs: 0 audio; 1..6 values that are summed and not used. Parameters (mapped): 0 InputMix and
    7 OutputVol, both held to 0..1 before the mix law (so a volume of 1.2 acts as 1); 1 Band1Freq Hz,
    2 Band1Q 0.00001..1, 3 Band1Level dB -20..20; 4..6 the same for band 2. Switching keeps the
    section memories and the mix state.

    Owned by its note voice; processModule runs on the audio thread and allocates nothing. */
class ParamEq : public InsertEffectFrame<ParamEqIdentifier, ParamEqConfig>
{
public:
    /** Clears the output and both sections' memories, and starts the mix law again. */
    void initalizeInternal() override;
    void processModule() override;
    /** Renders one block of each of `count` effects of this kind, their sections side by side
        (EqualiserSection::renderPairs); exactly each one's processModule (BatchKernels.h). [audio] */
    static void processBlocks(ModuleBase* const* effects, int count) noexcept;

private:
    /** The block's inputs, mix law and coefficients; false when the block is silent (no config). */
    bool beginPair() noexcept;

    EqualiserSection band1;
    EqualiserSection band2;
};
