#include "Modules/SingleFilter.h"

#include "Configs/GeneratedConfigs/SingleFilterConfig.h"
#include "Misc/ValueCurves.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

#include <cmath>

namespace
{
enum Parameter
{
    freqParameter = 0,
    resParameter = 1,
    filterTypeParameter = 2
};

constexpr float cutoffGlidePerBlock = 0.1f;
constexpr double stepGainGlidePerStep = 0.05;
} // namespace

ModuleBase* createModuleSingleFilter()
{
    auto* module = new SingleFilter();
    module->initalizeInternal();
    return module;
}

void SingleFilter::initalizeInternal()
{
    cleanBuffer(output);
    ladder = LadderCore::Ladder {};
    cutoffHz = 440.0f;
    stepGain = 650.0;
    firstBlock = true;
}

void SingleFilter::configure(ConfigBase& newConfig)
{
    config = static_cast<const SingleFilterConfig*>(&newConfig);
}

float* SingleFilter::getOutputPin(int)
{
    return output;
}

void SingleFilter::setInputPinConnection(int pin, const Connection* connection)
{
    if (pin >= 0 && pin < 3)
        inputConnections[pin] = connection;
}

void SingleFilter::switchChanged(int)
{
    initalizeInternal();
}

void SingleFilter::processModule()
{
    cleanBuffer(audioIn);
    cleanBuffer(cutoffIn);
    resonanceIn = 0.0f;
    processInputConnection(inputConnections[0], audioIn);
    processInputConnection(inputConnections[1], cutoffIn);
    processInputConnection(inputConnections[2], &resonanceIn);
    if (config == nullptr)
    {
        cleanBuffer(output);
        return;
    }

    const float targetHz = config->mapped(freqParameter) * semitonesToRatio(cutoffIn[0]);
    // A NaN or infinite target (a bad value from a preset or OSC) leaves the cutoff where it is
    // instead of poisoning the filter's memory for good.
    if (std::isfinite(targetHz))
        cutoffHz = cutoffHz + cutoffGlidePerBlock * (targetHz - cutoffHz);
    const bool economy = econMode == 1;
    cutoffHz = static_cast<float>(LadderCore::limitedCutoffHz(cutoffHz, sampleRate, economy));

    LadderCore::Settings settings;
    settings.resonance = LadderCore::limitedResonance(config->mapped(resParameter), resonanceIn);
    settings.weights = LadderCore::responseWeights(config->mapped(filterTypeParameter));
    settings.compensation = LadderFormulas::resonanceCompensation(cutoffHz);

    const double target = LadderCore::stepGainTarget(cutoffHz, sampleRate, economy);
    if (firstBlock)
    {
        stepGain = target;
        firstBlock = false;
    }

    using Curve = LadderCore::FeedbackCurve;
    const int n = samplesPerRender;
    double g = stepGain;
    if (economy)
    {
        for (int i = 0; i < n; ++i)
        {
            g -= stepGainGlidePerStep * (g - target);
            const float first = ladder.step<Curve::rational>(settings, g, audioIn[i]);
            g -= stepGainGlidePerStep * (g - target);
            const float second = ladder.step<Curve::rational>(settings, g, audioIn[i]);
            output[i] = (first + second) / 2.0f;
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            g -= stepGainGlidePerStep * (g - target);
            output[i] = ladder.step<Curve::rational>(settings, g, audioIn[i]);
        }
    }
    stepGain = g;
}
