#include "Modules/DualFilter.h"

#include "Configs/GeneratedConfigs/DualFilterConfig.h"
#include "Misc/ValueCurves.h"
#include "Modules/BatchKernels.h"
#include "Modules/LadderPair.h"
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

bool DualFilter::beginBlock() noexcept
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
        return false;
    }

    const bool economy = econMode == 1;
    prepare(filter1, config->mapped(filter1FreqParameter), cutoffIn1[0], config->mapped(filter1ResParameter),
            resonanceIn1, config->mapped(filter1TypeParameter), economy);
    prepare(filter2, config->mapped(filter2FreqParameter), cutoffIn2[0], config->mapped(filter2ResParameter),
            resonanceIn2, config->mapped(filter2TypeParameter), economy);
    blockIsParallel = config->mapped(serialParallelParameter) == 1.0f;

    if (economy && firstBlock)
    {
        filter1.smoothedGain = filter1.gainTarget;
        filter2.smoothedGain = filter2.gainTarget;
        firstBlock = false;
    }
    return true;
}

void DualFilter::renderAlone() noexcept
{
    const int n = samplesPerRender;
    if (econMode == 1)
    {
        if (blockIsParallel)
            renderEconomy<true>(n);
        else
            renderEconomy<false>(n);
    }
    else if (blockIsParallel)
        renderNormal<true>(n);
    else
        renderNormal<false>(n);
}

void DualFilter::processModule()
{
    if (beginBlock())
        renderAlone();
}

void DualFilter::processBlocks(ModuleBase* const* filters, int count) noexcept
{
    renderInLaneGroups<DualFilter, laneCount>(
        filters, count, [](DualFilter& f) { return f.beginBlock(); },
        [](const DualFilter& f)
        { return 4 * f.samplesPerRender + (f.econMode == 1 ? 2 : 0) + (f.blockIsParallel ? 1 : 0); },
        [](DualFilter* const* lanes, int lanesTaken)
        {
            if (lanesTaken == 1)
                lanes[0]->renderAlone();
            else if (lanes[0]->econMode == 1)
                lanes[0]->blockIsParallel ? renderLanes<true, true>(lanes, lanesTaken)
                                          : renderLanes<true, false>(lanes, lanesTaken);
            else
                lanes[0]->blockIsParallel ? renderLanes<false, true>(lanes, lanesTaken)
                                          : renderLanes<false, false>(lanes, lanesTaken);
        });
}

template <bool economy, bool parallel>
void DualFilter::renderLanes(DualFilter* const* filters, int count) noexcept
{
    // Filter 1 of two filters in one LadderPair, filter 2 of the same two in another; each lane
    // does its scalar twin's arithmetic (filterSample), and the pairs' steps alternate so that their
    // latency chains overlap. An odd filter out is paired with an idle one on silence.
    constexpr int pairCount = laneCount / 2;
    const int pairs = (count + 1) / 2;
    static const float silence[maximumSamplesPerRender] {};
    float idleOutput[maximumSamplesPerRender];
    const Channel idleChannel;

    LadderCore::LadderPair first[pairCount], second[pairCount];
    // Per lane: gains of filter 1 and 2, their per-sample steps (normal) or targets (economy).
    double gain1[laneCount], gain2[laneCount], move1[laneCount], move2[laneCount];
    const float* inputs[laneCount];
    float* outputs[laneCount];
    const int n = filters[0]->samplesPerRender;
    for (int l = 0; l < 2 * pairs; ++l)
    {
        DualFilter* f = l < count ? filters[l] : nullptr;
        const Channel& c1 = f != nullptr ? f->filter1 : idleChannel;
        const Channel& c2 = f != nullptr ? f->filter2 : idleChannel;
        if constexpr (economy)
        {
            gain1[l] = c1.smoothedGain;
            gain2[l] = c2.smoothedGain;
            move1[l] = c1.gainTarget;
            move2[l] = c2.gainTarget;
        }
        else
        {
            gain1[l] = c1.rampedGain;
            gain2[l] = c2.rampedGain;
            move1[l] = (c1.gainTarget - gain1[l]) / n;
            move2[l] = (c2.gainTarget - gain2[l]) / n;
        }
        inputs[l] = f != nullptr ? f->audioIn : silence;
        outputs[l] = f != nullptr ? f->output : idleOutput;
    }
    for (int p = 0; p < pairs; ++p)
    {
        const DualFilter& a = *filters[2 * p];
        const DualFilter* b = 2 * p + 1 < count ? filters[2 * p + 1] : nullptr;
        const Channel& b1 = b != nullptr ? b->filter1 : idleChannel;
        const Channel& b2 = b != nullptr ? b->filter2 : idleChannel;
        first[p].load(a.filter1.ladder, a.filter1.settings, b1.ladder, b1.settings);
        second[p].load(a.filter2.ladder, a.filter2.settings, b2.ladder, b2.settings);
    }

    using Curve = LadderCore::FeedbackCurve;
    // One filterSample of both lanes of pair p.
    const auto filterSamples = [&](int p, int i, float& out0, float& out1)
    {
        const int a = 2 * p, b = 2 * p + 1;
        const double x0 = inputs[a][i], x1 = inputs[b][i];
        float f0, f1;
        first[p].step<Curve::libraryTanh>(gain1[a], gain1[b], x0, x1, f0, f1);
        if constexpr (parallel)
        {
            float s0, s1;
            second[p].step<Curve::libraryTanh>(gain2[a], gain2[b], x0, x1, s0, s1);
            out0 = (f0 + s0) / 2.0f;
            out1 = (f1 + s1) / 2.0f;
        }
        else
            second[p].step<Curve::rational>(gain2[a], gain2[b], f0, f1, out0, out1);
    };
    for (int i = 0; i < n; ++i)
        for (int p = 0; p < pairs; ++p)
        {
            const int a = 2 * p, b = 2 * p + 1;
            if constexpr (economy)
            {
                for (int l : { a, b })
                {
                    gain1[l] -= stepGainGlidePerSample * (gain1[l] - move1[l]);
                    gain2[l] -= stepGainGlidePerSample * (gain2[l] - move2[l]);
                }
                float firstOut[2], secondOut[2];
                filterSamples(p, i, firstOut[0], firstOut[1]);
                filterSamples(p, i, secondOut[0], secondOut[1]);
                outputs[a][i] = (firstOut[0] + secondOut[0]) / 2.0f;
                outputs[b][i] = (firstOut[1] + secondOut[1]) / 2.0f;
            }
            else
            {
                filterSamples(p, i, outputs[a][i], outputs[b][i]);
                for (int l : { a, b })
                {
                    gain1[l] += move1[l];
                    gain2[l] += move2[l];
                }
            }
        }

    Channel idle;
    for (int p = 0; p < pairs; ++p)
    {
        DualFilter& a = *filters[2 * p];
        DualFilter* b = 2 * p + 1 < count ? filters[2 * p + 1] : nullptr;
        first[p].store(a.filter1.ladder, b != nullptr ? b->filter1.ladder : idle.ladder);
        second[p].store(a.filter2.ladder, b != nullptr ? b->filter2.ladder : idle.ladder);
    }
    for (int l = 0; l < count; ++l)
    {
        DualFilter& f = *filters[l];
        if constexpr (economy)
        {
            f.filter1.smoothedGain = gain1[l];
            f.filter2.smoothedGain = gain2[l];
        }
        else
        {
            f.filter1.rampedGain = gain1[l];
            f.filter2.rampedGain = gain2[l];
        }
    }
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
