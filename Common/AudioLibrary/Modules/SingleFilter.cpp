#include "Modules/SingleFilter.h"

#include "Configs/GeneratedConfigs/SingleFilterConfig.h"
#include "Misc/ValueCurves.h"
#include "Modules/BatchKernels.h"
#include "Modules/LadderQuad.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

#include <cmath>

namespace
{
enum Parameter
{
    freqParameter = SingleFilterConfig::freq,
    resParameter = SingleFilterConfig::res,
    filterTypeParameter = SingleFilterConfig::filterType
};

constexpr float cutoffGlidePerBlock = 0.1f;
} // namespace

ModuleBase* createModuleSingleFilter()
{
    auto* module = new SingleFilter();
    module->initalizeInternal();
    return module;
}

SingleFilter::SingleFilter()
{
    bindOutputPin(0, output);
}

void SingleFilter::initalizeInternal()
{
    cleanBuffer(output);
    ladder = LadderCore::Ladder {};
    cutoffHz = 440.0f;
    stepGain = 650.0;
    firstBlock = true;
}

void SingleFilter::switchChanged(int)
{
    initalizeInternal();
}

bool SingleFilter::beginBlock() noexcept
{
    audioIn = blockInputOf(0, audioSum);
    const float cutoffIn = blockInputFirstSampleOf(1);
    const float resonanceIn = valueInputOf(2);
    if (config == nullptr)
    {
        cleanBuffer(output);
        return false;
    }

    float targetHz = config->mapped(freqParameter) * semitonesToRatio(cutoffIn);
    if (targetHz < static_cast<float>(LadderCore::lowestCutoffHz))
        targetHz = static_cast<float>(LadderCore::lowestCutoffHz);
    // A NaN or infinite target (a bad value from a preset or OSC) leaves the cutoff where it is
    // instead of poisoning the filter's memory for good.
    if (std::isfinite(targetHz))
        cutoffHz = cutoffHz + cutoffGlidePerBlock * (targetHz - cutoffHz);
    const bool economy = econMode == 1;
    cutoffHz = static_cast<float>(LadderCore::limitedCutoffHz(cutoffHz, sampleRate, economy));

    blockSettings.resonance = LadderCore::limitedResonance(config->mapped(resParameter), resonanceIn);
    blockSettings.weights = LadderCore::responseWeights(config->mapped(filterTypeParameter));
    return true;
}

void SingleFilter::finishSettings(SingleFilter* const* filters, int count) noexcept
{
    // Apart from the walk's calls and side by side in plain arrays, the filters' long chains of
    // arithmetic overlap and the compiler runs them in vectors (same operations in each lane).
    double cutoffs[laneCount], shares[laneCount], compensations[laneCount], targets[laneCount];
    const bool economy = filters[0]->econMode == 1; // one mode per group
    for (int l = 0; l < count; ++l)
    {
        cutoffs[l] = filters[l]->cutoffHz;
        shares[l] = cutoffs[l] / filters[l]->sampleRate;
    }
    for (int l = 0; l < count; ++l)
        compensations[l] = LadderFormulas::resonanceCompensation(cutoffs[l]);
    if (economy)
        for (int l = 0; l < count; ++l)
            targets[l] = LadderCore::stepGainTargetOfShare(shares[l], true);
    else
        for (int l = 0; l < count; ++l)
            targets[l] = LadderCore::stepGainTargetOfShare(shares[l], false);
    for (int l = 0; l < count; ++l)
    {
        SingleFilter& f = *filters[l];
        f.blockSettings.compensation = compensations[l];
        f.blockGainTarget = targets[l];
        if (f.firstBlock)
        {
            f.stepGain = f.blockGainTarget;
            f.firstBlock = false;
        }
    }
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
    bool rendered = false;
#if VECTOR_KERNELS
    if (count > 1 && avx512KernelsAvailable())
    {
        renderOctetsAvx512<economy>(filters, count);
        rendered = true;
    }
#endif
#if AVX_KERNELS
    if (!rendered && count > 1 && avxKernelsAvailable())
    {
        for (int first = 0; first < count; first += quadLaneCount)
            renderQuads<economy>(filters + first, count - first < quadLaneCount ? count - first : quadLaneCount);
        rendered = true;
    }
#endif
    if (!rendered)
        for (int l = 0; l < count; ++l)
            filters[l]->renderAlone<economy>();
    // A ladder that ran away starts again from silence, and so does its block.
    for (int l = 0; l < count; ++l)
        if (filters[l]->ladder.isBroken())
        {
            filters[l]->ladder = LadderCore::Ladder {};
            cleanBuffer(filters[l]->output);
        }
}

#if AVX_KERNELS
template <bool economy>
AVX_KERNEL_TARGET void SingleFilter::renderQuads(SingleFilter* const* filters, int count) noexcept
{
    // The ladders go four by four into LadderQuad (each lane its scalar twin's arithmetic), and the
    // quads' steps alternate so that their latency chains overlap. Lanes past the last filter step
    // idle ladders on silence.
    using Curve = LadderCore::FeedbackCurve;
    constexpr int quadCount = quadLaneCount / 4;
    const int quads = (count + 3) / 4;
    static const float silence[maximumSamplesPerRender] {};
    float idleOutput[maximumSamplesPerRender];
    LadderCore::Ladder idleLadders[3];
    const LadderCore::Settings idleSettings;

    LadderCore::LadderQuad ladders[quadCount];
    LadderCore::Ladder* memories[quadCount][4];
    __m256d gains[quadCount], targets[quadCount];
    const float* inputs[quadCount][4];
    float* outputs[quadCount][4];
    for (int q = 0; q < quads; ++q)
    {
        const LadderCore::Settings* settings[4];
        double gain[4], target[4];
        for (int k = 0; k < 4; ++k)
        {
            const int l = 4 * q + k;
            SingleFilter* f = l < count ? filters[l] : nullptr;
            memories[q][k] = f != nullptr ? &f->ladder : &idleLadders[l - count];
            settings[k] = f != nullptr ? &f->blockSettings : &idleSettings;
            gain[k] = f != nullptr ? f->stepGain : 0.0;
            target[k] = f != nullptr ? f->blockGainTarget : 0.0;
            inputs[q][k] = f != nullptr ? f->audioIn : silence;
            outputs[q][k] = f != nullptr ? f->output : idleOutput;
        }
        ladders[q].load(memories[q], settings);
        gains[q] = _mm256_loadu_pd(gain);
        targets[q] = _mm256_loadu_pd(target);
    }

    // g -= 0.05 (g - target), per lane.
    const __m256d glide = _mm256_set1_pd(stepGainGlidePerStep);
    const auto glideGain = [&](int q) AVX_KERNEL_TARGET
    { gains[q] = _mm256_sub_pd(gains[q], _mm256_mul_pd(glide, _mm256_sub_pd(gains[q], targets[q]))); };
    // Each quad's inputs and outputs side by side (VectorKernels.h), one vector per sample.
    const int n = filters[0]->samplesPerRender;
    alignas(16) float laneInputs[quadCount][maximumSamplesPerRender][4];
    alignas(16) float laneOutputs[quadCount][maximumSamplesPerRender][4];
    for (int q = 0; q < quads; ++q)
        toLanes(laneInputs[q], inputs[q], n);
    for (int i = 0; i < n; ++i)
        for (int q = 0; q < quads; ++q)
        {
            const __m256d x = _mm256_cvtps_pd(_mm_load_ps(laneInputs[q][i]));
            glideGain(q);
            __m128 out = ladders[q].step<Curve::rational>(gains[q], x);
            if constexpr (economy)
            {
                // Two steps per sample at half the rate; their mean, halved exactly.
                glideGain(q);
                const __m128 second = ladders[q].step<Curve::rational>(gains[q], x);
                out = _mm_mul_ps(_mm_add_ps(out, second), _mm_set1_ps(0.5f));
            }
            _mm_store_ps(laneOutputs[q][i], out);
        }
    for (int q = 0; q < quads; ++q)
        fromLanes(outputs[q], laneOutputs[q], n);

    for (int q = 0; q < quads; ++q)
    {
        ladders[q].store(memories[q]);
        double gain[4];
        _mm256_storeu_pd(gain, gains[q]);
        for (int k = 0; k < 4 && 4 * q + k < count; ++k)
            filters[4 * q + k]->stepGain = gain[k];
    }
}
#endif

void SingleFilter::processModule()
{
    // A batch of one: the same walk as the slot-by-slot render's.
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
            finishSettings(lanes, lanesTaken);
            if (lanes[0]->econMode == 1)
                renderLanes<true>(lanes, lanesTaken);
            else
                renderLanes<false>(lanes, lanesTaken);
        });
}
