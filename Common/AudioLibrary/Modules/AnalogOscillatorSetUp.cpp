// The analog oscillators' block set-up, side by side: processBlocks reads a run's inputs and
// parameters into lanes first, then computes every frequency, width and increment from them, in
// vector lanes where the CPU allows (AnalogOscillatorSawLanesBody.h) and lane by lane here, with
// the same operations in the same order.

#include "Modules/AnalogOscillator.h"

#include "Configs/GeneratedConfigs/AnalogOscillatorConfig.h"
#include "Misc/ValueCurves.h"

#include <cmath>

void AnalogOscillator::gatherInputs(SetUpLanes& lanes, int l) noexcept
{
    lanes.pitch[l] = blockInputFirstSampleOf(0);
    lanes.frequencyModulation[l] = valueInputOf(1);
    lanes.widthModulation[l] = valueInputOf(2);
}

bool AnalogOscillator::gatherSetUp(SetUpLanes& lanes, int l, int from) noexcept
{
    // Most blocks publish no cycle start: the buffer is cleared only after one that did.
    if (!syncOutSilent)
    {
        cleanBuffer(syncOut);
        syncOutSilent = true;
    }
    lanes.pitch[l] = lanes.pitch[from];
    frequencyModulation = lanes.frequencyModulation[l] = lanes.frequencyModulation[from];
    widthModulation = lanes.widthModulation[l] = lanes.widthModulation[from];
    syncIn = silentBlock();
    if (config == nullptr)
    {
        cleanBuffer(audio);
        return false;
    }

    waveType = config->mapped(AnalogOscillatorConfig::waveType);
    lanes.coarseTune[l] = config->mapped(AnalogOscillatorConfig::coarseTune);
    lanes.fineTune[l] = config->mapped(AnalogOscillatorConfig::fineTune);
    lanes.baseHz[l] = config->mapped(AnalogOscillatorConfig::subOn) != 0.0f ? subBaseFrequencyHz : baseFrequencyHz;
    lanes.widthParameter[l] = config->mapped(AnalogOscillatorConfig::pulseWidth);
    followSync = config->mapped(AnalogOscillatorConfig::syncOn) == 1.0f;
    // Only a wave that follows its sync input reads it.
    if (followSync)
        syncIn = blockInputOf(3, syncSum);

    lanes.seed[l] = seed;
    lanes.detuneAmount[l] = getDetuneAmount();
    lanes.globalTune[l] = getGlobalTune();
    lanes.noise[l] = drift.next();
    lanes.nyquistHz[l] = static_cast<float>(0.5 * sampleRate);
    lanes.previousFrequencyHz[l] = previousFrequencyHz;
    lanes.pulseWidth[l] = pulseWidth;
    lanes.triangleWidth[l] = triangleWidth;
    lanes.inverseSampleRate[l] = inverseSampleRate;
    lanes.length[l] = samplesPerRender;
    return true;
}

void AnalogOscillator::prefetchSetUp() const noexcept
{
    // The module's common fields (pins, rate, tuning) and this object's set-up fields.
    const char* object = reinterpret_cast<const char*>(this);
    for (int line = 0; line < 4; ++line)
        __builtin_prefetch(object + 64 * line);
    __builtin_prefetch(&syncOutSilent);
    __builtin_prefetch(&frequencyModulation);
    __builtin_prefetch(&previousFrequencyHz);
    __builtin_prefetch(&drift);
    __builtin_prefetch(&waveType);
}

void AnalogOscillator::computeSetUp(SetUpLanes& lanes, int l) noexcept
{
    const float detune = 1.0f + lanes.seed[l] * 0.1f * lanes.detuneAmount[l];
    float frequencyHz = lanes.baseHz[l] * lanes.coarseTune[l] * (1.0f + lanes.frequencyModulation[l])
                        * lanes.fineTune[l] * detune * lanes.globalTune[l] * semitonesToRatio(lanes.pitch[l]);

    float widthTarget = lanes.widthParameter[l] * (1.0f + lanes.widthModulation[l]);
    if (!(widthTarget >= SetUpLanes::narrowestWidth)) // NaN too
        widthTarget = SetUpLanes::narrowestWidth;
    if (widthTarget > SetUpLanes::widestWidth)
        widthTarget = SetUpLanes::widestWidth;
    const float pulseBefore = lanes.pulseWidth[l];
    const float triangleBefore = lanes.triangleWidth[l];
    lanes.pulseWidth[l] = static_cast<float>(pulseBefore - (pulseBefore - static_cast<double>(widthTarget)) * SetUpLanes::widthGlidePerBlock);
    lanes.triangleWidth[l] =
        static_cast<float>(triangleBefore - (triangleBefore - static_cast<double>(widthTarget)) * SetUpLanes::widthGlidePerBlock);

    frequencyHz = static_cast<float>(frequencyHz + SetUpLanes::driftHz * detune * lanes.noise[l]);
    lanes.finite[l] = std::isfinite(frequencyHz) ? -1 : 0;
    // The corrections assume a phase that only moves forward.
    if (frequencyHz < 0.0f)
        frequencyHz = 0.0f;
    // Above the Nyquist frequency only aliases remain, and the slope corrections grow with the
    // increment until they swamp the wave: hold the frequency there.
    if (frequencyHz > lanes.nyquistHz[l])
        frequencyHz = lanes.nyquistHz[l];
    lanes.frequencyHz[l] = frequencyHz;
    const double increment0 = frequencyHz * lanes.inverseSampleRate[l];
    lanes.increment0[l] = increment0;
    // The blocks' lengths are powers of two, by which a division is exact: the same quotient as
    // the multiplication by the reciprocal.
    lanes.incrementStep[l] = (lanes.previousFrequencyHz[l] * lanes.inverseSampleRate[l] - increment0) / lanes.length[l];
}
