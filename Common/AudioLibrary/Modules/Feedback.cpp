#include "Modules/Feedback.h"

#include "Misc/ValueCurves.h"
#include "Modules/FourPointInterpolation.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/SignalGuards.h"
#include "Modules/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
enum Parameter
{
    feedbackTune = FeedbackConfig::feedbackTune,
    feedbackLevel = FeedbackConfig::feedbackLevel
};

enum Input
{
    pitchInput = 0,
    unusedInput = 1,
    signalInput = 2
};

/** The read position `writeIndex - delaySamples` brought into 0..ringLength by a true modulo (the
    delay is at most one ring), then rounded to float. A position that rounds up to the ring's
    length reads slot 0, which the interpolator wraps to. */
inline float readPosition(int writeIndex, double delaySamples) noexcept
{
    double position = writeIndex - delaySamples;
    if (position < 0.0)
        position += Feedback::ringLength;
    return static_cast<float>(position);
}
} // namespace

Feedback::Feedback()
{
    bindOutputPin(0, output);
}

void Feedback::initalizeInternal()
{
    cleanBuffer(output);
    std::fill(std::begin(ring), std::end(ring), 0.0);
    writeIndex = 1;
}

void Feedback::switchChanged(int onOff)
{
    cleanBuffer(output);
    // Switching off empties the loop, so a voice switched on again has no echoes of its last note.
    if (onOff == 0)
        std::fill(std::begin(ring), std::end(ring), 0.0);
}

double Feedback::loopPeriodSamples(float loopFrequencyHz) const noexcept
{
    const double periodSamples = sampleRate * static_cast<double>(1.0f / loopFrequencyHz);
    const double shortest = samplesPerRender + readMarginSamples;
    const double longest = ringLength - readMarginSamples;
    if (!(periodSamples >= shortest)) // NaN takes the longest
        return periodSamples < shortest ? shortest : longest;
    return periodSamples > longest ? longest : periodSamples;
}

void Feedback::processModule()
{
    if (config == nullptr)
        return;

    float inputSum[maximumSamplesPerRender];
    const float pitchSemitones = valueInput(inputConnections[pitchInput]);
    const float* input = blockInput(inputConnections[signalInput], inputSum);
    // The loop runs through the mixer back into this ring: a NaN let in would come round again
    // and again. A block that brings one is taken as silence.
    if (SignalGuards::anyBrokenIn(input, samplesPerRender))
        input = silentBlock();

    const float frequencyHz = static_cast<float>(baseFrequencyHz) * config->mapped(feedbackTune) * semitonesToRatio(pitchSemitones);
    const int n = samplesPerRender;
    const double readDelaySamples = loopPeriodSamples(frequencyHz) - n;
    // The level row: 0..1.1.
    const float level = SignalGuards::heldWithin(config->mapped(feedbackLevel), 0.0f, 1.1f);

    // The saturator's arguments first, then their tangents four at a time.
    alignas(32) double drive[maximumSamplesPerRender];
    int w = writeIndex;
    for (int i = 0; i < n; ++i)
    {
        // Read before writing: the slot at w still holds the oldest sample of the ring.
        const double v = readFourPoint(ring, ringLength, readPosition(w, readDelaySamples));
        ring[w] = input[i];
        w = w + 1 == ringLength ? 0 : w + 1;
        drive[i] = v * 10.0 * level;
    }
    writeIndex = w;
    const VectorMath::TanhOfFour tanh = VectorMath::tanhOfFour();
    static_assert(maximumSamplesPerRender % VectorMath::tanhLanes == 0, "whole groups of lanes");
    const int groups = (n + VectorMath::tanhLanes - 1) / VectorMath::tanhLanes;
    for (int i = n; i < groups * VectorMath::tanhLanes; ++i)
        drive[i] = 0.0;
    for (int g = 0; g < groups; ++g)
        tanh(drive + g * VectorMath::tanhLanes);
    for (int i = 0; i < n; ++i)
        output[i] = static_cast<float>(drive[i]);
}

ModuleBase* createModuleFeedback()
{
    auto* module = new Feedback();
    module->initalizeInternal();
    return module;
}
