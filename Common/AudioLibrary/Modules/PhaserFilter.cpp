#include "Modules/PhaserFilter.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/LadderFormulas.h"
#include "Modules/TuningLimits.h"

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

void PhaserFilter::processModule()
{
    if (!beginBlock())
        return;

    const float phaserHz = config->mapped(1);
    const double res = config->mapped(2);
    mixLaw.advanceBlock(config->mapped(0), config->mapped(4));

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
    const double gainA = 1.5 * a;
    const double gainB = 1.35 * a;
    const double feedbackAmount = res * 0.858;

    const InsertMixLaw::Gains gains = mixLaw.gains();
    AllPassStage s[4] = { stages[0], stages[1], stages[2], stages[3] };
    double fb = feedback;
    const int n = samplesPerRender;
    for (int i = 0; i < n; ++i)
    {
        const float x = audioInput[i];
        // A NaN sample would stay in the stage memories for good; it enters them as silence, while
        // the dry path still passes what came in.
        const double x0 = std::isnan(x) ? 0.0 : static_cast<double>(x);

        // Stage A saturates through the rational tanh.
        const float drive = static_cast<float>(-(s[0].previousInput + x0 + s[0].memory) * 1000.0 * stageInputScale);
        s[0].memory = s[0].memory + gainA * LadderFormulas::rationalTanh(drive);
        s[0].previousInput = x0;
        const double outA = s[0].memory + x0;

        double signal = outA - std::tanh(fb * feedbackAmount);
        for (int k = 1; k < 4; ++k)
        {
            AllPassStage& stage = s[k];
            stage.memory =
                stage.memory - gainB * (stage.previousInput + signal + stage.memory) * 1000.0 * stageInputScale;
            stage.previousInput = signal;
            signal = stage.memory + signal;
        }
        fb = std::tanh(signal);
        outputBuffer[i] = gains.apply(static_cast<float>(signal), x);
    }
    for (int k = 0; k < 4; ++k)
        stages[k] = s[k];
    feedback = fb;
}

ModuleBase* createModulePhaserFilter()
{
    auto* module = new PhaserFilter();
    module->initalizeInternal();
    return module;
}
