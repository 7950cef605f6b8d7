/*
 * Glides mix and volume in double precision, but renews the fader gains only when the mix changes
 * as a float.
 */
#include "Modules/MasterEffect.h"

#include "Misc/ValueCurves.h"

void DryWetStage::reset() noexcept
{
    wetGain = 0.0f;
    dryGain = 0.0f;
    smoothedMix = 0.0;
    smoothedVolume = 0.0;
    // No mix in 0..1 equals -1, so the next comparison must differ.
    lastMix = -1.0f;
}

void DryWetStage::update(float inputMix, float mixModulation, float outputVol, float volumeModulation) noexcept
{
    // Limiting turns NaN into 0 before it could stick in the smoothed value.
    const float mixTarget = limitToUnit(inputMix * (1.0f + mixModulation));
    const float volumeTarget = limitToUnit(outputVol * (1.0f + volumeModulation));
    // From 0 toward 1: 0.005, then 0.009975.
    smoothedMix += 0.005 * (mixTarget - smoothedMix);
    smoothedVolume += 0.005 * (volumeTarget - smoothedVolume);

    const float mix = static_cast<float>(smoothedMix);
    if (mix != lastMix)
    {
        wetGain = faderCurve(mix);
        dryGain = faderCurve(static_cast<float>(1.0 - smoothedMix));
        lastMix = mix;
    }
}
