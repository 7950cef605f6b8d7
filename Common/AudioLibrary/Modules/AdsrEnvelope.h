#pragma once

#include "Configs/GeneratedConfigs/AdsrEnvelopeConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/AdsrEnvelopeIdentifier.h"
#include "Modules/ModuleOfKind.h"

/** A block-rate attack, decay, sustain, release envelope driven by the keyboard follow's gate
    state at input 0 (compared exactly with 0..4; any other sum changes nothing).

    Outputs (single values): 0 level, 0 .. about 1 (the last attack block may overshoot by one
    ramp step); 1 stage as a float: 0 idle, 1 attack, 2 decay, 3 sustain, 5 release.
    Parameters (mapped): Attack, Decay, Release in seconds (floored at 0.001 s), Sustain 0..1,
    Snap 0..1 (0 straight segments, 1 cubic). All are read at every block.

    One level per block: the times do not depend on the economy mode, since the block period is
    the same in both. Owned by its voice; processModule runs on the audio thread, allocates and
    locks nothing. */
class AdsrEnvelope : public ModuleOfKind<AdsrEnvelopeIdentifier, AdsrEnvelopeConfig>
{
public:
    enum Stage
    {
        idle = 0,
        attack = 1,
        decay = 2,
        sustain = 3,
        release = 5
    };

    AdsrEnvelope();

    void initalizeInternal() override;
    /** Renders one block. [audio] */
    void processModule() override;

    /** Ramp step per block that moves from `start` to `target` in `timeSeconds` (> 0). */
    [[nodiscard]] float calculateStepSize(float start, float target, float timeSeconds) const noexcept
    {
        return (target - start) / (timeSeconds / blockSeconds());
    }

    /** Shortest attack, decay or release: no time divides by zero, whatever a preset holds. */
    static constexpr float minimumTimeSeconds = 0.001f;

protected:
    /** A switch zeroes both outputs; switching on puts the envelope in sustain, so a held note
        continues. [audio] */
    void switchChanged(int onOff) override;

private:
    /** Block period in seconds, rounded to float as every envelope sum is float. */
    float blockSeconds() const noexcept { return static_cast<float>(samplesPerRender * inverseSampleRate); }

    float levelOutput = 0.0f;
    float stageOutput = 0.0f;
    int stage = idle;
    float ramp = 0.0f;
    float levelMemory = 0.0f;
    float attackStart = 0.0f;
    float peak = 1.0f;
    float releaseStart = 0.0f;
};
