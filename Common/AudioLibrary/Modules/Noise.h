#pragma once

#include "Modules/LinearCongruentialGenerator.h"
#include "Configs/GeneratedConfigs/NoiseConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/NoiseIdentifier.h"
#include "Modules/ModuleOfKind.h"

class Connection;

/** White noise through a second-order Butterworth low-pass or high-pass filter. The modulation
    voice holds one; every note voice's mixer hears the same noise through the voice buses.

    Input 0 (a value) moves the cutoff in semitones; input 1 is accepted and unused. Output 0 is
    the block of filtered noise. The cutoff is held within 6 Hz..18 kHz and below the
    Nyquist frequency of the rate the module runs at. The noise sequence is the same after every
    creation and runs on across switching.

    Owned by its voice. processModule runs on the audio thread and allocates nothing; the switch may
    change from the message thread at any time (output and filter memory are cleared at the next
    block). */
class Noise : public ModuleOfKind<NoiseIdentifier, NoiseConfig>
{
public:
    static constexpr float minimumCutoffHz = 6.0f;
    static constexpr float maximumCutoffHz = 18000.0f;

    Noise();

    void initalizeInternal() override;
    void processModule() override;

protected:
    void switchChanged(int onOff) override;

private:
    /** Recomputes the filter for `cutoffHz` at the current rate; types other than 0 (low-pass)
        and 2 (high-pass) keep the coefficients they had. */
    void updateCoefficients(float cutoffHz, float filterType) noexcept;
    void clearFilterHistory() noexcept;

    LinearCongruentialGenerator generator;

    float output[maximumSamplesPerRender] {};
    float x = 0.0f, x1 = 0.0f, x2 = 0.0f, y = 0.0f, y1 = 0.0f, y2 = 0.0f;
    // All zero until a low- or high-pass is first computed: a filter type that selects neither
    // gives silence rather than undefined coefficients.
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    // Values the coefficients were computed for; the initial ones force the first computation.
    float lastCutoffHz = -1.0f;
    float lastFilterType = -10.0f;
    double lastInverseSampleRate = 0.0;
};
