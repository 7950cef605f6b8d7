#pragma once

#include "Configs/GeneratedConfigs/ShelvingEqConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/ShelvingEqIdentifier.h"
#include "Modules/EqualiserSection.h"
#include "Modules/InsertEffectFrame.h"

/** The shelving equaliser insert effect: a low shelf followed by a high shelf, coefficients
    recomputed once per block.

    Inputs: 0 audio; 1..4 values that are summed and not used. Parameters (mapped): 0 InputMix and
    5 OutputVol, used as they come (a volume of 1.2 gives 1.2 times the wet level); 1 LowFreq Hz,
    2 LowLevel dB -20..20, 3 HighFreq Hz, 4 HighLevel dB -20..20. Switching keeps the section
    memories and the mix state.

    Owned by its note voice; processModule runs on the audio thread and allocates nothing. */
class ShelvingEq : public InsertEffectFrame<ShelvingEqIdentifier, ShelvingEqConfig>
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

    EqualiserSection lowShelf;
    EqualiserSection highShelf;
};
