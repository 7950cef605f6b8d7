#include "Modules/DualFilter.h"

#include "Configs/GeneratedConfigs/DualFilterConfig.h"
#include "Misc/ValueCurves.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

#include <cmath>

namespace
{
enum Parameter
{
    filter1FreqParameter = 0,
    filter1ResParameter = 1,
    filter1TypeParameter = 2,
    filter2FreqParameter = 3,
    filter2ResParameter = 4,
    filter2TypeParameter = 5,
    serialParallelParameter = 6
};

constexpr double cutoffGlidePerBlock = 0.05;
constexpr double stepGainGlidePerSample = 0.05;
constexpr unsigned switchedRequest = 1u;

using Curve = LadderCore::FeedbackCurve;
} // namespace

ModuleBase* createModuleDualFilter()
{
    auto* module = new DualFilter();
    module->initalizeInternal();
    return module;
}

void DualFilter::initalizeInternal()
{
    cleanBuffer(output);
    filter1 = Channel {};
    filter2 = Channel {};
    firstBlock = true;
}

void DualFilter::configure(ConfigBase& newConfig)
{
    config = static_cast<const DualFilterConfig*>(&newConfig);
}

float* DualFilter::getOutputPin(int)
{
    return output;
}

void DualFilter::setInputPinConnection(int pin, const Connection* connection)
{
    if (pin >= 0 && pin < 5)
        inputConnections[pin] = connection;
}

void DualFilter::switchChanged(int)
{
    cleanBuffer(output);
    firstBlock = true;
}

void DualFilter::prepare(Channel& channel, float frequencyHz, float cutoffSemitones, float resonance,
                         float resonanceModulation, float filterType, bool economy) noexcept
{
    const double targetHz = static_cast<double>(frequencyHz) * semitonesToRatio(cutoffSemitones);
    // A non-finite target leaves the cutoff where it is rather than poisoning the memory for good.
    if (std::isfinite(targetHz))
        channel.cutoffHz = channel.cutoffHz - cutoffGlidePerBlock * (channel.cutoffHz - targetHz);
    channel.cutoffHz = LadderCore::limitedCutoffHz(channel.cutoffHz, sampleRate, economy);

    channel.settings.resonance = LadderCore::limitedResonance(resonance, resonanceModulation);
    channel.settings.weights = LadderCore::responseWeights(filterType);
    channel.settings.compensation = LadderFormulas::resonanceCompensation(static_cast<float>(channel.cutoffHz));
    channel.gainTarget = LadderCore::stepGainTarget(channel.cutoffHz, sampleRate, economy);
}

void DualFilter::processModule()
{

    cleanBuffer(audioIn);
    cleanBuffer(cutoffIn1);
    cleanBuffer(cutoffIn2);
    resonanceIn1 = resonanceIn2 = 0.0f;
    processInputConnection(inputConnections[0], audioIn);
    processInputConnection(inputConnections[1], cutoffIn1);
    processInputConnection(inputConnections[2], cutoffIn2);
    processInputConnection(inputConnections[3], &resonanceIn1);
    processInputConnection(inputConnections[4], &resonanceIn2);
    if (config == nullptr)
    {
        cleanBuffer(output);
        return;
    }

    const bool economy = econMode == 1;
    prepare(filter1, config->mapped(filter1FreqParameter), cutoffIn1[0], config->mapped(filter1ResParameter),
            resonanceIn1, config->mapped(filter1TypeParameter), economy);
    prepare(filter2, config->mapped(filter2FreqParameter), cutoffIn2[0], config->mapped(filter2ResParameter),
            resonanceIn2, config->mapped(filter2TypeParameter), economy);
    const bool parallel = config->mapped(serialParallelParameter) == 1.0f;

    const int n = samplesPerRender;
    if (economy)
    {
        if (firstBlock)
        {
            filter1.smoothedGain = filter1.gainTarget;
            filter2.smoothedGain = filter2.gainTarget;
            firstBlock = false;
        }
        if (parallel)
            renderEconomy<true>(n);
        else
            renderEconomy<false>(n);
    }
    else if (parallel)
        renderNormal<true>(n);
    else
        renderNormal<false>(n);
}

template <bool parallel>
float DualFilter::filterSample(double x, double gain1, double gain2) noexcept
{
    // Filter 1 always saturates its resonance through the library tanh; filter 2 does so in
    // parallel, and in series through the rational curve.
    const float first = filter1.ladder.step<Curve::libraryTanh>(filter1.settings, gain1, x);
    if constexpr (parallel)
        return (first + filter2.ladder.step<Curve::libraryTanh>(filter2.settings, gain2, x)) / 2.0f;
    else
        return filter2.ladder.step<Curve::rational>(filter2.settings, gain2, first);
}

template <bool parallel>
void DualFilter::renderNormal(int n) noexcept
{
    // The step gains move linearly from their values at the block's start to their targets.
    double gain1 = filter1.rampedGain, gain2 = filter2.rampedGain;
    const double step1 = (filter1.gainTarget - gain1) / n;
    const double step2 = (filter2.gainTarget - gain2) / n;
    for (int i = 0; i < n; ++i)
    {
        output[i] = filterSample<parallel>(audioIn[i], gain1, gain2);
        gain1 += step1;
        gain2 += step2;
    }
    filter1.rampedGain = gain1;
    filter2.rampedGain = gain2;
}

template <bool parallel>
void DualFilter::renderEconomy(int n) noexcept
{
    double gain1 = filter1.smoothedGain, gain2 = filter2.smoothedGain;
    for (int i = 0; i < n; ++i)
    {
        gain1 -= stepGainGlidePerSample * (gain1 - filter1.gainTarget);
        gain2 -= stepGainGlidePerSample * (gain2 - filter2.gainTarget);
        const float first = filterSample<parallel>(audioIn[i], gain1, gain2);
        const float second = filterSample<parallel>(audioIn[i], gain1, gain2);
        output[i] = (first + second) / 2.0f;
    }
    filter1.smoothedGain = gain1;
    filter2.smoothedGain = gain2;
}
