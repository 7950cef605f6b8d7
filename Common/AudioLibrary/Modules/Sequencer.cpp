#include "Modules/Sequencer.h"

#include "Configs/GeneratedConfigs/SequencerConfig.h"
#include "Connections/Connection.h"
#include "Misc/ValueCurves.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/SignalGuards.h"
#include "Modules/MasterEffect.h"

#include <cmath>

namespace
{
enum Parameter
{
    loopStart = SequencerConfig::loopStart,
    loopEnd = SequencerConfig::loopEnd,
    outputSmooth = SequencerConfig::outputSmooth,
    firstStepLevel = SequencerConfig::stepLevel1,
    newNoteRestart = SequencerConfig::newNoteRestart,
    hostSync = SequencerConfig::hostSync,
    rate = SequencerConfig::rate,
    loopDirection = SequencerConfig::loopDirection
};

enum Input
{
    gateInput = 0,
    ratePitchInput = 1,
    smoothInput = 2
};

constexpr float gateNoteStarted = 1.0f;
constexpr float gateNoteReleased = 3.0f;
constexpr float loopForward = 1.0f;
constexpr float loopPingPong = 4.0f;

/** The loop start as a step index: truncated and held within 0..15, so that a jump to it or a turn
    at it can never leave the steps. */
int loopStartStep(float loopStartValue) noexcept
{
    if (!(loopStartValue >= 0.0f))
        return 0;
    if (loopStartValue >= static_cast<float>(Sequencer::numberOfSteps - 1))
        return Sequencer::numberOfSteps - 1;
    return static_cast<int>(loopStartValue);
}
} // namespace

Sequencer::Sequencer()
{
    bindOutputPin(0, &valueOutput);
    bindOutputPin(1, &stepOutput);
}

void Sequencer::initalizeInternal()
{
    valueOutput = 0.0f;
    stepOutput = 0.0f;
    step = 0;
    direction = 1;
    elapsedSeconds = 0.0f;
    smoothedLevel = 0.0f;
}

void Sequencer::switchChanged(int)
{
    valueOutput = 0.0f;
    stepOutput = 0.0f;
}

float Sequencer::stepLevel(int index) const noexcept
{
    // A level is a normalised value: the output 2 x level - 1 spans -1..1.
    return SignalGuards::heldWithin(config->unmapped(firstStepLevel + index), 0.0f, 1.0f, 0.5f);
}

double Sequencer::stepPeriodSeconds(float ratePitchSemitones) const noexcept
{
    double periodSeconds;
    if (config->mapped(hostSync) != 0.0f)
        periodSeconds = 60.0 / getCurrentBpm() * TempoDivision::lengthBeats(config->unmapped(rate), TempoDivision::modulationRows);
    else
        periodSeconds = 1.0 / (29.99f * mapValue(1.0f, CurveType::steepLogarithmic, config->unmapped(rate)) + 0.01f);

    // The rate input counts only while the source of its last cable plays. An input of 24
    // semitones keeps the period; each semitone above shortens it.
    const Connection* rateConnection = inputConnections[ratePitchInput];
    if (rateConnection != nullptr)
    {
        const CableTapList* cables = rateConnection->getRenderCables();
        if (!cables->empty())
        {
            if (cables->isOn(cables->back()))
                periodSeconds *= semitonesToRatio(24.0f - ratePitchSemitones);
        }
    }
    return periodSeconds;
}

void Sequencer::advance() noexcept
{
    const float endValue = config->mapped(loopEnd);
    const int startStep = loopStartStep(config->mapped(loopStart));

    if (direction > 0 && static_cast<float>(step) >= endValue)
    {
        const float mode = config->mapped(loopDirection);
        if (mode == loopForward)
        {
            step = startStep;
            elapsedSeconds = 0.0f;
        }
        else if (mode == loopPingPong)
        {
            direction = -1;
            elapsedSeconds = 0.0f;
        }
        // Any other mode stays on the loop end; the time in the step keeps growing.
        return;
    }

    if (direction < 0 && step <= startStep)
    {
        // The backward run of a ping-pong turns at the loop start (or at once when it finds
        // itself below it, after a change of the loop start).
        direction = 1;
        elapsedSeconds = 0.0f;
        return;
    }

    // A backward run steps down from the loop end towards the loop start; it never passes below
    // it, so the index stays >= 0.
    step += direction;
    elapsedSeconds = 0.0f;
    if (step >= numberOfSteps)
        step = startStep;
}

void Sequencer::processModule()
{
    if (config == nullptr)
        return;

    float inputs[numberOfInputs] {};
    for (int pin = 0; pin < numberOfInputs; ++pin)
        processInputConnection(inputConnections[pin], &inputs[pin]);

    const float blockSeconds = static_cast<float>(samplesPerRender * inverseSampleRate);
    const double periodSeconds = stepPeriodSeconds(inputs[ratePitchInput]);
    const float gate = inputs[gateInput];

    if (gate == gateNoteStarted && config->mapped(newNoteRestart) == 1.0f)
    {
        // A restart publishes the first step's level at once and leaves the smoothing where it
        // was. A period shorter than the block moves on by one step; a backward direction must not
        // move off the first step, since there is no step below it.
        step = 0;
        elapsedSeconds = blockSeconds;
        if (blockSeconds >= periodSeconds && direction > 0)
            step = direction;
        valueOutput = 2.0f * stepLevel(step) - 1.0f;
        return;
    }
    if (gate == gateNoteReleased)
        return; // a release freezes both outputs for its block

    elapsedSeconds += blockSeconds;
    if (elapsedSeconds >= periodSeconds)
        advance();

    // The value lags by one block: it publishes the level smoothed up to the previous block.
    valueOutput = 2.0f * smoothedLevel - 1.0f;
    // A coefficient outside 0..1 would make the smoothing overshoot and diverge.
    const float coefficient = SignalGuards::heldWithin(config->mapped(outputSmooth) * (1.0f + inputs[smoothInput]), 0.0f, 1.0f);
    if (SignalGuards::isBroken(smoothedLevel))
        smoothedLevel = stepLevel(step);
    smoothedLevel = smoothedLevel - (smoothedLevel - stepLevel(step)) * coefficient;
    stepOutput = static_cast<float>(step);
}

ModuleBase* createModuleSequencer()
{
    auto* module = new Sequencer();
    module->initalizeInternal();
    return module;
}
