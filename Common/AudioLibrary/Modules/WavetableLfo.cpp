#include "Modules/WavetableLfo.h"

#include "Configs/GeneratedConfigs/WavetableLfoConfig.h"
#include "Connections/Connection.h"
#include "Misc/ValueCurves.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/MasterEffect.h"
#include "Modules/SignalGuards.h"
#include "Modules/WavetableLfoTables.h"

#include <algorithm>
#include <cmath>

namespace
{
enum Parameter
{
    rate1 = WavetableLfoConfig::rate1,
    level = WavetableLfoConfig::level,
    phase1 = WavetableLfoConfig::phase1,
    phase2 = WavetableLfoConfig::phase2,
    waveType1 = WavetableLfoConfig::waveType1,
    waveType2 = WavetableLfoConfig::waveType2,
    fadeInTime = WavetableLfoConfig::fadeInTime,
    delayStartTime = WavetableLfoConfig::delayStartTime,
    waveMix = WavetableLfoConfig::waveMix,
    retrigg = WavetableLfoConfig::retrigg,
    hostSync = WavetableLfoConfig::hostSync
};

enum Input
{
    gateInput = 0,
    ratePitchInput = 1,
    levelInput = 5,
    mixInput = 6
};

constexpr float gateNoteStarted = 1.0f;
constexpr float gateNoteReleased = 3.0f;
constexpr double cycleLength = wavetableLfoCycleLength;

/** Wraps a table position into 0 <= p < 256, negative positions included; NaN becomes 0. */
float wrapTablePosition(double position) noexcept
{
    double wrapped = std::fmod(position, cycleLength);
    if (wrapped < 0.0)
        wrapped += cycleLength;
    const float result = static_cast<float>(wrapped);
    // Rounding to float can land exactly on 256, which is position 0 of the next cycle.
    return result >= 0.0f && result < static_cast<float>(cycleLength) ? result : 0.0f;
}

/** Wave-type parameter to shape index: values from 16 up play the last shape, values up to 0 the
    first, others are truncated. */
int shapeIndex(float waveType) noexcept
{
    const float limited = waveType < 16.0f ? waveType : 15.0f; // NaN fails the test: last shape
    return limited <= 0.0f ? 0 : static_cast<int>(limited);
}

/** Table value at `position` (0 <= position < 256), linear between neighbouring entries, entry 255
    leading back to entry 0. */
float readShape(const float* table, float position) noexcept
{
    const int i = static_cast<int>(position);
    const float t = position - static_cast<float>(i);
    const int next = i >= wavetableLfoCycleLength - 1 ? 0 : i + 1;
    return t * table[next] + (1.0f - t) * table[i];
}
} // namespace

WavetableLfo::WavetableLfo() : shapeTables(wavetableLfoTables())
{
    bindOutputPin(0, &valueOutput);
    bindOutputPin(1, &phaseOutput);
}

void WavetableLfo::initalizeInternal()
{
    valueOutput = 0.0f;
    phaseOutput = 0.0f;
    phase = 0.0f;
    fadeLevel = 0.0f;
    delaySeconds = 0.0f;
    fadeState = waiting;
    heldNotes = 0;
}

void WavetableLfo::switchChanged(int)
{
    valueOutput = 0.0f;
    phaseOutput = 0.0f;
}

float WavetableLfo::calculateEnvelopeTimeStep(float fadeInSeconds) const noexcept
{
    const float seconds = fadeInSeconds >= minimumFadeInSeconds ? fadeInSeconds : minimumFadeInSeconds;
    return static_cast<float>(1.0 / (seconds / (samplesPerRender * inverseSampleRate)));
}

void WavetableLfo::applyGate(float gate, bool retriggerEveryNote) noexcept
{
    if (gate == gateNoteStarted)
    {
        if (retriggerEveryNote)
        {
            phase = 0.0f;
            fadeLevel = 0.0f;
            delaySeconds = 0.0f;
            fadeState = waiting;
        }
        else if (heldNotes == 0)
        {
            // Without retrigger only the first of overlapping notes restarts the fade-in; the phase
            // runs on.
            fadeLevel = 0.0f;
            delaySeconds = 0.0f;
            fadeState = waiting;
            heldNotes = 1;
        }
        else
            ++heldNotes;
    }
    else if (gate == gateNoteReleased)
        heldNotes = std::max(heldNotes - 1, 0);
}

void WavetableLfo::processModule()
{
    if (config == nullptr)
        return;

    float inputs[numberOfInputs] {};
    for (int pin = 0; pin < numberOfInputs; ++pin)
        processInputConnection(inputConnections[pin], &inputs[pin]);

    double rateHz = config->mapped(rate1);
    if (config->mapped(hostSync) != 0.0f)
        rateHz = 1.0 / (60.0 / getCurrentBpm() * TempoDivision::lengthBeats(config->unmapped(rate1), TempoDivision::modulationRows));

    const Connection* mixConnection = inputConnections[mixInput];
    const bool mixIsModulated = mixConnection != nullptr && !mixConnection->getRenderCables()->empty();
    const float mix = mixIsModulated ? (inputs[mixInput] + 1.0f) * 0.5f : config->mapped(waveMix);
    const float modulatedLevel = config->mapped(level) * (1.0f + inputs[levelInput]);

    const float* table1 = shapeTables[shapeIndex(config->mapped(waveType1))];
    const float* table2 = shapeTables[shapeIndex(config->mapped(waveType2))];

    applyGate(inputs[gateInput], config->mapped(retrigg) == 1.0f);

    if (delaySeconds > config->mapped(delayStartTime))
        fadeState = fading;
    const float fadeStep = fadeState == fading ? calculateEnvelopeTimeStep(config->mapped(fadeInTime)) : 0.0f;

    const float increment = static_cast<float>(samplesPerRender * rateHz * semitonesToRatio(inputs[ratePitchInput])
                                               * inverseSampleRate * cycleLength);
    // A rate that is not a number (a tempo of 0, a corrupt value) holds the phase and stays silent.
    const bool rateIsFinite = std::isfinite(increment);
    if (rateIsFinite)
        phase = wrapTablePosition(static_cast<double>(phase) + increment);

    const float position1 = wrapTablePosition(config->mapped(phase1) * 256.0f + phase);
    const float position2 = wrapTablePosition(config->mapped(phase2) * 256.0f + phase);
    const float value1 = readShape(table1, position1);
    const float value2 = readShape(table2, position2);

    valueOutput = rateIsFinite ? modulatedLevel * (mix * value1 + (1.0f - mix) * value2) * fadeLevel : 0.0f;
    // A bad level or mix gives silence on the cables, not a NaN in every module they reach.
    if (SignalGuards::isBroken(valueOutput))
        valueOutput = 0.0f;
    phaseOutput = phase;

    delaySeconds += static_cast<float>(samplesPerRender * inverseSampleRate);

    // The level may pass 1 by up to one step for a block before it is capped.
    if (fadeLevel >= 1.0f)
    {
        fadeLevel = 1.0f;
        fadeState = full;
    }
    else
        fadeLevel += fadeStep;
}

ModuleBase* createModuleWavetableLfo()
{
    auto* module = new WavetableLfo();
    module->initalizeInternal();
    return module;
}
