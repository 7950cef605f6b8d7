#pragma once

#include "Common/Engine/Vemlo_FixedSlotVoice.h"
#include "Modules/BatchKernels.h"
#include "Voice/SynthesizerVoice.h"

#include <juce_core/juce_core.h>

class VemloSynthesizer;

/** The instrument's note voice (layer 0): 40 modules in fixed slots, the keyboard follow in slot 1,
    26 output channels (the graph binds 0..18: audio on 0 and 1, envelope stages on 2..6).

    Owned by the synthesizer, which allocates notes to it. Threads: the note operations and the
    render run on the audio thread; setModuleOnOff comes from the message thread under the voice's
    own lock (the module switch itself is an atomic the render reads). The note-on switch is
    written by the note operations and read by the render, and by allNotesOff from a control thread:
    an atomic. */
class VemloSynthesizerVoice final : public VemloFixedSlotVoice<SynthesizerVoice, 40, 26>
{
public:
    /** `owner` is the synthesizer that owns this voice (may be null); not used here. */
    explicit VemloSynthesizerVoice(VemloSynthesizer* owner) : owningSynthesizer(owner) {}

    bool getNoteOnSwitch() override { return noteOnSwitchState.load(std::memory_order_relaxed); }
    /** Makes the instrument's connection manager (with its fixed-slot store). */
    void createConnectionManagerIfNeeded() override;
    /** Under the voice's lock. [control] */
    int setModuleOnOff(ModuleIdentifierBase* identifier, int on) override;
    /** Keyboard follow gate 1 (the envelopes restart); the note-on switch goes on. [audio] */
    void startNote(int note, float velocity, SynthesizerSoundBase* sound, int unused) override;
    /** With tail-off the keyboard follow releases the note, without it kills it; the switch goes off. */
    void stopNote(bool allowTailOff) override;
    void pitchWheelHasMoved(int value) override;
    /** While it holds a note: runs its modules, frees itself once every envelope stage (channels
        2..6) reads 0 with the note-on switch off, adds channels 0 and 1 into outputs[0] and
        outputs[1] and writes the values of channels 2..18 into outputs[2..18]. `outputs` holds at
        least 19 channel pointers; `inputs` is not read. [audio] */
    void renderNextBlock(float** outputs, float** inputs) override;
    /** The part of renderNextBlock after the modules ran: frees the voice when it is at rest and
        delivers its block and values as renderNextBlock does. For a renderer that ran this voice's
        modules itself (VemloNoteVoiceRenderer), once per block of a playing voice. [audio] */
    void finishBlock(float** outputs);
    /** Every module: economy mode 1 halves its rate and block; the voice's block is 32 or 64. */
    void setAudioEngineEconMode(int mode) override;
    void setGlobalTune(float tune) override;
    /** Changes the note of a sounding voice (mono play): gate 2 keeps the envelopes going. The
        note-on switch, the current note and the note-on time stay. [audio] */
    void setKeyboardFollowMidiNoteNumber(int note, float velocity, int gate) override;

    /** The batch kernel of the module in `slot` (Modules/BatchKernels.h); null when its class has
        none, or for an empty slot or one outside 0..39. The kernels are looked up at the first
        call, once the graph is built. [audio] No allocation, no lock. */
    ModuleBatchKernel getBatchKernel(int slot) noexcept
    {
        if (!batchKernelsFound)
            findBatchKernels();
        return slot >= 0 && slot < numberOfModuleSlots ? batchKernels[slot] : nullptr;
    }

    /** Output channels whose values the bus receives: 2..18. */
    static constexpr int firstValueChannel = 2;
    static constexpr int lastValueChannel = 18;

protected:
    int getConfigLayer() const override { return 0; }

private:
    juce::CriticalSection lock;
    VemloSynthesizer* owningSynthesizer;
    std::atomic<bool> noteOnSwitchState { false };
    void findBatchKernels() noexcept;

    // Audio thread only, filled at the first getBatchKernel call.
    ModuleBatchKernel batchKernels[numberOfModuleSlots] {};
    bool batchKernelsFound = false;
};
