#pragma once

#include "Configs/GeneratedConfigs/ChorusConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/ChorusIdentifier.h"
#include "Modules/MasterEffect.h"
#include "Modules/VectorKernels.h"

/** A stereo chorus: six short delay lines, three per side, whose delays are swept around a common
    base delay by three oscillators at the rate, 0.707106 and 0.353553 times the rate; each line
    feeds back its own read value, subtracted. Each side hears the mean of its three lines.

    Inputs: 0/1 left and right blocks; 2, 3 summed, no effect; 4 mix and 5 volume modulation
    (factors). Parameters (mapped): InputMix; Rate Hz; Depth 0..1; ModShape (exactly 0 sine, 0.5
    square, 1 ramp, anything else no modulation); HostSync (sync when not 0: Rate's normalised value
    picks a note length); Feedback 0..0.98; DelayTime s (used within 0..0.4); Spread 0..1 (deepens
    the sweep by up to 5.9 %); OutputVol. Switching resets everything, lines included. Owned by the
    effect voice (about 0.8 MB of lines inside the module); processModule [audio]. */
class Chorus : public MasterEffect<ChorusIdentifier, ChorusConfig>
{
public:
    static constexpr int numberOfLines = 6;
    static constexpr int numberOfOscillators = 3;
    static constexpr int longestLine = 16384;
    static constexpr int lineLengths[numberOfLines] = { 16384, 16380, 16376, 16372, 16384, 16380 };

    void initalizeInternal() override;
    void processModule() override;

private:
    static constexpr double delaySmoothing = 0.00005;
    // Each side hears the mean of its lines.
    static constexpr double perSide = 1.0 / (numberOfLines / 2);

    enum class Sweep
    {
        sine,
        glide,
        none
    };

    /** Sets up the oscillators for this block by shape; returns the per-sample form. */
    Sweep prepareOscillators(float shape, float rateHz, int n) noexcept;
    template <Sweep sweep>
    void render(int n, double depthSemitones, float feedback) noexcept;
#if AVX_KERNELS
    /** render with the lines side by side, four per vector (to the bit the same). */
    template <Sweep sweep>
    AVX_KERNEL_TARGET void renderSideBySide(int n, double depthSemitones, float feedback) noexcept;
#endif

    /** Stores logical sample `position` of line j, and its copy in the margin if it has one. */
    void storeInLine(int j, int position, double value) noexcept
    {
        double* line = lines[j];
        line[position + 1] = value;
        if (position < 3)
            line[lineLengths[j] + 1 + position] = value;
        else if (position == lineLengths[j] - 1)
            line[0] = value;
    }

    // Line j holds logical sample p at [p + 1], with copies of its last sample before its start and
    // of its first three after its end: the four samples around any read position lie side by side.
    double lines[numberOfLines][longestLine + 4];
    int writePositions[numberOfLines] {};
    double smoothedDelays[numberOfLines] {};
    double smoothedBaseSeconds = 0.0;

    double sinePhases[numberOfOscillators] {};
    double sineSteps[numberOfOscillators] {};
    double sineCosines[numberOfOscillators] {};
    double sinePrevious[numberOfOscillators] {};
    double sineBeforePrevious[numberOfOscillators] {};
    float rampPhases[numberOfOscillators] {};
    float squarePhases[numberOfOscillators] {};
    float squareValues[numberOfOscillators] {};
    float reached[numberOfOscillators] {};
    float glideSteps[numberOfOscillators] {};
};
