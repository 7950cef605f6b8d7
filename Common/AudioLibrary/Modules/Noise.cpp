/*
 * Renders one block of noise at a time: the generator feeds a second-order recursive filter whose
 * last two inputs and outputs carry over from block to block. Before the sample loop,
 * processModule works out the modulated cutoff, holds it in range and calls updateCoefficients
 * only if the cutoff, filter type or rate has changed. Switching clears the output and this filter
 * history, but keeps the coefficients and the generator's position.
 */
#include "Modules/Noise.h"

#include "Configs/GeneratedConfigs/NoiseConfig.h"
#include "Misc/ValueCurves.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/TuningLimits.h"

#include <cmath>

namespace
{
enum Parameter
{
    filterTypeParameter = NoiseConfig::filterType,
    filterFreq = NoiseConfig::filterFreq
};

constexpr float lowPass = 0.0f;
constexpr float highPass = 2.0f;
constexpr double sqrtTwo = 1.41421356237; // Butterworth damping of a second-order section
} // namespace

Noise::Noise()
{
    bindOutputPin(0, output);
}

void Noise::initalizeInternal()
{
    cleanBuffer(output);
    clearFilterHistory();
    generator.reset();
    // No cutoff held to the 6 Hz minimum can equal -1, so the next block must recompute.
    lastCutoffHz = -1.0f;
    lastFilterType = -10.0f;
}

void Noise::switchChanged(int)
{
    cleanBuffer(output);
    clearFilterHistory();
}

void Noise::clearFilterHistory() noexcept
{
    x = x1 = x2 = y = y1 = y2 = 0.0f;
}

void Noise::updateCoefficients(float cutoffHz, float filterType) noexcept
{
    // The tangent warps the cutoff for the bilinear transform. It is positive and finite only
    // below the Nyquist frequency, so the caller limits the cutoff first.
    const double k = std::tan(static_cast<double>(cutoffHz * 3.1415927f) * inverseSampleRate);
    if (filterType != lastFilterType)
        clearFilterHistory();
    // Stored before the type is examined, so that an unsupported type does not bring every block
    // back here.
    lastCutoffHz = cutoffHz;
    lastFilterType = filterType;
    lastInverseSampleRate = inverseSampleRate;

    const double kk = k * k;
    const double d = 1.0 + sqrtTwo * k + kk;
    if (filterType == lowPass)
    {
        b0 = kk / d;
        b1 = 2.0 * kk / d;
        b2 = b0;
    }
    else if (filterType == highPass)
    {
        b0 = 1.0 / d;
        b1 = -2.0 / d;
        b2 = b0;
    }
    else
        return;
    // Low-pass and high-pass share these feedback terms and differ only in the b terms, giving
    // unity gain at 0 Hz and at the Nyquist frequency respectively.
    a1 = 2.0 * (kk - 1.0) / d;
    a2 = (1.0 - sqrtTwo * k + kk) / d;
}

void Noise::processModule()
{
    if (config == nullptr)
        return;

    float cutoffSemitones = 0.0f;
    float unused = 0.0f;
    processInputConnection(inputConnections[0], &cutoffSemitones);
    processInputConnection(inputConnections[1], &unused);

    const float filterType = config->mapped(filterTypeParameter);
    float cutoffHz = config->mapped(filterFreq) * semitonesToRatio(cutoffSemitones);
    if (!(cutoffHz >= minimumCutoffHz)) // NaN too
        cutoffHz = minimumCutoffHz;
    if (cutoffHz > maximumCutoffHz)
        cutoffHz = maximumCutoffHz;
    cutoffHz = static_cast<float>(TuningLimits::limitBelowNyquist(cutoffHz, sampleRate));

    // A change of rate (economy mode) also recomputes, so the cutoff stays put in hertz.
    if (cutoffHz != lastCutoffHz || filterType != lastFilterType || inverseSampleRate != lastInverseSampleRate)
        updateCoefficients(cutoffHz, filterType);

    const double c0 = b0, c1 = b1, c2 = b2, d1 = a1, d2 = a2;
    float in = x, in1 = x1, in2 = x2, out = y, out1 = y1, out2 = y2;
    const int n = samplesPerRender;
    for (int i = 0; i < n; ++i)
    {
        in = generator.next();
        out = static_cast<float>(in2 * c2 + in1 * c1 + in * c0 - out1 * d1 - out2 * d2);
        // The older value moves first; the other order would overwrite out1 before it reached
        // out2.
        out2 = out1;
        out1 = out;
        in2 = in1;
        in1 = in;
        output[i] = out;
    }
    x = in;
    x1 = in1;
    x2 = in2;
    y = out;
    y1 = out1;
    y2 = out2;
}

ModuleBase* createModuleNoise()
{
    auto* module = new Noise();
    module->initalizeInternal();
    return module;
}
