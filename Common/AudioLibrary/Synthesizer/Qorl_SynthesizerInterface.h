#pragma once

#include "Connections/CableIdentifier.h"

class MidiMessageProcessor;
class ModuleIdentifierBase;
class ModuleIdentifierStore;
class SynthesizerSoundBase;
struct ParameterInfo;

namespace juce
{
class MidiBuffer;
}

/** What the audio processor, the preset manager and the editor ask of the synthesizer: parameters,
    cables, module identifiers, voice count, stealing, unison, detune, sample rate, receive channel,
    test tone, output levels and values, main volume, module switches and host sync.

    The processor owns the synthesizer through this interface; everyone else borrows it for the
    processor's lifetime. Each operation's thread and locking are stated by the implementation
    (QorlSynthesizer). */
class QorlSynthesizerInterface
{
public:
    virtual ~QorlSynthesizerInterface() = default;

    /** Writes a parameter's normalised and mapped value into the config of its module position;
        0 or a negative status. */
    virtual int setParameter(int uniqueModuleId, int moduleParameterId, float normalisedValue, float mappedValue, int layer) = 0;
    virtual float getMappedParameter(ParameterInfo* info) = 0;
    virtual float getUnmappedParameter(ParameterInfo* info) = 0;
    /** Makes a cable in every voice of the source's layer; the result names it. */
    virtual CableIdentifier connectSourceToDestination(const ModuleIdentifierBase* source, int sourcePin,
                                                       const ModuleIdentifierBase* destination, int destinationPin) = 0;
    virtual int disconnectSourceToDestination(CableIdentifier cable) = 0;
    virtual int setSourceCableAmount(CableIdentifier cable, float amount) = 0;
    /** The identifier of a module position (lent), or null. */
    virtual ModuleIdentifierBase* getModuleIdentifier(int uniqueModuleId) = 0;
    virtual ModuleIdentifierStore* getModuleIdentifierStore() = 0;
    virtual float getSythesizierVoiceNoteOnTime(int voiceIndex) = 0;
    virtual void setNumberOfVoice(int numberOfVoices) = 0;
    virtual int getNumberOfVoice() = 0;
    virtual void setNoteStealingAlgo(int algorithm) = 0;
    virtual int getNoteStealingAlgo() = 0;
    virtual void setUnisonMode(int unisonCount) = 0;
    virtual int getUnisonMode() = 0;
    virtual void setDetuneAmount(float amount) = 0;
    virtual float getDetuneAmount() = 0;
    /** The rate of the note and modulation voices in Hz (the processor passes twice the device rate). */
    virtual void setCurrentPlaybackSampleRate(double rateHz) = 0;
    virtual void setMidiChannelRecieve(int channel) = 0;
    virtual int getMidiChannelRecieve() = 0;
    virtual void setCurrentSoundId(int soundId) = 0;
    virtual int getCurrentSoundId() = 0;
    virtual SynthesizerSoundBase* getCurrentSound() = 0;
    virtual void setTestTone440On(int on) = 0;
    virtual bool getTestTone440On() = 0;
    virtual void setFreeRunning(int freeRunning) = 0;
    virtual int getFreeRunning() = 0;
    virtual void getMainOutputLevel(float& level1, float& level2) = 0;
    virtual float getOutputBusValue(int index, int layer) = 0;
    virtual void setMainVolume(float volume) = 0;
    virtual float getMainVolume() = 0;
    /** Switches the module of a position in every voice of its layer. */
    virtual int setModuleOnOff(ModuleIdentifierBase* identifier, int on) = 0;
    virtual int getModuleOnOff(ModuleIdentifierBase* identifier, int& on) = 0;
    /** When true, the tempo follows the sound's own tempo whatever the host-sync switch says. */
    virtual void setIgnoreHostSync(bool) {}
    /** Writes `numFrames` (at most 32) frames into each of the two arrays; takes no lock. The
        render alone, for callers without MIDI. [audio] */
    virtual int renderNextBlock(float** outputs, int numFrames) = 0;
    /** The audio callback's one call per sub-block of at most 32 frames: `midi` dispatches the
        events of `events` stamped startSample .. startSample + numFrames - 1, then the synthesizer
        renders numFrames frames into the two arrays, both inside one audio-block scope. A null
        `midi` dispatches nothing. Takes no lock, allocates nothing. [audio] */
    virtual int renderSubBlock(MidiMessageProcessor* midi, juce::MidiBuffer& events, int startSample, float** outputs,
                               int numFrames) = 0;
};
