#include "Modules/SingleFilter.h"

#include "Configs/GeneratedConfigs/SingleFilterConfig.h"
#include "Misc/ValueCurves.h"
#include "Modules/BatchKernels.h"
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

bool SingleFilter::beginBlock() noexcept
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
        return false;
    }

    const float targetHz = config->mapped(freqParameter) * semitonesToRatio(cutoffIn[0]);
    // A NaN or infinite target (a bad value from a preset or OSC) leaves the cutoff where it is
    // instead of poisoning the filter's memory for good.
    if (std::isfinite(targetHz))
        cutoffHz = cutoffHz + cutoffGlidePerBlock * (targetHz - cutoffHz);
    const bool economy = econMode == 1;
    cutoffHz = static_cast<float>(LadderCore::limitedCutoffHz(cutoffHz, sampleRate, economy));

    blockSettings.resonance = LadderCore::limitedResonance(config->mapped(resParameter), resonanceIn);
    blockSettings.weights = LadderCore::responseWeights(config->mapped(filterTypeParameter));
    blockSettings.compensation = LadderFormulas::resonanceCompensation(cutoffHz);

    blockGainTarget = LadderCore::stepGainTarget(cutoffHz, sampleRate, economy);
    if (firstBlock)
    {
        stepGain = blockGainTarget;
        firstBlock = false;
    }
    return true;
}

template <bool economy>
void SingleFilter::renderLanes(SingleFilter* const* filters, int count) noexcept
{
    // The lanes' state in locals; each lane's arithmetic is exactly the one-filter loop's, only
    // the lanes' steps alternate so that their latency chains overlap.
    using Curve = LadderCore::FeedbackCurve;
    LadderCore::Ladder ladders[laneCount];
    LadderCore::Settings settings[laneCount];
    double gains[laneCount], targets[laneCount];
    const float* inputs[laneCount];
    float* outputs[laneCount];
    for (int l = 0; l < count; ++l)
    {
        SingleFilter& f = *filters[l];
        ladders[l] = f.ladder;
        settings[l] = f.blockSettings;
        gains[l] = f.stepGain;
        targets[l] = f.blockGainTarget;
        inputs[l] = f.audioIn;
        outputs[l] = f.output;
    }

    const int n = filters[0]->samplesPerRender;
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < count; ++l)
        {
            double& g = gains[l];
            g -= stepGainGlidePerStep * (g - targets[l]);
            const float first = ladders[l].step<Curve::rational>(settings[l], g, inputs[l][i]);
            if constexpr (economy)
            {
                // Two steps per sample at half the rate keep the full rate's response.
                g -= stepGainGlidePerStep * (g - targets[l]);
                const float second = ladders[l].step<Curve::rational>(settings[l], g, inputs[l][i]);
                outputs[l][i] = (first + second) / 2.0f;
            }
            else
                outputs[l][i] = first;
        }

    for (int l = 0; l < count; ++l)
    {
        filters[l]->ladder = ladders[l];
        filters[l]->stepGain = gains[l];
    }
}

void SingleFilter::processModule()
{
    ModuleBase* self = this;
    processBlocks(&self, 1);
}

void SingleFilter::processBlocks(ModuleBase* const* filters, int count) noexcept
{
    renderInLaneGroups<SingleFilter, laneCount>(
        filters, count, [](SingleFilter& f) { return f.beginBlock(); },
        [](const SingleFilter& f) { return 2 * f.samplesPerRender + (f.econMode == 1 ? 1 : 0); },
        [](SingleFilter* const* lanes, int lanesTaken)
        {
            if (lanes[0]->econMode == 1)
                renderLanes<true>(lanes, lanesTaken);
            else
                renderLanes<false>(lanes, lanesTaken);
        });
}
