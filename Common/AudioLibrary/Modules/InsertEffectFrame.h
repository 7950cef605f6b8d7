#pragma once

// The frame every insert effect of the note voices stands in.
//
// Each note voice has two insert positions (editor slots 8 and 9) offering the same eight effects
// in this order: MouthFilter, FuzzDistortion, OverDrive, ParamEq, ShelvingEq, PhaserFilter, Crusher,
// RingMod. The slot model switches the selected one on and the others of its position off; the
// default cables feed the position's audio into input 0 of all eight and take all eight outputs on,
// and since a cable counts only while its source is on, a position passes on its one active effect.
//
// Pins: input 0 is the audio block, read every sample; every other input is one value per block;
// output 0 is a block of 64 floats owned by the module. Parameter 0 is the mix and the last one the
// output volume; the mix law below turns them into a wet and a dry gain.
//
// Switching: the slot model switches effects from the message thread while the voice may be
// rendering. setModuleOnOff therefore only stores the switch; the voice calls switchChanged on the
// audio thread before its next block, which performs the switch reset (the output is cleared; an
// effect that restarts on a switch also re-initialises).

#include "Configs/ConfigBase.h"
#include "Misc/ValueCurves.h"
#include "Modules/ModuleOfKind.h"
#include "Modules/SignalGuards.h"

/** The dry/wet law of the insert effects: a smoothed mix m and a smoothed volume v (double, both
    starting at 0, so a new effect fades in) glide toward their targets by 0.005 of the distance per
    block; the wet gain F(m) and the dry gain F(1 - m), F the fader curve, are recomputed only when
    m has moved since the last computation. Owned by its effect; audio thread only. */
class InsertMixLaw
{
public:
    /** How m is compared with the value it had at the last gain computation. */
    enum class MixComparison
    {
        singlePrecision, ///< m rounded to float, as most effects do
        doublePrecision  ///< m as it is (the phaser filter)
    };

    /** The gains of one block, copied into locals before the sample loop. */
    struct Gains
    {
        float wet;
        float dry;
        double volume;

        /** wet x (effect x volume) + dry x input: the output of an effect whose volume scales the
            wet path only. */
        [[nodiscard]] float apply(float effect, float input) const noexcept
        {
            return static_cast<float>(wet * (effect * volume) + dry * input);
        }
        /** (wet x effect + dry x input) x volume: the output of an effect whose volume scales
            everything. */
        [[nodiscard]] float applyToBoth(float effect, float input) const noexcept
        {
            return static_cast<float>((wet * effect + dry * input) * volume);
        }
    };

    explicit InsertMixLaw(MixComparison comparison = MixComparison::singlePrecision) noexcept
        : comparesInDouble(comparison == MixComparison::doublePrecision)
    {
    }

    /** The creation state: m = v = 0, both gains 0, the next block computes them. */
    void reset() noexcept
    {
        smoothedMix = 0.0;
        smoothedVolume = 0.0;
        lastMix = -1.0;
        wetGain = 0.0f;
        dryGain = 0.0f;
    }

    /** Once per block: glides m toward `mixTarget` and v toward `volumeTarget`, held to their
        rows' ranges 0..1 and 0..1.2 (NaN gives 0: a glide toward a NaN or a huge target would never
        come back), and recomputes the gains when m moved. */
    void advanceBlock(float mixTarget, float volumeTarget) noexcept
    {
        const float mix = SignalGuards::heldWithin(mixTarget, 0.0f, 1.0f);
        const float volume = SignalGuards::heldWithin(volumeTarget, 0.0f, 1.2f);
        smoothedMix = smoothedMix - 0.005 * (smoothedMix - mix);
        smoothedVolume = smoothedVolume - 0.005 * (smoothedVolume - volume);
        const double compared = comparesInDouble ? smoothedMix : static_cast<double>(static_cast<float>(smoothedMix));
        if (compared != lastMix)
        {
            wetGain = faderCurve(static_cast<float>(smoothedMix));
            dryGain = faderCurve(static_cast<float>(1.0 - smoothedMix));
            lastMix = compared;
        }
    }

    /** A mix or volume target held to 0..1 (NaN gives 0), for the effects that limit theirs. */
    [[nodiscard]] static float limitToUnit(float target) noexcept
    {
        if (!(target > 0.0f))
            return 0.0f;
        return target < 1.0f ? target : 1.0f;
    }

    [[nodiscard]] Gains gains() const noexcept { return { wetGain, dryGain, smoothedVolume }; }
    [[nodiscard]] double getSmoothedMix() const noexcept { return smoothedMix; }

private:
    double smoothedMix = 0.0;
    double smoothedVolume = 0.0;
    double lastMix = -1.0;
    float wetGain = 0.0f;
    float dryGain = 0.0f;
    bool comparesInDouble;
};

/** The part of an insert effect that does not depend on its kind: the summed inputs, the output
    block, the switch request and the mix law; config and connections come with the kind
    (ModuleOfKind).

    `KindIdentifier` and `ConfigType` are the kind's generated identifier and config; pin 0 is the
    audio block, the other inputs single values, output 0 the effect's block. Owned by its note
    voice. processModule and everything it reaches run on the audio thread; setModuleOnOff may run
    on the message thread. */
template <class KindIdentifier, class ConfigType>
class InsertEffectFrame : public ModuleOfKind<KindIdentifier, ConfigType>
{
    using Kind = ModuleOfKind<KindIdentifier, ConfigType>;

public:
    static constexpr int inputCount = Kind::numberOfInputs;
    static_assert(inputCount >= 1 && Kind::isBlockInput(0), "an insert effect has at least its audio input");
    static_assert(Kind::numberOfOutputs == 1 && Kind::isBlockOutput(0), "an insert effect has one audio output");

    using Kind::cleanBuffer;
    using Kind::processInputConnection;

    /** Forgets the connections; the module owns nothing outside itself. */
    ~InsertEffectFrame() override = default;

protected:
    explicit InsertEffectFrame(
        InsertMixLaw::MixComparison comparison = InsertMixLaw::MixComparison::singlePrecision) noexcept
        : mixLaw(comparison)
    {
        this->bindOutputPin(0, outputBuffer);
    }

    using Kind::config;
    using Kind::inputConnections;

    /** The creation state of the frame: output cleared, mix law back to its start. Effects call it
        from initalizeInternal. */
    void resetFrame() noexcept
    {
        cleanBuffer(outputBuffer);
        mixLaw.reset();
    }

    /** What a switch does beyond clearing the output; most effects keep their state. [audio] */
    virtual void resetAfterSwitch() {}

    /** A switch clears the output and resets what the effect resets. [audio] */
    void switchChanged(int) override
    {
        cleanBuffer(outputBuffer);
        resetAfterSwitch();
    }

    /** Start of every block: performs a pending switch, then reads the inputs (pin 0 as a block,
        the others as values). False, with the output silenced, while the
        module has no config. [audio] */
    bool beginBlock() noexcept
    {
        if (config == nullptr)
        {
            cleanBuffer(outputBuffer);
            return false;
        }
        audioInput = this->blockInputOf(0, audioSum);
        for (int pin = 1; pin < inputCount; ++pin)
            inputValues[pin] = this->valueInputOf(pin);
        return true;
    }

    /** The summed value of input `pin` (1 .. inputCount - 1) for this block. */
    [[nodiscard]] float inputValue(int pin) const noexcept { return inputValues[pin]; }

    /** The block's audio input (ModuleBase::blockInput): never written through. */
    const float* audioInput = ModuleBase::silentBlock();
    float outputBuffer[maximumSamplesPerRender] {};
    InsertMixLaw mixLaw;

private:
    float audioSum[maximumSamplesPerRender] {};
    float inputValues[inputCount] {};
};
