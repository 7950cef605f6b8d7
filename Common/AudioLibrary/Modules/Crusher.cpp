/*
 * Crushes one block of a voice: settings and modulation are read once, then each sample goes
 * through the hold, the quantiser and the mix with the untouched input. The hold clock and held
 * sample are written back at the end, so a hold can span blocks.
 */
#include "Modules/Crusher.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

#include <algorithm>
#include <cmath>

void Crusher::initalizeInternal()
{
    resetFrame();
    holdClockSeconds = 0.0;
    heldSample = 0.0f;
    // A smoothed rate of 0 means no hold, so after a reset the hold lengthens gradually from
    // nothing.
    smoothedRate = 0.0f;
}

void Crusher::processModule()
{
    if (!beginBlock())
        return;

    const float bitCrush = config->mapped(CrusherConfig::bitCrush);
    const float rateCrush = config->mapped(CrusherConfig::rateCrush);
    mixLaw.advanceBlock(InsertMixLaw::limitToUnit(config->mapped(CrusherConfig::inputMix)),
                        InsertMixLaw::limitToUnit(config->mapped(CrusherConfig::outVol)));

    // With 0.0f as the first argument, std::max also turns a NaN product into 0, which gives the
    // finest grid, 65536 steps.
    const float bits = std::max(0.0f, bitCrush * (inputValue(1) + 1.0f));
    const float steps = bits <= 1.0f ? std::pow(2.0f, (1.0f - bits) * 16.0f) : 1.0f;

    const float rate = InsertMixLaw::limitToUnit(rateCrush * (inputValue(2) + 1.0f));
    smoothedRate = smoothedRate - 0.02f * (smoothedRate - rate);
    // A smoothed rate of 0.5 holds for 32 samples at any sample rate.
    const double holdSeconds = static_cast<float>(smoothedRate * 64.0 / sampleRate);
    const double sampleSeconds = 1.0 / sampleRate;

    const InsertMixLaw::Gains gains = mixLaw.gains();
    double clock = holdClockSeconds;
    float held = heldSample;
    const int n = samplesPerRender;
    for (int i = 0; i < n; ++i)
    {
        const float x = audioInput[i];
        clock = clock + sampleSeconds;
        float used = held;
        if (clock >= holdSeconds)
        {
            held = x;
            used = x;
            // Keeping the remainder preserves fractional holds: one of 2.5 samples alternates
            // between 3 and 2.
            clock = clock - holdSeconds;
            // A hold shorter than one sample keeps every sample; the clock then restarts instead of
            // running on, which would suspend the hold for as long as it ran once the hold grows.
            if (clock >= holdSeconds)
                clock = 0.0;
        }
        // With 256 steps, 0.3 becomes 76.8, then 76, and comes out as 0.296875.
        const float crushed = std::trunc(used * steps) / steps;
        outputBuffer[i] = gains.apply(crushed, x);
    }
    holdClockSeconds = clock;
    heldSample = held;
}

ModuleBase* createModuleCrusher()
{
    auto* module = new Crusher();
    module->initalizeInternal();
    return module;
}
