#pragma once

#include "Configs/GeneratedConfigs/PhaserConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/PhaserIdentifier.h"
#include "Modules/MasterEffect.h"

/** A stereo phaser: six first-order all-pass stages per channel swept together by one
    low-frequency oscillator, feedback from the last stage to the first, and a choice of the stage
    that is heard. The dry path carries 0.55 times the input.

    Inputs: 0/1 left and right blocks; 2 mix, 3 volume, 4 sweep-start and 5 amount modulation
    (factors); 6 rate modulation in semitones. Parameters (mapped): InputMix; LfoShape (exactly 1
    sine, 3 square, 5 ramp, anything else holds the sweep at its start); Amount 0..1; SweepStart Hz;
    Resonance (used within 0.0001..0.98); Rate Hz; NumStages (1..5 pick that stage, anything else
    the sixth); HostSync (sync when exactly 1: Rate's normalised value picks a note length);
    OutputVol. The sweep frequency stays within 6..18000 Hz and below the Nyquist frequency.
    Switching resets everything. Owned by the effect voice; processModule [audio]. */
class Phaser : public MasterEffect<PhaserIdentifier, PhaserConfig>
{
public:
    static constexpr int numberOfStages = 6;

    void initalizeInternal() override;
    void processModule() override;

private:
    struct Channel
    {
        double state[numberOfStages] {};
        double previousInput[numberOfStages] {};
        float feedback = 0.0f;
    };

    /** The oscillator's value for this block, advancing its phase. */
    float oscillatorValue(float shape, float rateHz, int n) noexcept;
    template <bool saturatingSecondStage>
    void processChannel(Channel& channel, const float* input, float* output, int n, double k1, double k2,
                        float resonance, int tapStage) noexcept;

    Channel channels[2];
    float sinePhase = 0.0f;
    float squarePhase = 0.0f;
    float squareValue = 1.0f;
    float rampPhase = 0.0f;
};
