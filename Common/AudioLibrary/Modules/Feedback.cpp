#include "Modules/Feedback.h"

#include "Configs/GeneratedConfigs/FeedbackConfig.h"
#include "Misc/ValueCurves.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
enum Parameter
{
    feedbackTune = 0,
    feedbackLevel = 1
};

enum Input
{
    pitchInput = 0,
    unusedInput = 1,
    signalInput = 2
};

/** Ring index of `index`, for any int (a true modulo, never negative). */
inline int ringSlot(int index) noexcept
{
    const int slot = index % Feedback::ringLength;
    return slot < 0 ? slot + Feedback::ringLength : slot;
}
} // namespace

void Feedback::initalizeInternal()
{
    cleanBuffer(output);
    std::fill(std::begin(ring), std::end(ring), 0.0);
    writeIndex = 1;
}

void Feedback::configure(ConfigBase& newConfig)
{
    config = static_cast<FeedbackConfig*>(&newConfig);
}

float* Feedback::getOutputPin(int)
{
    return output;
}

void Feedback::setInputPinConnection(int pin, const Connection* connection)
{
    if (pin >= 0 && pin < numberOfInputs)
        inputConnections[pin] = connection;
}

void Feedback::setModuleOnOff(int onOff)
{
    ModuleBase::setModuleOnOff(onOff);
    // Switching off empties the loop, so a voice switched on again has no echoes of its last note.
    pendingReset.request(onOff == 0 ? clearOutputRequest | clearRingRequest : clearOutputRequest);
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
    const unsigned reset = pendingReset.take();
    if ((reset & clearOutputRequest) != 0)
        cleanBuffer(output);
    if ((reset & clearRingRequest) != 0)
        std::fill(std::begin(ring), std::end(ring), 0.0);
    if (config == nullptr)
        return;

    float input[maximumSamplesPerRender];
    cleanBuffer(input);
    float pitchSemitones = 0.0f;
    float unused = 0.0f;
    processInputConnection(inputConnections[pitchInput], &pitchSemitones);
    processInputConnection(inputConnections[unusedInput], &unused);
    processInputConnection(inputConnections[signalInput], input);

    const float frequencyHz = static_cast<float>(baseFrequencyHz) * config->mapped(feedbackTune) * semitonesToRatio(pitchSemitones);
    const int n = samplesPerRender;
    const double readDelaySamples = loopPeriodSamples(frequencyHz) - n;
    const float level = config->mapped(feedbackLevel);

    int w = writeIndex;
    for (int i = 0; i < n; ++i)
    {
        const float r = static_cast<float>(w - readDelaySamples);
        const int j = static_cast<int>(r);
        const double t = r - static_cast<float>(j);
        const double ym1 = ring[ringSlot(j - 1)];
        const double y0 = ring[ringSlot(j)];
        const double y1 = ring[ringSlot(j + 1)];
        const double y2 = ring[ringSlot(j + 2)];

        // Four-point cubic Lagrange interpolation.
        const double c = (t * t - 1.0) * 0.16666666667;
        const double h = (t + 1.0) * 0.5;
        const double v = y0 + t * (c * y2 + (h - 3.0 * c) * y1 + (3.0 * c - t) * y0 + (h - 1.0 - c) * ym1);

        ring[w] = input[i];
        w = w + 1 == ringLength ? 0 : w + 1;
        output[i] = static_cast<float>(std::tanh(v * 10.0 * level));
    }
    writeIndex = w;
}

ModuleBase* createModuleFeedback()
{
    auto* module = new Feedback();
    module->initalizeInternal();
    return module;
}
