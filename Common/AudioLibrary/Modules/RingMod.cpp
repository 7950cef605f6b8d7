#include "Modules/RingMod.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/LadderFormulas.h"
#include "Modules/SignalGuards.h"

#include <cmath>

void RingMod::initalizeInternal()
{
    resetFrame();
    phaseRadians = 0.0f;
}

void RingMod::processModule()
{
    if (!beginBlock())
        return;

    const float sineHz = config->mapped(RingModConfig::sineFreq);
    // The amount row: 0..1.
    const float depth = SignalGuards::heldWithin(config->mapped(RingModConfig::amount), 0.0f, 1.0f);
    mixLaw.advanceBlock(config->mapped(RingModConfig::inputMix), config->mapped(RingModConfig::outVol));

    constexpr float twoPi = LadderFormulas::twoPi;
    float step = static_cast<float>(sineHz * semitonesToRatio(inputValue(1)) * twoPi / sampleRate);

    // The sine runs as a two-term recursion started from the phase: y[n] = 2 cos(w) y[n-1] - y[n-2]
    // reproduces sin(phase) and then each next value.
    float coefficient = 2.0f * std::cos(step);
    float previous1 = std::sin(phaseRadians - step);
    float previous2 = std::sin(phaseRadians - 2.0f * step);
    if (!std::isfinite(step) || !std::isfinite(previous1) || !std::isfinite(previous2))
    {
        step = 0.0f;
        coefficient = 2.0f;
        previous1 = 0.0f;
        previous2 = 0.0f;
    }
    // The phase is reduced in one step, however far it has run.
    if (phaseRadians > twoPi || phaseRadians < -twoPi)
        phaseRadians = std::fmod(phaseRadians, twoPi);

    const float dryShare = 1.0f - depth;
    const float ringGain = 1.0f + 0.2f * dryShare;
    const InsertMixLaw::Gains gains = mixLaw.gains();
    float phase = phaseRadians;
    const int n = samplesPerRender;
    for (int i = 0; i < n; ++i)
    {
        const float x = audioInput[i];
        const float y = coefficient * previous1 - previous2;
        previous2 = previous1;
        previous1 = y;
        const float ring = (0.5f * depth * y + dryShare) * ringGain * x;
        phase = phase + step;
        outputBuffer[i] = gains.applyToBoth(ring, x);
    }
    // A phase that overflowed restarts at 0 rather than leaving every later block silent.
    phaseRadians = std::isfinite(phase) ? phase : 0.0f;
}

ModuleBase* createModuleRingMod()
{
    auto* module = new RingMod();
    module->initalizeInternal();
    return module;
}
