/*
 * Runs two ladder filters over a block of audio, in series or averaged in parallel, for one module
 * or a batch. processModule passes itself to processBlocks as a batch of one; there beginBlock
 * fetches the inputs and moves the cutoffs, and filters of equal block length, mode and
 * arrangement go together to renderLanes, which picks vector or scalar loops. Ladder memory,
 * cutoffs and step gains carry over from block to block in the two channels, so beginBlock has to
 * run before the samples are rendered.
 */
#include "Modules/DualFilter.h"

#include "Configs/GeneratedConfigs/DualFilterConfig.h"
#include "Misc/ValueCurves.h"
#include "Modules/BatchKernels.h"
#include "Modules/LadderQuad.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

#include <cmath>

namespace
{
enum Parameter
{
    filter1FreqParameter = DualFilterConfig::filter1Freq,
    filter1ResParameter = DualFilterConfig::filter1Res,
    filter1TypeParameter = DualFilterConfig::filter1Type,
    filter2FreqParameter = DualFilterConfig::filter2Freq,
    filter2ResParameter = DualFilterConfig::filter2Res,
    filter2TypeParameter = DualFilterConfig::filter2Type,
    serialParallelParameter = DualFilterConfig::serialParallel
};

// Fraction of the remaining distance covered per block, so the glide time depends on the block
// length: after 20 blocks about 36 % of a jump is still left (0.95 to the power 20).
constexpr double cutoffGlidePerBlock = 0.05;
// DualFilterOctets.cpp holds its own copy of this constant. The two must change together, or the
// vector and scalar results drift apart.
constexpr double stepGainGlidePerSample = 0.05;

using Curve = LadderCore::FeedbackCurve;
} // namespace

ModuleBase* createModuleDualFilter()
{
    auto* module = new DualFilter();
    module->initalizeInternal();
    return module;
}

DualFilter::DualFilter()
{
    bindOutputPin(0, output);
}

void DualFilter::initalizeInternal()
{
    cleanBuffer(output);
    // Replaces the whole channel, so the cutoff climbs from 0 Hz again and the ladder memory is
    // lost; switchChanged, in contrast, leaves the channels alone.
    filter1 = Channel {};
    filter2 = Channel {};
    firstBlock = true;
}

// The argument is ignored: switching on and switching off do the same. The flag set here takes
// effect only when an economy block runs.
void DualFilter::switchChanged(int)
{
    cleanBuffer(output);
    firstBlock = true;
}

void DualFilter::prepare(Channel& channel, float frequencyHz, float cutoffSemitones, float resonance,
                         float resonanceModulation, float filterType, bool economy) noexcept
{
    double targetHz = static_cast<double>(frequencyHz) * semitonesToRatio(cutoffSemitones);
    // NaN fails this comparison and passes through to the finiteness check below, while minus
    // infinity is raised to the lowest cutoff and counts as a normal target.
    if (targetHz < LadderCore::lowestCutoffHz)
        targetHz = LadderCore::lowestCutoffHz;
    // A non-finite target leaves the cutoff where it is rather than poisoning the memory for good.
    if (std::isfinite(targetHz))
        channel.cutoffHz = channel.cutoffHz - cutoffGlidePerBlock * (channel.cutoffHz - targetHz);
    // The limited value is stored back, so the next glide starts from what was really used. It
    // comes before the compensation and the gain target because both are computed from it. Before
    // limiting, a glide from 0 towards 1000 Hz gives 50, then 97.5.
    channel.cutoffHz = LadderCore::limitedCutoffHz(channel.cutoffHz, sampleRate, economy);

    channel.settings.resonance = LadderCore::limitedResonance(resonance, resonanceModulation);
    channel.settings.weights = LadderCore::responseWeights(filterType);
    channel.settings.compensation = LadderFormulas::resonanceCompensation(channel.cutoffHz);
    channel.gainTarget = LadderCore::stepGainTarget(channel.cutoffHz, sampleRate, economy);
}

bool DualFilter::beginBlock() noexcept
{
    audioIn = blockInput(inputConnections[0], audioSum);
    const float cutoffIn1 = blockInputFirstSample(inputConnections[1]);
    const float cutoffIn2 = blockInputFirstSample(inputConnections[2]);
    const float resonanceIn1 = valueInput(inputConnections[3]);
    const float resonanceIn2 = valueInput(inputConnections[4]);
    // Leaves before prepare, so without a config the cutoffs do not glide and firstBlock stays set
    // for a later block.
    if (config == nullptr)
    {
        cleanBuffer(output);
        return false;
    }

    const bool economy = econMode == 1;
    prepare(filter1, config->mapped(filter1FreqParameter), cutoffIn1, config->mapped(filter1ResParameter),
            resonanceIn1, config->mapped(filter1TypeParameter), economy);
    prepare(filter2, config->mapped(filter2FreqParameter), cutoffIn2, config->mapped(filter2ResParameter),
            resonanceIn2, config->mapped(filter2TypeParameter), economy);
    // Exact comparison: a mapped value of 0.999 still means series.
    blockIsParallel = config->mapped(serialParallelParameter) == 1.0f;

    // Must follow prepare, which computes the targets copied here. Normal blocks leave firstBlock
    // set, so a filter that starts in normal mode still jumps to its targets at its first economy
    // block instead of gliding down from 650.
    if (economy && firstBlock)
    {
        filter1.smoothedGain = filter1.gainTarget;
        filter2.smoothedGain = filter2.gainTarget;
        firstBlock = false;
    }
    return true;
}

// Relies on beginBlock for audioIn, blockIsParallel and the gain targets of this block.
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
    // A batch of one: the same walk as the slot-by-slot render's.
    ModuleBase* self = this;
    processBlocks(&self, 1);
}

void DualFilter::processBlocks(ModuleBase* const* filters, int count) noexcept
{
    // The second function gives the grouping key. Mode and arrangement fill the two low bits below
    // four times the block length, so different combinations cannot collide: 64 samples, economy,
    // parallel gives 256 + 2 + 1 = 259.
    renderInLaneGroups<DualFilter, laneCount>(
        filters, count, [](DualFilter& f) { return f.beginBlock(); },
        [](const DualFilter& f)
        { return 4 * f.samplesPerRender + (f.econMode == 1 ? 2 : 0) + (f.blockIsParallel ? 1 : 0); },
        [](DualFilter* const* lanes, int lanesTaken)
        {
            // Asking the first lane is enough, since filters in a group share one key.
            if (lanes[0]->econMode == 1)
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
    bool rendered = false;
#if VECTOR_KERNELS
    // A lone filter skips the vector paths, where the other lanes would be stepped for nothing.
    if (count > 1 && avx512KernelsAvailable())
    {
        renderOctetsAvx512<economy, parallel>(filters, count);
        rendered = true;
    }
#endif
#if AVX_KERNELS
    if (!rendered && count > 1 && avxKernelsAvailable())
    {
        renderQuads<economy, parallel>(filters, count);
        rendered = true;
    }
#endif
    // Reached for a single filter, or when no vector path was compiled in or the CPU supports
    // none.
    if (!rendered)
        for (int l = 0; l < count; ++l)
            filters[l]->renderAlone();
    // A ladder that ran away starts again from silence, and so does its block.
    for (int l = 0; l < count; ++l)
    {
        DualFilter& f = *filters[l];
        // Runs after whichever path rendered, so the recovery is the same for all. One broken
        // ladder resets both, but cutoffs and gains are kept and go on gliding from where they
        // were.
        if (f.filter1.ladder.isBroken() || f.filter2.ladder.isBroken())
        {
            f.filter1.ladder = LadderCore::Ladder {};
            f.filter2.ladder = LadderCore::Ladder {};
            cleanBuffer(f.output);
        }
    }
}

#if AVX_KERNELS
template <bool economy, bool parallel>
AVX_KERNEL_TARGET void DualFilter::renderQuads(DualFilter* const* filters, int count) noexcept
{
    // Filter 1 of four filters in one LadderQuad, filter 2 of the same four in another; each lane
    // does its scalar twin's arithmetic (filterSample), and the quads' steps alternate so that their
    // latency chains overlap. Lanes past the last filter step idle channels on silence.
    using Curve = LadderCore::FeedbackCurve;
    constexpr int quadCount = laneCount / 4;
    // Rounds up: 5 filters take (5 + 3) / 4 = 2 quads, with three lanes left idle.
    const int quads = (count + 3) / 4;
    static const float silence[maximumSamplesPerRender] {};
    float idleOutput[maximumSamplesPerRender];
    // Rounding up to a multiple of four leaves at most three spare lanes, indexed by l - count:
    // with 5 filters, lanes 5, 6 and 7 use entries 0, 1 and 2.
    Channel idleChannels[3][2];

    LadderCore::LadderQuad first[quadCount], second[quadCount];
    LadderCore::Ladder* memories[2][quadCount][4];
    // Per quad: gains of filter 1 and 2, and their per-sample steps (normal) or targets (economy).
    __m256d gain1[quadCount], gain2[quadCount], move1[quadCount], move2[quadCount];
    const float* inputs[quadCount][4];
    float* outputs[quadCount][4];
    const int n = filters[0]->samplesPerRender;
    for (int q = 0; q < quads; ++q)
    {
        const LadderCore::Settings* settings[2][4];
        // Rows: gain of filter 1, gain of filter 2, then the move values of filter 1 and filter 2,
        // one column per lane, ready to load as vectors.
        double lanes[4][4];
        for (int k = 0; k < 4; ++k)
        {
            const int l = 4 * q + k;
            DualFilter* f = l < count ? filters[l] : nullptr;
            Channel* channels[2] = { f != nullptr ? &f->filter1 : &idleChannels[l - count][0],
                                     f != nullptr ? &f->filter2 : &idleChannels[l - count][1] };
            for (int c = 0; c < 2; ++c)
            {
                memories[c][q][k] = &channels[c]->ladder;
                settings[c][k] = &channels[c]->settings;
                const double gain = economy ? channels[c]->smoothedGain : channels[c]->rampedGain;
                lanes[c][k] = gain;
                // In normal mode this is an increment: from gain 100 to target 164 over 64 samples
                // it is 1 per sample. In economy mode it is the target itself.
                lanes[2 + c][k] = economy ? channels[c]->gainTarget : (channels[c]->gainTarget - gain) / n;
            }
            inputs[q][k] = f != nullptr ? f->audioIn : silence;
            outputs[q][k] = f != nullptr ? f->output : idleOutput;
        }
        first[q].load(memories[0][q], settings[0]);
        second[q].load(memories[1][q], settings[1]);
        gain1[q] = _mm256_loadu_pd(lanes[0]);
        gain2[q] = _mm256_loadu_pd(lanes[1]);
        move1[q] = _mm256_loadu_pd(lanes[2]);
        move2[q] = _mm256_loadu_pd(lanes[3]);
    }

    // One filterSample of the four lanes of quad q.
    const auto filterSamples = [&](int q, __m256d x) AVX_KERNEL_TARGET
    {
        // Each call moves both ladders on by one step, which is why the economy branch calls this
        // twice for one sample.
        const __m128 out1 = first[q].step<Curve::libraryTanh>(gain1[q], x);
        if constexpr (parallel)
            return _mm_mul_ps(_mm_add_ps(out1, second[q].step<Curve::libraryTanh>(gain2[q], x)), _mm_set1_ps(0.5f));
        else
            return second[q].step<Curve::rational>(gain2[q], _mm256_cvtps_pd(out1));
    };
    // gain -= 0.05 (gain - target), per lane.
    const __m256d glide = _mm256_set1_pd(stepGainGlidePerSample);
    const auto glideTo = [glide](__m256d& gain, __m256d target) AVX_KERNEL_TARGET
    { gain = _mm256_sub_pd(gain, _mm256_mul_pd(glide, _mm256_sub_pd(gain, target))); };
    for (int i = 0; i < n; ++i)
        for (int q = 0; q < quads; ++q)
        {
            const __m256d x = _mm256_cvtps_pd(gatherLanes(inputs[q], i));
            if constexpr (economy)
            {
                // Gains glide before the steps here, so the first sample already uses a moved
                // gain; the normal branch adds its increment afterwards and starts on the old
                // gain. The scalar loops keep the same order.
                glideTo(gain1[q], move1[q]);
                glideTo(gain2[q], move2[q]);
                const __m128 once = filterSamples(q, x);
                const __m128 twice = filterSamples(q, x);
                // The mean of the two steps, halved exactly.
                scatterLanes(_mm_mul_ps(_mm_add_ps(once, twice), _mm_set1_ps(0.5f)), outputs[q], i);
            }
            else
            {
                scatterLanes(filterSamples(q, x), outputs[q], i);
                gain1[q] = _mm256_add_pd(gain1[q], move1[q]);
                gain2[q] = _mm256_add_pd(gain2[q], move2[q]);
            }
        }

    for (int q = 0; q < quads; ++q)
    {
        // Writes all four lanes back, idle ones included, so idleChannels has to live until here.
        first[q].store(memories[0][q]);
        second[q].store(memories[1][q]);
        double gains[2][4];
        _mm256_storeu_pd(gains[0], gain1[q]);
        _mm256_storeu_pd(gains[1], gain2[q]);
        // Gains go back to real filters only; those of idle lanes are dropped. Each mode updates
        // its own gain field and leaves the other mode's untouched.
        for (int k = 0; k < 4 && 4 * q + k < count; ++k)
        {
            DualFilter& f = *filters[4 * q + k];
            (economy ? f.filter1.smoothedGain : f.filter1.rampedGain) = gains[0][k];
            (economy ? f.filter2.smoothedGain : f.filter2.rampedGain) = gains[1][k];
        }
    }
}
#endif

// Steps both ladders once in either arrangement, so neither memory stands still. In parallel both
// receive x; in series the second receives the first's output.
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
    // Measured from the gain actually reached, so rounding left over from the previous block's
    // additions is absorbed instead of piling up.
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
        // With gain 650 and target 50 the first sample uses 650 - 0.05 * 600 = 620, the next 620 -
        // 0.05 * 570 = 591.5.
        gain1 -= stepGainGlidePerSample * (gain1 - filter1.gainTarget);
        gain2 -= stepGainGlidePerSample * (gain2 - filter2.gainTarget);
        // Both steps take the same input sample and gains; they differ only through the ladder
        // memory the first one leaves behind, so their order matters.
        const float first = filterSample<parallel>(audioIn[i], gain1, gain2);
        const float second = filterSample<parallel>(audioIn[i], gain1, gain2);
        output[i] = (first + second) / 2.0f;
    }
    filter1.smoothedGain = gain1;
    filter2.smoothedGain = gain2;
}
