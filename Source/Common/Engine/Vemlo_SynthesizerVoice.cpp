/*
 * Turns note events into keyboard-follow changes plus a note-on switch, and renders a block by
 * running the modules and then finishBlock. The switch and the envelope stages together decide
 * there when the voice gives up its note, so a released note keeps sounding until its envelopes
 * end.
 */
#include "Common/Engine/Vemlo_SynthesizerVoice.h"

#include "Common/Engine/Vemlo_ConnectionManager.h"

namespace
{
// The envelope stages the graph binds to output channels 2..6.
constexpr int firstStageChannel = 2;
constexpr int lastStageChannel = 6;
} // namespace

void VemloSynthesizerVoice::createConnectionManagerIfNeeded()
{
    if (connectionManager == nullptr)
        connectionManager = new VemloConnectionManager(this);
}

int VemloSynthesizerVoice::setModuleOnOff(ModuleIdentifierBase* identifier, int on)
{
    const juce::ScopedLock scope(lock);
    return switchModule(identifier, on);
}

void VemloSynthesizerVoice::startNote(int note, float velocity, SynthesizerSoundBase*, int)
{
    followNote(note, velocity, 1);
    noteOnSwitchState.store(true, std::memory_order_relaxed);
}

void VemloSynthesizerVoice::stopNote(bool allowTailOff)
{
    endFollowedNote(allowTailOff);
    noteOnSwitchState.store(false, std::memory_order_relaxed);
}

void VemloSynthesizerVoice::pitchWheelHasMoved(int value)
{
    followPitchWheel(value);
}

void VemloSynthesizerVoice::setKeyboardFollowMidiNoteNumber(int note, float velocity, int gate)
{
    followNote(note, velocity, gate);
}

void VemloSynthesizerVoice::renderNextBlock(float** outputs, float**)
{
    if (getCurrentNote() < 0)
        return;
    doModules();
    finishBlock(outputs);
}

void VemloSynthesizerVoice::finishBlock(float** outputs)
{
    // A held note is never freed, even with all stages at 0. After release one stage is enough to
    // keep it: with channels 2..5 at 0 and channel 6 at 0.1, the note stays.
    bool atRest = !noteOnSwitchState.load(std::memory_order_relaxed);
    for (int channel = firstStageChannel; atRest && channel <= lastStageChannel; ++channel)
        atRest = channelValue(channel) == 0.0f;
    // The block that frees the voice still delivers its audio.
    if (atRest)
        clearCurrentNote();

    // Tested after the rest check, so a voice can be freed even when there is nowhere to deliver
    // its block.
    if (outputs == nullptr)
        return;
    deliverBlock(0, outputs[0], true);
    deliverBlock(1, outputs[1], true);
    deliverValues(outputs, firstValueChannel, lastValueChannel);
}

void VemloSynthesizerVoice::setAudioEngineEconMode(int mode)
{
    setEconomyModeAndBlock(mode);
}

void VemloSynthesizerVoice::setGlobalTune(float tune)
{
    forEachModule([tune](ModuleBase& module) { module.setGlobalTune(tune); });
}

void VemloSynthesizerVoice::findBatchKernels() noexcept
{
    // Slots are filled while the graph is built and never change afterwards.
    for (int s = 0; s < numberOfModuleSlots; ++s)
    {
        batchKernels[s] = modules[s] != nullptr ? batchKernelFor(*modules[s]) : nullptr;
        // Bit s stands for slot s, so slot 3 adds 8. The 64-bit one is needed because slots reach
        // 39.
        if (batchKernels[s] != nullptr)
            batchSlots |= std::uint64_t { 1 } << s;
    }
    // Set even when no kernel was found, so the search runs once.
    batchKernelsFound = true;
}
