#pragma once

#include "Configs/GeneratedConfigs/WavetableLfoConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/WavetableLfoIdentifier.h"
#include "Modules/ModuleOfKind.h"

class Connection;

/** The block-rate LFO of the modulation voice: two of the 16 shape tables (WavetableLfoTables.h),
    each at its own phase offset, blended, scaled by a modulatable level and faded in after a start
    delay. The rate is free in Hz or a tempo-synced note length, follows a pitch input, and notes
    restart it according to the retrigger switch.

    Inputs (single values): 0 the keyboard follow's gate state (1 note started, 3 note released);
    1 rate pitch in semitones; 5 level modulation, a factor (1 + value); 6 wave-mix modulation;
    2, 3, 4, 7, 8 accepted and unused. Outputs (single values): 0 the LFO value, 1 the phase in
    table positions 0..256.

    Owned by its voice. processModule runs on the audio thread and allocates nothing; the switch may
    change from the message thread at any time (the outputs are zeroed at the next block). */
class WavetableLfo : public ModuleOfKind<WavetableLfoIdentifier, WavetableLfoConfig>
{
public:

    WavetableLfo();

    void initalizeInternal() override;
    void processModule() override;

    /** Fade-level step per block for a fade-in over `fadeInSeconds`. Times below the shortest
        fade-in (1 ms), NaN included, are raised to it, so the step stays finite. */
    [[nodiscard]] float calculateEnvelopeTimeStep(float fadeInSeconds) const noexcept;

    /** The shortest fade-in time, the knob's minimum. */
    static constexpr float minimumFadeInSeconds = 0.001f;

protected:
    void switchChanged(int onOff) override;

private:
    enum FadeState
    {
        waiting = 0,
        fading = 1,
        full = 2
    };

    void applyGate(float gate, bool retriggerEveryNote) noexcept;

    const float* const* shapeTables;

    float valueOutput = 0.0f;
    float phaseOutput = 0.0f;
    float phase = 0.0f;
    float fadeLevel = 0.0f;
    float delaySeconds = 0.0f;
    int fadeState = waiting;
    int heldNotes = 0;
};
