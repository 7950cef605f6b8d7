#pragma once

#include "Configs/GeneratedConfigs/RingModConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/RingModIdentifier.h"
#include "Modules/InsertEffectFrame.h"

/** The ring modulator insert effect: multiplies the voice's signal by an internal sine oscillator.

    Inputs: 0 audio; 1 frequency modulation in semitones; 2 a value that is summed and not used.
    Parameters (mapped): 0 InputMix; 1 SineFreq in Hz (4..4000); 2 Amount, the depth 0..1 (at 0 the
    ring path is the input times 1.2, at 1 it is half the sine times the input); 3 OutVol, which,
    unlike the other insert effects, scales the whole output, dry path included. Switching keeps the
    oscillator phase and the mix state. A non-finite phase step silences the oscillator for the block.

    Owned by its note voice; processModule runs on the audio thread and allocates nothing. */
class RingMod : public InsertEffectFrame<RingModIdentifier, RingModConfig>
{
public:
    /** Clears the output and the oscillator phase, and starts the mix law again. */
    void initalizeInternal() override;
    void processModule() override;

private:
    float phaseRadians = 0.0f;
};
