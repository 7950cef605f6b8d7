#pragma once

#include "Voice/GenericVoiceBase.h"

/** The generic note voice: renders its modules while it holds a note and frees itself when its
    channel 2 (the envelope state) reads exactly 0. Outputs are 32 frames, channel 0 added into
    both output arrays. */
class SynthesizerVoice : public GenericVoiceBase
{
public:
    bool getNoteOnSwitch() override { return noteOnSwitch.load(std::memory_order_relaxed); }
    void connectSourceToExternalBuffer(const ModuleIdentifierBase* identifier, int pin, int channel) override;
    /** Switches the module (the generic voice carries cables, which need live switches). */
    int setModuleOnOff(ModuleIdentifierBase* identifier, int onOff) override;
    int getModuleOnOff(ModuleIdentifierBase* identifier, int& onOff) override;
    /** The address of the module's own switch, so that cables skip a switched-off source. */
    const std::atomic<int>* getModulesOnOffSwitch(int slot) override;
    void setModulesInputPinConnection(const PinIdentifier& pin, const Connection* connection) override;
    bool canPlaySound(SynthesizerSoundBase* sound) override { return sound != nullptr; }
    void startNote(int note, float velocity, SynthesizerSoundBase* sound, int unused) override;
    void stopNote(bool allowTailOff) override;
    void pitchWheelHasMoved(int) override {}
    void renderNextBlock(float** outputs, float** inputs) override;
    void setAudioEngineEconMode(int) override {}
    void setDetuneAmount(float amount) override;
    void setGlobalTune(float tune) override;
    void setNumberOfSamplesPerRender(int) override {}
    /** Mono play changes the note of a sounding voice; the generic voice ignores it. */
    virtual void setKeyboardFollowMidiNoteNumber(int, float, int) {}

    static constexpr int framesPerBlock = 32;

protected:
    // Written by the note operations; a control thread's sample-rate change also stops notes.
    std::atomic<bool> noteOnSwitch { false };

private:
    template <typename Action>
    void forEachModule(Action action);
};

/** A new generic note voice; the caller owns it. */
SynthesizerVoice* createSynthesizerVoice();
