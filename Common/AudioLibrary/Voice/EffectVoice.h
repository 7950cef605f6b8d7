#pragma once

#include "Voice/GenericVoiceBase.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Base of the voices that play no notes (the instrument's modulation and effect voices). It
    cannot be made by itself: switching, input handing, rendering and tuning are its derived
    classes' business. */
class EffectVoice : public GenericVoiceBase
{
public:
    void connectSourceToExternalBuffer(const ModuleIdentifierBase*, int, int) override {}
    bool canPlaySound(SynthesizerSoundBase*) override { return false; }
    void startNote(int, float, SynthesizerSoundBase*, int) override {}
    void stopNote(bool) override {}
    void pitchWheelHasMoved(int) override {}
    virtual void renderNextBlock(juce::AudioSampleBuffer&, int, int) {}
    using VoiceBase::renderNextBlock;
};

/** Always null: an effect voice exists only as one of the instrument's voices. */
inline EffectVoice* createEffectVoice()
{
    return nullptr;
}
