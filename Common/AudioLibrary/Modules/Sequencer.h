#pragma once

#include "Configs/GeneratedConfigs/SequencerConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/SequencerIdentifier.h"
#include "Modules/ModuleOfKind.h"

class Connection;

/** The 16-step modulation sequencer of the modulation voice: steps through a loop of step levels at
    a free rate or a tempo-synced note length per step, forward, ping-pong or once, optionally
    restarting with every note, and publishes a smoothed value once per block.

    Inputs (single values): 0 the keyboard follow's gate state (1 note started, 3 note released);
    1 rate pitch in semitones (read only while its last cable's source is on; 24 keeps the period);
    2 smoothing modulation, a factor (1 + value) on the smoothing coefficient. Outputs (single
    values): 0 the value -1..+1, 1 the current step 0..15.

    The step always stays within 0..15, whatever the loop start, loop end and direction.

    Owned by its voice. processModule runs on the audio thread and allocates nothing; the switch may
    change from the message thread at any time (the outputs are zeroed at the next block). */
class Sequencer : public ModuleOfKind<SequencerIdentifier, SequencerConfig>
{
public:
    static constexpr int numberOfSteps = 16;

    Sequencer();

    void initalizeInternal() override;
    void processModule() override;

protected:
    void switchChanged(int onOff) override;

private:
    /** Step period in seconds for this block's settings and rate input. */
    double stepPeriodSeconds(float ratePitchSemitones) const noexcept;
    /** Moves to the next step of the loop, or turns, or stays, as the loop direction says. */
    void advance() noexcept;
    /** Level of `step` in 0..1 (the step-level parameter's normalised value). */
    float stepLevel(int step) const noexcept;

    float valueOutput = 0.0f;
    float stepOutput = 0.0f;
    int step = 0;
    int direction = 1;
    float elapsedSeconds = 0.0f;
    float smoothedLevel = 0.0f;
};
