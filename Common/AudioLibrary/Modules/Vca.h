#pragma once

#include "Configs/GeneratedConfigs/VcaConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/VcaIdentifier.h"
#include "Modules/ModuleOfKind.h"

/** The voice's output amplifier: scales an audio block by a level that envelope sources open and
    other sources modulate, gliding the gain linearly across each block.

    Inputs: 0 audio block; 1 level modulation (single value). Output 0: audio. Parameter (mapped):
    Level, 0..1.2. The gain is Level x the level input when at least one envelope (a looping, ADSR
    or bounce envelope) feeds input 1, else Level alone; it is limited to 0..1.3, so a negative
    product silences and never inverts.

    Owned by its voice; processModule and processInputConnection run on the audio thread and
    allocate and lock nothing. */
class Vca : public ModuleOfKind<VcaIdentifier, VcaConfig>
{
public:
    Vca();

    void initalizeInternal() override;
    /** The framework's summing, except that envelope sources are summed apart and gate the rest:
        the pin's first value becomes envelope sum x the others' sum, or the envelope sum alone
        when the others sum to exactly 0. Counts the envelope sources in envelopeSourceCount. */
    void processInputConnection(const Connection* connection, float* destination) override;
    /** Clears the output and stores the switch; the gain is kept, so switching on glides from it. */
    void processModule() override;

    /** Highest gain, whatever Level and the envelopes ask for. */
    static constexpr float maximumGain = 1.3f;

protected:
    void switchChanged(int onOff) override;

private:
    float output[maximumSamplesPerRender] {};
    float input[maximumSamplesPerRender] {};
    double gainMemory = 0.0;
    int envelopeSourceCount = 0;
};
