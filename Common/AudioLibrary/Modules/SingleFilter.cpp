#include "Modules/SingleFilter.h"

#include "Configs/GeneratedConfigs/SingleFilterConfig.h"
#include "Misc/ValueCurves.h"
#include "Modules/BatchKernels.h"
#include "Modules/LadderPair.h"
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
void SingleFilter::renderAlone() noexcept
{
    using Curve = LadderCore::FeedbackCurve;
    const double target = blockGainTarget;
    const int n = samplesPerRender;
    double g = stepGain;
    for (int i = 0; i < n; ++i)
    {
        g -= stepGainGlidePerStep * (g - target);
        const float first = ladder.step<Curve::rational>(blockSettings, g, audioIn[i]);
        if constexpr (economy)
        {
            // Two steps per sample at half the rate keep the full rate's response.
            g -= stepGainGlidePerStep * (g - target);
            const float second = ladder.step<Curve::rational>(blockSettings, g, audioIn[i]);
            output[i] = (first + second) / 2.0f;
        }
        else
            output[i] = first;
    }
    stepGain = g;
}

template <bool economy>
void SingleFilter::renderLanes(SingleFilter* const* filters, int count) noexcept
{
    if (count == 1)
    {
        filters[0]->renderAlone<economy>();
        return;
    }
    // The ladders go two by two into LadderPair (each lane its scalar twin's arithmetic), and the
    // pairs' steps alternate so that their latency chains overlap. An odd lane out is paired with
    // an idle ladder on silence.
    using Curve = LadderCore::FeedbackCurve;
    constexpr int pairCount = laneCount / 2;
    const int lanes = 2 * ((count + 1) / 2);
    static const float silence[maximumSamplesPerRender] {};
    float idleOutput[maximumSamplesPerRender];
    const LadderCore::Ladder idleLadder;
    const LadderCore::Settings idleSettings;

    LadderCore::LadderPair pairs[pairCount];
    double gains[laneCount], targets[laneCount];
    const float* inputs[laneCount];
    float* outputs[laneCount];
    for (int l = 0; l < lanes; ++l)
    {
        SingleFilter* f = l < count ? filters[l] : nullptr;
        gains[l] = f != nullptr ? f->stepGain : 0.0;
        targets[l] = f != nullptr ? f->blockGainTarget : 0.0;
        inputs[l] = f != nullptr ? f->audioIn : silence;
        outputs[l] = f != nullptr ? f->output : idleOutput;
    }
    for (int p = 0; p < lanes / 2; ++p)
    {
        const SingleFilter* second = 2 * p + 1 < count ? filters[2 * p + 1] : nullptr;
        pairs[p].load(filters[2 * p]->ladder, filters[2 * p]->blockSettings, second != nullptr ? second->ladder : idleLadder,
                      second != nullptr ? second->blockSettings : idleSettings);
    }

    const int n = filters[0]->samplesPerRender;
    for (int i = 0; i < n; ++i)
        for (int p = 0; p < lanes / 2; ++p)
        {
            const int a = 2 * p, b = 2 * p + 1;
            gains[a] -= stepGainGlidePerStep * (gains[a] - targets[a]);
            gains[b] -= stepGainGlidePerStep * (gains[b] - targets[b]);
            float first[2];
            pairs[p].step<Curve::rational>(gains[a], gains[b], inputs[a][i], inputs[b][i], first[0], first[1]);
            if constexpr (economy)
            {
                gains[a] -= stepGainGlidePerStep * (gains[a] - targets[a]);
                gains[b] -= stepGainGlidePerStep * (gains[b] - targets[b]);
                float second[2];
                pairs[p].step<Curve::rational>(gains[a], gains[b], inputs[a][i], inputs[b][i], second[0], second[1]);
                outputs[a][i] = (first[0] + second[0]) / 2.0f;
                outputs[b][i] = (first[1] + second[1]) / 2.0f;
            }
            else
            {
                outputs[a][i] = first[0];
                outputs[b][i] = first[1];
            }
        }

    LadderCore::Ladder idle;
    for (int p = 0; p < lanes / 2; ++p)
        pairs[p].store(filters[2 * p]->ladder, 2 * p + 1 < count ? filters[2 * p + 1]->ladder : idle);
    for (int l = 0; l < count; ++l)
        filters[l]->stepGain = gains[l];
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
