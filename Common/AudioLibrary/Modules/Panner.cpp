/*
 * Each block sums the inputs, glides the pan towards its modulated target, turns it into one gain
 * per channel and mixes wet with dry. All gains are settled before the sample loop and stay
 * constant through it, so they move in block-sized steps.
 */
#include "Modules/Panner.h"

#include "Misc/ValueCurves.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

namespace
{
enum Parameter
{
    inputMix = PannerConfig::inputMix,
    panParameter = PannerConfig::pan,
    outputVol = PannerConfig::outputVol
};
enum Pin
{
    panPin = 2,
    mixPin,
    volumePin
};

// Share of the remaining distance covered per block: from 0 towards 1 the pan reaches 0.005, then
// 0.009975.
constexpr double panSmoothing = 0.005;
} // namespace

void Panner::initalizeInternal()
{
    clearOutputs();
    dryWet.reset();
    smoothedPan = 0.0;
    lastPan = -1.0f;
    panGains[0] = panGains[1] = 0.0f;
}

void Panner::processModule()
{
    // A switch only clears the outputs; the glides carry on where they were.
    if (takeSwitchRequest())
        clearOutputs();
    if (config == nullptr)
        return;
    sumInputs();

    // Modulation scales the pan: 0.5 with a modulation of 0.5 gives 0.75, while 1.5 would give
    // 1.25 and is held to 1.
    const float panTarget = limitToUnit(config->mapped(panParameter) * (1.0f + value(panPin)));
    smoothedPan += panSmoothing * (panTarget - smoothedPan);
    const float pan = static_cast<float>(smoothedPan);
    if (pan != lastPan)
    {
        panGains[0] = faderCurve(pan);
        panGains[1] = faderCurve(static_cast<float>(1.0 - smoothedPan));
        lastPan = pan;
    }
    dryWet.update(config->mapped(inputMix), value(mixPin), config->mapped(outputVol), value(volumePin));

    const int n = samplesPerRender;
    const float wet = dryWet.wetGain;
    const double volume = dryWet.smoothedVolume;
    const float dry = dryWet.dryGain;
    const float* inputs[2] = { inputLeft, inputRight };
    float* outputs[2] = { outputLeft, outputRight };
    for (int c = 0; c < 2; ++c)
    {
        const float* in = inputs[c];
        float* out = outputs[c];
        const float gain = panGains[c];
        for (int i = 0; i < n; ++i)
            out[i] = static_cast<float>(gain * (wet * (volume * in[i])) + static_cast<double>(dry * in[i]));
    }
}

ModuleBase* createModulePanner()
{
    auto* module = new Panner();
    module->initalizeInternal();
    return module;
}
