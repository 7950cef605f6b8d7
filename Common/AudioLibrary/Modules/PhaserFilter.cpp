#include "Modules/PhaserFilter.h"

#include "Modules/BatchKernels.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/LadderFormulas.h"
#include "Modules/SignalGuards.h"
#include "Modules/TuningLimits.h"
#include "Modules/VectorKernels.h"
#include "Modules/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// The single-precision 1/1500; with the factor 1000 each stage moves by two thirds of its gain.
constexpr double stageInputScale = 0.0006666666595265269;
} // namespace

PhaserFilter::PhaserFilter() noexcept : InsertEffectFrame(InsertMixLaw::MixComparison::doublePrecision) {}

void PhaserFilter::initalizeInternal()
{
    resetFrame();
    for (auto& stage : stages)
        stage = AllPassStage {};
    feedback = 0.0;
    smoothedFrequencyHz = 440.0;
}

bool PhaserFilter::beginPhaserBlock() noexcept
{
    if (!beginBlock())
        return false;

    const float phaserHz = config->mapped(PhaserFilterConfig::phaserFreq);
    // The resonance row: 0.0001..1. Unlimited, the feedback tanh turns a NaN into NaN memories.
    const double res = SignalGuards::heldWithin(config->mapped(PhaserFilterConfig::res), 0.0001f, 1.0f);
    mixLaw.advanceBlock(config->mapped(PhaserFilterConfig::inputMix), config->mapped(PhaserFilterConfig::outVol));

    float targetHz = phaserHz * semitonesToRatio(inputValue(1));
    targetHz = std::max(6.0f, targetHz);
    if (targetHz >= 18000.0f)
        targetHz = 18000.0f;
    smoothedFrequencyHz = smoothedFrequencyHz - 0.05 * (smoothedFrequencyHz - targetHz);

    // Past about 0.45 of the rate the polynomial's pole leaves the unit circle: low rates hold the
    // corner there.
    const double cornerHz = TuningLimits::limitBelowNyquist(smoothedFrequencyHz, sampleRate);
    const float a =
        1.0f - LadderFormulas::fifthOrderExp(static_cast<float>(-LadderFormulas::twoPi * cornerHz / sampleRate));
    blockGainA = 1.5 * a;
    blockGainB = 1.35 * a;
    blockFeedbackAmount = res * 0.858;
    blockGains = mixLaw.gains();
    return true;
}

inline void PhaserFilter::renderSample(LoopState& state, int i) noexcept
{
    AllPassStage* s = state.stages;
    const float x = audioInput[i];
    // A NaN sample would stay in the stage memories for good; it enters them as silence, while
    // the dry path still passes what came in.
    const double x0 = std::isnan(x) ? 0.0 : static_cast<double>(x);

    // Stage A saturates through the rational tanh.
    const float drive = static_cast<float>(-(s[0].previousInput + x0 + s[0].memory) * 1000.0 * stageInputScale);
    s[0].memory = s[0].memory + blockGainA * LadderFormulas::rationalTanh(drive);
    s[0].previousInput = x0;
    const double outA = s[0].memory + x0;

    double signal = outA - VectorMath::tanh(state.feedback * blockFeedbackAmount);
    for (int k = 1; k < 4; ++k)
    {
        AllPassStage& stage = s[k];
        stage.memory = stage.memory - blockGainB * (stage.previousInput + signal + stage.memory) * 1000.0 * stageInputScale;
        stage.previousInput = signal;
        signal = stage.memory + signal;
    }
    state.feedback = VectorMath::tanh(signal);
    outputBuffer[i] = blockGains.apply(static_cast<float>(signal), x);
}

void PhaserFilter::renderAlone(PhaserFilter* const* filters, int count) noexcept
{
    // Each filter's samples are computed exactly as alone; alternating them lets the CPU overlap
    // the filters' chains through their two tanh per sample.
    LoopState states[laneCount];
    for (int l = 0; l < count; ++l)
    {
        const PhaserFilter& f = *filters[l];
        states[l] = { { f.stages[0], f.stages[1], f.stages[2], f.stages[3] }, f.feedback };
    }
    const int n = filters[0]->samplesPerRender;
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < count; ++l)
            filters[l]->renderSample(states[l], i);
    for (int l = 0; l < count; ++l)
    {
        PhaserFilter& f = *filters[l];
        for (int k = 0; k < 4; ++k)
            f.stages[k] = states[l].stages[k];
        f.feedback = states[l].feedback;
    }
}

#if VECTOR_KERNELS
namespace
{
/** `width` lanes in the compiler's vector types: eight fill one register with AVX-512 (or two with
    AVX2, whose halves' chains then run side by side), four one AVX2 register. */
template <int width>
struct PhaserLanes;
template <>
struct PhaserLanes<4>
{
    using Doubles = double __attribute__((vector_size(32)));
    using Bits = unsigned long long __attribute__((vector_size(32)));
    using Floats = float __attribute__((vector_size(16)));
};
template <>
struct PhaserLanes<8>
{
    using Doubles = double __attribute__((vector_size(64)));
    using Bits = unsigned long long __attribute__((vector_size(64)));
    using Floats = float __attribute__((vector_size(32)));
};
} // namespace

template <int width>
[[gnu::always_inline]] inline void PhaserFilter::renderGroups(PhaserFilter* const* filters, int count) noexcept
{
    // `width` filters per group, each lane renderSample's arithmetic in its order and precision;
    // the groups' samples alternate. Lanes past the last filter run idle stages on silence. Only
    // the compiler's vector operations, no intrinsics: the body is compiled for its caller's target.
    using Doubles = typename PhaserLanes<width>::Doubles;
    using Bits = typename PhaserLanes<width>::Bits;
    using Floats = typename PhaserLanes<width>::Floats;
    constexpr int groupCount = laneCount / width;
    struct Group
    {
        Doubles memory[4], previousInput[4], feedback;
        Doubles gainA, gainB, feedbackAmount, volume;
        Floats wet, dry;
        const float* inputs[width];
        float* outputs[width];
    };
    const int groups = (count + width - 1) / width;
    Group group[groupCount];
    float idleOutput[maximumSamplesPerRender];
    for (int g = 0; g < groups; ++g)
    {
        Group& u = group[g];
        for (int k = 0; k < width; ++k)
        {
            const int l = width * g + k;
            const PhaserFilter* f = l < count ? filters[l] : nullptr;
            for (int stage = 0; stage < 4; ++stage)
            {
                u.memory[stage][k] = f != nullptr ? f->stages[stage].memory : 0.0;
                u.previousInput[stage][k] = f != nullptr ? f->stages[stage].previousInput : 0.0;
            }
            u.feedback[k] = f != nullptr ? f->feedback : 0.0;
            u.gainA[k] = f != nullptr ? f->blockGainA : 0.0;
            u.gainB[k] = f != nullptr ? f->blockGainB : 0.0;
            u.feedbackAmount[k] = f != nullptr ? f->blockFeedbackAmount : 0.0;
            u.volume[k] = f != nullptr ? f->blockGains.volume : 0.0;
            u.wet[k] = f != nullptr ? f->blockGains.wet : 0.0f;
            u.dry[k] = f != nullptr ? f->blockGains.dry : 0.0f;
            u.inputs[k] = f != nullptr ? f->audioInput : silentBlock();
            u.outputs[k] = f != nullptr ? filters[l]->outputBuffer : idleOutput;
        }
    }

    const int n = filters[0]->samplesPerRender;
    for (int i = 0; i < n; ++i)
        for (int g = 0; g < groups; ++g)
        {
            Group& u = group[g];
            Floats x;
            for (int k = 0; k < width; ++k)
                x[k] = u.inputs[k][i];
            const Doubles wide = __builtin_convertvector(x, Doubles);
            const Doubles x0 = wide == wide ? wide : Doubles {};

            const Floats drive =
                __builtin_convertvector(-(u.previousInput[0] + x0 + u.memory[0]) * 1000.0 * stageInputScale, Floats);
            const Floats squared = drive * drive;
            const Floats saturated = drive * (27.0f + squared) / (27.0f + 9.0f * squared);
            u.memory[0] = u.memory[0] + u.gainA * __builtin_convertvector(saturated, Doubles);
            u.previousInput[0] = x0;
            const Doubles outA = u.memory[0] + x0;

            Doubles feedbackTanh = u.feedback * u.feedbackAmount;
            VectorMath::tanhInPlace<Doubles, Bits>(feedbackTanh);
            Doubles signal = outA - feedbackTanh;
            for (int k = 1; k < 4; ++k)
            {
                u.memory[k] = u.memory[k] - u.gainB * (u.previousInput[k] + signal + u.memory[k]) * 1000.0 * stageInputScale;
                u.previousInput[k] = signal;
                signal = u.memory[k] + signal;
            }
            u.feedback = signal;
            VectorMath::tanhInPlace<Doubles, Bits>(u.feedback);
            // InsertMixLaw::Gains::apply: wet x (effect x volume) + dry x input, dry x input in float.
            const Doubles effect = __builtin_convertvector(__builtin_convertvector(signal, Floats), Doubles);
            const Doubles mixed = __builtin_convertvector(u.wet, Doubles) * (effect * u.volume) +
                                  __builtin_convertvector(u.dry * x, Doubles);
            const Floats out = __builtin_convertvector(mixed, Floats);
            for (int k = 0; k < width; ++k)
                u.outputs[k][i] = out[k];
        }

    for (int l = 0; l < count; ++l)
    {
        const Group& u = group[l / width];
        const int k = l % width;
        PhaserFilter& f = *filters[l];
        for (int stage = 0; stage < 4; ++stage)
            f.stages[stage] = { u.memory[stage][k], u.previousInput[stage][k] };
        f.feedback = u.feedback[k];
    }
}

AVX512_KERNEL_TARGET void PhaserFilter::renderOctetsAvx512(PhaserFilter* const* filters, int count) noexcept
{
    renderGroups<8>(filters, count);
}

AVX2_KERNEL_TARGET void PhaserFilter::renderQuads(PhaserFilter* const* filters, int count) noexcept
{
    renderGroups<4>(filters, count);
}
#endif

void PhaserFilter::renderLanes(PhaserFilter* const* filters, int count) noexcept
{
#if VECTOR_KERNELS
    if (count > 1 && avx512KernelsAvailable())
        renderOctetsAvx512(filters, count);
    else if (count > 1 && avx2KernelsAvailable())
        renderQuads(filters, count);
    else
#endif
        renderAlone(filters, count);
    for (int l = 0; l < count; ++l)
    {
        PhaserFilter& f = *filters[l];
        // A stage that ran away starts again from silence, and so does the block.
        bool broken = SignalGuards::isBroken(f.feedback);
        for (const AllPassStage& stage : f.stages)
            broken |= SignalGuards::anyBroken(stage.memory, stage.previousInput);
        if (broken)
        {
            for (AllPassStage& stage : f.stages)
                stage = AllPassStage {};
            f.feedback = 0.0;
            cleanBuffer(f.outputBuffer);
        }
    }
}

void PhaserFilter::processModule()
{
    // A batch of one: the same walk as the slot-by-slot render's.
    ModuleBase* self = this;
    processBlocks(&self, 1);
}

void PhaserFilter::processBlocks(ModuleBase* const* filters, int count) noexcept
{
    renderInLaneGroups<PhaserFilter, laneCount>(
        filters, count, [](PhaserFilter& f) { return f.beginPhaserBlock(); },
        [](const PhaserFilter& f) { return f.samplesPerRender; }, &renderLanes);
}

ModuleBase* createModulePhaserFilter()
{
    auto* module = new PhaserFilter();
    module->initalizeInternal();
    return module;
}
