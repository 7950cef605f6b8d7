#pragma once

#include "Common/Engine/Vemlo_FixedSlotVoice.h"
#include "Voice/EffectVoice.h"

class VemloSynthesizer;

/** The instrument's modulation voice (layer 1): 14 modules in fixed slots (LFOs, sequencers,
    noise), its keyboard follow in slot 1 following every note played, 43 output channels (the graph
    binds 0..24). It renders on every step, note or not.

    Owned by the synthesizer. Threads: the note operations and the render run on the audio thread;
    module switches come from the message thread (the switch is an atomic the render reads). */
class VemloProgramVoice : public VemloFixedSlotVoice<EffectVoice, 14, 43>
{
public:
    using EffectVoice::renderNextBlock;

    /** `owner` is the synthesizer that owns this voice (may be null); not used here. */
    explicit VemloProgramVoice(VemloSynthesizer* owner) : owningSynthesizer(owner) {}

    /** Makes the instrument's connection manager (with its fixed-slot store). */
    void createConnectionManagerIfNeeded() override;
    int setModuleOnOff(ModuleIdentifierBase* identifier, int on) override { return switchModule(identifier, on); }
    /** The keyboard follow takes the note with gate 1. [audio] */
    void startNote(int note, float velocity, SynthesizerSoundBase* sound, int unused) override;
    void stopNote(bool allowTailOff) override;
    void pitchWheelHasMoved(int value) override;
    /** Runs its modules, copies channel 0's block into outputs[0] and the values of channels 2..24
        into outputs[2..24] (channel 1 is not delivered). `outputs` holds at least 25 channel
        pointers; `inputs` is not read. [audio] */
    void renderNextBlock(float** outputs, float** inputs) override;
    void setAudioEngineEconMode(int mode) override { setEconomyModeAndBlock(mode); }
    /** The modulation voice is not tuned. */
    void setGlobalTune(float) override {}

    static constexpr int firstValueChannel = 2;
    static constexpr int lastValueChannel = 24;

protected:
    int getConfigLayer() const override { return 1; }

private:
    VemloSynthesizer* owningSynthesizer;
};
