#pragma once

#include "Configs/GeneratedConfigs/CrusherConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/CrusherIdentifier.h"
#include "Modules/InsertEffectFrame.h"

/** The crusher insert effect: reduces the sample rate (sample and hold) and the resolution
    (quantisation, truncating toward zero) of the voice's signal.

    Inputs: 0 audio; 1 bit-crush modulation and 2 rate-crush modulation, factors (1 + value).
    Parameters (mapped): 0 InputMix and 3 OutVol, both held to 0..1 before the mix law (so a volume
    of 1.2 acts as 1); 1 BitCrush 0.5..0.85, quantising to 2^(16 (1 - b)) steps per unit (8 bits at
    0.5; a product of 1 or more keeps whole numbers only); 2 RateCrush 0..1, a hold of 64 x the
    smoothed value samples. Switching keeps the hold, the smoothed rate and the mix state.

    Owned by its note voice; processModule runs on the audio thread and allocates nothing. */
class Crusher : public InsertEffectFrame<CrusherIdentifier, CrusherConfig>
{
public:
    /** Clears the output, the hold clock, the held sample and the smoothed rate, and starts the mix
        law again. */
    void initalizeInternal() override;
    void processModule() override;

private:
    double holdClockSeconds = 0.0;
    float heldSample = 0.0f;
    float smoothedRate = 0.0f;
};
