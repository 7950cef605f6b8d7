#pragma once

// The frame every master effect stands in: two block inputs (left, right) followed by value inputs,
// two block outputs, the dry/wet output stage, helpers for cuts, delays and phases, and the
// switch handling that moves every state reset onto the audio thread.
//
// Switching: the slot model switches master effects from the message thread while the effect voice
// may be rendering. Resetting there would clear megabytes of delay memory under a running block, so
// setModuleOnOff only stores the switch; switching on leaves a request, which the next processed
// block takes at its start to perform the kind's reset. A module switched off is not processed, and
// cables skip switched-off sources, so a reset postponed to the next switch-on is never heard.

#include "Connections/Connection.h"
#include "Modules/ModuleOfKind.h"
#include "Modules/TempoDivision.h"

#include <atomic>
#include <cmath>

/** x limited to 0..1; NaN gives 0. */
[[nodiscard]] inline float limitToUnit(float x) noexcept
{
    if (!(x > 0.0f))
        return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

/** A filter frequency kept below the Nyquist frequency of `sampleRateHz`, so that no tangent or
    exponential coefficient turns a filter unstable at low device rates; negative and NaN give 0.
    The margin (0.499 of the rate) leaves every frequency the effects use at 44.1 kHz unchanged. */
[[nodiscard]] inline float cutoffBelowNyquistHz(float frequencyHz, double sampleRateHz) noexcept
{
    const float limitHz = static_cast<float>(0.499 * sampleRateHz);
    if (!(frequencyHz > 0.0f))
        return 0.0f;
    return frequencyHz < limitHz ? frequencyHz : limitHz;
}

/** A delay (in samples or seconds) limited to 0..maximum, so that no time reaches past a ring;
    NaN and infinities count as 0. */
[[nodiscard]] inline double delayWithin(double delay, double maximum) noexcept
{
    if (!(delay > 0.0) || !std::isfinite(delay))
        return 0.0;
    return delay < maximum ? delay : maximum;
}

/** Advances a phase in cycles by `deltaCycles` and keeps it in 0..1 with fmod (single precision,
    as the oscillators store it); returns true when the new phase plus the step reaches 1, the
    moment a square oscillator changes sign. A non-finite step leaves the phase where it is. */
inline bool advanceCycles(float& phase, float deltaCycles) noexcept
{
    if (!std::isfinite(deltaCycles))
        return false;
    phase = static_cast<float>(std::fmod(static_cast<double>(phase) + deltaCycles, 1.0));
    return phase + deltaCycles >= 1.0f;
}

/** Single-precision 2 pi, the period sine phases are reduced by. */
constexpr float twoPiFloat = 6.2831855f;

/** A sine phase in radians brought back below 2 pi with fmod once it passes it. */
template <typename Phase>
[[nodiscard]] inline Phase reducedRadians(Phase phase) noexcept
{
    const auto period = static_cast<Phase>(twoPiFloat);
    return phase > period ? static_cast<Phase>(std::fmod(phase, period)) : phase;
}

/** The dry/wet crossfade and wet volume shared by every master effect. Both smoothed values start
    at 0 and glide toward their targets by 0.005 of the distance per block; the fader gains are
    recomputed only when the smoothed mix changes. Audio thread only. */
class DryWetStage
{
public:
    /** Back to the creation state: smoothed mix and volume 0, gains 0, next update computes. */
    void reset() noexcept;
    /** Once per block. Mix target InputMix x (1 + mixModulation), volume target OutputVol x
        (1 + volumeModulation), each limited to 0..1 (so a volume of 1.2 acts as 1). */
    void update(float inputMix, float mixModulation, float outputVol, float volumeModulation) noexcept;

    float wetGain = 0.0f;
    float dryGain = 0.0f;
    double smoothedMix = 0.0;
    double smoothedVolume = 0.0;

private:
    float lastMix = -1.0f;
};

/** The frame of a master effect: `KindIdentifier` and `Config` are the kind's generated identifier
    and config, whose inputs 0 and 1 are the left and right blocks and the rest single values summed
    from their cables, and whose outputs 0 and 1 are the left and right blocks. Holds the summed
    inputs, the outputs, the switch request and the dry/wet stage. Owned by the effect voice;
    processModule runs on the audio thread, setModuleOnOff on the message thread. */
template <class KindIdentifier, class Config>
class MasterEffect : public ModuleOfKind<KindIdentifier, Config>
{
    using Kind = ModuleOfKind<KindIdentifier, Config>;

public:
    static constexpr int leftPin = 0;
    static constexpr int rightPin = 1;
    static constexpr int inputCount = Kind::numberOfInputs;
    static_assert(inputCount >= 2 && Kind::isBlockInput(leftPin) && Kind::isBlockInput(rightPin),
                  "a master effect takes a left and a right block");
    static_assert(Kind::numberOfOutputs == 2 && Kind::isBlockOutput(leftPin) && Kind::isBlockOutput(rightPin),
                  "a master effect gives a left and a right block");

    using Kind::cleanBuffer;

protected:
    MasterEffect() noexcept
    {
        this->bindOutputPin(leftPin, outputLeft);
        this->bindOutputPin(rightPin, outputRight);
    }

    using Kind::config;
    using Kind::inputConnections;

    /** True once after the module was switched on: the caller performs its switch reset (which
        may clear megabytes of delay memory) before computing. [audio] */
    bool takeSwitchRequest() noexcept
    {
        const bool pending = switchedOn;
        switchedOn = false;
        return pending;
    }
    /** Switching on asks the next block for the kind's reset; an effect switched off is not heard. */
    void switchChanged(int onOff) override
    {
        if (onOff == 1)
            switchedOn = true;
    }
    void clearOutputs() noexcept
    {
        cleanBuffer(outputLeft);
        cleanBuffer(outputRight);
    }

    /** Reads the inputs of this block: both audio blocks (ModuleBase::blockInput) and the values. [audio] */
    void sumInputs() noexcept
    {
        inputLeft = this->blockInput(inputConnections[leftPin], sumLeft);
        inputRight = this->blockInput(inputConnections[rightPin], sumRight);
        for (int pin = 2; pin < inputCount; ++pin)
            values[pin] = this->valueInput(inputConnections[pin]);
    }

    /** The summed value of value input `pin` (2 .. inputCount - 1) of this block. */
    float value(int pin) const noexcept { return values[pin]; }

    /** This block's audio inputs, from sumInputs: never written through. */
    const float* inputLeft = ModuleBase::silentBlock();
    const float* inputRight = ModuleBase::silentBlock();
    float outputLeft[maximumSamplesPerRender] {};
    float outputRight[maximumSamplesPerRender] {};
    DryWetStage dryWet;

private:
    float sumLeft[maximumSamplesPerRender] {};
    float sumRight[maximumSamplesPerRender] {};
    float values[inputCount] {};
    bool switchedOn = false; // audio thread only
};
