#include "Modules/AdsrEnvelope.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/SignalGuards.h"

#include <algorithm>

namespace
{
constexpr int attackParameter = AdsrEnvelopeConfig::attack;
constexpr int decayParameter = AdsrEnvelopeConfig::decay;
constexpr int sustainParameter = AdsrEnvelopeConfig::sustain;
constexpr int releaseParameter = AdsrEnvelopeConfig::release;
constexpr int snapParameter = AdsrEnvelopeConfig::snap;
constexpr int gateInput = 0;

// A release ends once its ramp is this close to zero (the float nearest 1e-6).
constexpr float releaseEndRamp = 0.000001f;

float cube(float x) noexcept
{
    return x * x * x;
}
} // namespace

ModuleBase* createModuleAdsrEnvelope()
{
    auto* module = new AdsrEnvelope();
    module->initalizeInternal();
    return module;
}

AdsrEnvelope::AdsrEnvelope()
{
    bindOutputPin(0, &levelOutput);
    bindOutputPin(1, &stageOutput);
}

void AdsrEnvelope::initalizeInternal()
{
    levelOutput = stageOutput = 0.0f;
    stage = idle;
    ramp = levelMemory = attackStart = releaseStart = 0.0f;
    peak = 1.0f;
}

void AdsrEnvelope::switchChanged(int onOff)
{
    levelOutput = stageOutput = 0.0f;
    if (onOff == 1)
        stage = sustain;
}

void AdsrEnvelope::processModule()
{
    if (config == nullptr)
        return;
    float gate = 0.0f;
    processInputConnection(inputConnections[gateInput], &gate);

    // std::max keeps the floor first so that a NaN time also becomes the floor.
    const float attackSeconds = std::max(minimumTimeSeconds, config->mapped(attackParameter));
    const float decaySeconds = std::max(minimumTimeSeconds, config->mapped(decayParameter));
    // Level and snap are shares, 0..1 as their rows: a NaN sustain would be remembered as the
    // level the next attack starts from.
    const float sustainLevel = SignalGuards::heldWithin(config->mapped(sustainParameter), 0.0f, 1.0f);
    const float releaseSeconds = std::max(minimumTimeSeconds, config->mapped(releaseParameter));
    const float snap = SignalGuards::heldWithin(config->mapped(snapParameter), 0.0f, 1.0f);
    const float blockTime = blockSeconds();

    // Snap blends each straight segment with a cubic one.
    auto attackShape = [&](float x) { return snap * (1.0f - cube(1.0f - x)) + (1.0f - snap) * x; };
    auto decayShape = [&](float x) {
        return snap * (sustainLevel + (1.0f - sustainLevel) * cube(x))
               + (1.0f - snap) * (sustainLevel + (1.0f - sustainLevel) * x);
    };
    auto releaseShape = [&](float x) { return snap * releaseStart * cube(x) + (1.0f - snap) * releaseStart * x; };

    float level = 0.0f;
    bool levelComputed = false;
    auto computeRelease = [&] {
        level = releaseShape(ramp);
        if (ramp <= releaseEndRamp)
        {
            ramp = 0.0f;
            level = 0.0f;
            stage = idle;
        }
        levelComputed = true;
    };

    if (gate == 1.0f)
    {
        // A retrigger during the attack restarts a full attack from the ramp reached, otherwise
        // the attack starts from the last level (a release in progress, or silence).
        if (stage == attack)
            levelMemory = ramp;
        const float start = levelMemory;
        stage = attack;
        ramp = attackStart = start;
        ramp += calculateStepSize(attackStart, peak, attackSeconds);
        level = attackShape(ramp);
        levelComputed = true;
    }
    else if (gate == 2.0f)
    {
        switch (stage)
        {
            case attack:
                ramp += calculateStepSize(attackStart, peak, attackSeconds);
                level = attackShape(ramp);
                if (ramp >= peak)
                {
                    ramp = peak;
                    stage = decay;
                }
                levelComputed = true;
                break;
            case decay:
                ramp -= calculateStepSize(0.0f, 1.0f, decaySeconds);
                if (ramp <= 0.0f)
                {
                    ramp = 0.0f;
                    stage = sustain;
                }
                level = decayShape(ramp);
                levelComputed = true;
                break;
            case sustain:
                ramp = sustainLevel;
                level = sustainLevel;
                levelComputed = true;
                break;
            default:
                break;
        }
    }
    else if (gate == 3.0f)
    {
        stage = release;
        releaseStart = levelMemory;
        ramp = 1.0f - blockTime / releaseSeconds;
        computeRelease();
    }
    else if (gate == 0.0f)
    {
        if (stage == idle)
        {
            ramp = 0.0f;
            level = 0.0f;
            levelComputed = true;
        }
        else if (stage == release)
        {
            ramp -= blockTime / releaseSeconds;
            computeRelease();
        }
    }
    else if (gate == 4.0f)
    {
        level = 0.0f;
        stage = idle;
        levelComputed = true;
    }

    if (!levelComputed)
        return;
    if (SignalGuards::anyBroken(level, ramp, releaseStart))
    {
        // Whatever went wrong, the envelope starts again from silence.
        level = ramp = releaseStart = attackStart = 0.0f;
        stage = idle;
    }
    levelMemory = level;
    levelOutput = level;
    stageOutput = static_cast<float>(stage);
}
