#pragma once

#include "Common/Engine/Vemlo_FixedSlotVoice.h"
#include "Voice/EffectVoice.h"

class VemloSynthesizer;

/** The instrument's effect voice (layer 2): 28 modules in fixed slots (the three master-effect
    chains), 4 output channels (the graph binds 0 and 1, the stereo result), at the device rate with
    32 samples per block. It uses the generic connection manager and store.

    Owned by the synthesizer. Threads: the render runs on the audio thread; module switches come
    from the message thread (the switch is an atomic the render reads). */
class VemloEffectVoice : public VemloFixedSlotVoice<EffectVoice, 28, 4>
{
public:
    using EffectVoice::renderNextBlock;

    /** `owner` is the synthesizer that owns this voice (may be null); not used here. */
    explicit VemloEffectVoice(VemloSynthesizer* owner) : owningSynthesizer(owner) {}

    int setModuleOnOff(ModuleIdentifierBase* identifier, int on) override { return switchModule(identifier, on); }
    /** Runs its modules and copies channels 0 and 1 into outputs[0] and outputs[1]. [audio] */
    void renderNextBlock(float** outputs, float** inputs) override;
    /** Sets every module's economy flag only: the effect modules keep their rate and block. */
    void setAudioEngineEconMode(int mode) override;
    /** The effect voice is not tuned. */
    void setGlobalTune(float) override {}

protected:
    int getConfigLayer() const override { return 2; }

private:
    VemloSynthesizer* owningSynthesizer;
};
