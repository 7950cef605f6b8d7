#pragma once

#include "Messaging/Qorl_MessageBroadcaster.h"
#include "Messaging/Qorl_MessageListener.h"
#include "Misc/RenderEpoch.h"
#include "Synthesizer/MonoNoteStack.h"
#include "Synthesizer/PublishedList.h"
#include "Synthesizer/Qorl_SynthesizerInterface.h"
#include "Synthesizer/SynthesizerSoundBase.h"
#include "Voice/VoiceBase.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace juce
{
class MidiBuffer;
}
class Arpeggiator;
class ConfigBase;
class MidiMessageProcessor;
class QorlAudioProcessor;
class SynthesizerModuleConfig;
class SynthesizerVoice;

/** Module parameter ids of the synthesizer-level block (ModuleId::synthesizerModule), as its
    generated config names them; voicePolyphony is the number of note voices allocation may use,
    exactly 1 is mono mode. Users include Configs/GeneratedConfigs/SynthesizerModuleConfig.h. */
using SynthesizerParameter = SynthesizerModuleConfig;

/** The generic polyphonic synthesizer: owns the voices and sounds, allocates note voices to notes
    (stealing the oldest, unison, mono and legato), routes parameter changes into the sound's
    configs with the side effects of the synthesizer-level block, forwards cable operations to the
    voices of a layer, and keeps the tempo, the sample rate and a few global values. The instrument
    (VemloSynthesizer) adds its graph, its render path and its user cables.

    Ownership: the audio processor owns it. It owns its voices, its sounds, the arpeggiator and,
    from configure(sound) on, the four parameter-block configs of the sound's layer 3.

    Threads. Every operation belongs to one side, named by its tag; none asks which thread it runs
    on.
    - [audio] The audio thread's entry points take no lock and allocate nothing: renderSubBlock
      (the processor's one call per sub-block), renderNextBlock, the note operations (noteOn,
      noteOff, allNotesOff, pitchWheelHasMoved, clearMonoModeArray, findFreeVoice; notes reach them
      only from the arpeggiator, whose own notes come from the MIDI dispatch),
      setParameterFromAudioThread (learned controllers), handleQorlMessage for notes, the wheel and
      the parameter messages marked as posted on the audio thread, and the tempo (upDateBpmIfNeeded,
      setCurrentBpm). They run inside an AudioBlockScope, which renderSubBlock opens once around the
      MIDI dispatch and the render of a sub-block: the voice and sound lists and the parameter
      blocks they read are not freed until it ends. The voice allocation, the mono note stack and
      the note-on counter have this one writer.
    - [message] The control operations (parameter routing, cable forwarding, sample rate, voice
      and sound lists, getters) take `lock` (recursive). They run on the message thread, or on any
      other thread that is not the audio thread (a preset load's).
    - The voice and sound lists the audio thread walks are published whole by pointer store
      (PublishedList) and old ones retired through the render epoch; single values it reads are
      atomics. The lock order is: MIDI processor, arpeggiator, synthesizer, note voice. */
class QorlSynthesizer : public QorlSynthesizerInterface, public QorlMessageListener, public QorlMessageBroadcaster
{
public:
    using VoiceList = PublishedList<VoiceBase>::Snapshot;
    using SoundList = PublishedList<SynthesizerSoundBase>::Snapshot;
    /** Most note voices that allocation and unison consider, whatever the parameters say. */
    static constexpr int maximumVoices = 32;

    /** `owner` is the processor that owns this synthesizer (may be null); not used here. */
    explicit QorlSynthesizer(QorlAudioProcessor* owner);
    ~QorlSynthesizer() override;

    /** Brackets what the audio thread does with the synthesizer in one sub-block (the MIDI
        dispatch of its events, then the render): the lists and blocks it reads stay valid until
        the scope ends. One per sub-block; a scope opened inside another is caught and counted by
        the render epoch (getRenderEpoch().getNumOverlappingBlocks()). [audio] */
    class AudioBlockScope
    {
    public:
        explicit AudioBlockScope(QorlSynthesizer& synthesizer) noexcept : block(synthesizer.renderEpoch) {}

    private:
        RenderEpochScope block;
    };

    // ---- QorlSynthesizerInterface -------------------------------------------------------------
    /** [message] L. Writes the values into the current sound's config, then applies the side
        effects of the synthesizer-level block (unique id 82); a change of VoicePolyphony asks the
        arpeggiator to stop and restart its notes (carried out by the next block). Returns the
        sound's status (0, or negative with nothing written: no sound, bad layer, position or
        parameter id). A non-finite MasterVolume is not written (returns 0). */
    int setParameter(int uniqueModuleId, int moduleParameterId, float normalisedValue, float mappedValue, int layer) override;
    /** The same for a learned controller, on the audio thread inside an AudioBlockScope: no lock;
        a change of VoicePolyphony stops and restarts the arpeggiator's notes at once. [audio] No
        allocation. */
    int setParameterFromAudioThread(int uniqueModuleId, int moduleParameterId, float normalisedValue, float mappedValue,
                                    int layer);
    /** [message] L. The mapped value of the row's position in the current sound; -1 without one. */
    float getMappedParameter(ParameterInfo* info) override;
    float getUnmappedParameter(ParameterInfo* info) override;
    /** [message] L. Makes the cable in every voice of the source's layer; the cable id is the last
        voice's result (negative when refused). Source and destination in different layers, or a
        null identifier, make nothing and give the id -10991 or -10203. Layer 3: no voice, id 0. */
    CableIdentifier connectSourceToDestination(const ModuleIdentifierBase* source, int sourcePin,
                                               const ModuleIdentifierBase* destination, int destinationPin) override;
    /** [message] L. Every voice of the routed source's layer removes the cable id. Returns 0. */
    int disconnectSourceToDestination(CableIdentifier cable) override;
    /** [message] L. Every voice of that layer maps and stores the amount. Returns 0. */
    int setSourceCableAmount(CableIdentifier cable, float amount) override;
    ModuleIdentifierStore* getModuleIdentifierStore() override { return nullptr; }
    /** [message] L. noteOnTime of note voice `voiceIndex`; 0 outside the list. */
    float getSythesizierVoiceNoteOnTime(int voiceIndex) override;
    void setNumberOfVoice(int numberOfVoices) override { numberOfVoicesStored.store(numberOfVoices); }
    /** [message] L. VoicePolyphony truncated toward zero, within 0..32. */
    int getNumberOfVoice() override;
    void setNoteStealingAlgo(int algorithm) override { noteStealingAlgorithm.store(algorithm); }
    int getNoteStealingAlgo() override { return noteStealingAlgorithm.load(); }
    /** Stores the unison count; note-on uses it limited to 0..32. [any] */
    void setUnisonMode(int unisonCount) override { unisonVoices.store(unisonCount); }
    int getUnisonMode() override { return unisonVoices.load(); }
    /** [message] L. Stores the amount and hands it to every note voice. */
    void setDetuneAmount(float amount) override;
    float getDetuneAmount() override { return detuneAmount.load(); }
    /** [message] The arpeggiator always takes the rate; on a change (under L) every note voice is
        cut and the voices get the rate (the effect voices half of it). Non-finite or non-positive
        rates are ignored. */
    void setCurrentPlaybackSampleRate(double rateHz) override;
    void setMidiChannelRecieve(int channel) override { midiReceiveChannel.store(channel); }
    int getMidiChannelRecieve() override { return midiReceiveChannel.load(); }
    void setCurrentSoundId(int soundId) override { currentSoundId.store(soundId); }
    int getCurrentSoundId() override { return currentSoundId.load(); }
    /** The sound at the current sound id, or null when the id names no sound. [any] */
    SynthesizerSoundBase* getCurrentSound() override;
    void setTestTone440On(int on) override { testToneOn.store(on); }
    bool getTestTone440On() override { return testToneOn.load() != 0; }
    void setFreeRunning(int freeRunning) override { freeRunningMode.store(freeRunning); }
    int getFreeRunning() override { return freeRunningMode.load(); }
    /** Copies the two meter values the render path stores. [any] No lock. */
    void getMainOutputLevel(float& level1, float& level2) override;
    void setMainVolume(float volume) override { mainVolume.store(volume); }
    float getMainVolume() override { return mainVolume.load(); }
    /** [message] Every note voice switches the module; returns the last voice's result. */
    int setModuleOnOff(ModuleIdentifierBase* identifier, int on) override;
    /** [message] Every note voice writes its module's switch into `on`; the last one remains. */
    int getModuleOnOff(ModuleIdentifierBase* identifier, int& on) override;
    void setIgnoreHostSync(bool ignore) override { ignoreHostSync.store(ignore); }
    /** The render alone, inside an AudioBlockScope of its own: renderInsideAudioBlock. For callers
        without MIDI; the processor calls renderSubBlock. Returns 0. [audio] */
    int renderNextBlock(float** outputs, int numFrames) final;

    /** The audio callback's call for one sub-block of at most 32 frames, all of it inside one
        AudioBlockScope: first `midi` dispatches the events of `events` stamped startSample ..
        startSample + numFrames - 1 (MidiMessageProcessor::processMidiMessageBuffer; its
        synchronous messages reach this synthesizer, and the processor's learned-controller
        handler, at once), then renderInsideAudioBlock renders numFrames frames into outputs[0] and
        outputs[1]. A null `midi` dispatches nothing. Returns 0. [audio] No lock, no allocation. */
    int renderSubBlock(MidiMessageProcessor* midi, juce::MidiBuffer& events, int startSample, float** outputs,
                       int numFrames) final;

    // ---- Building and configuring -------------------------------------------------------------
    /** Second construction phase; the instrument builds its graph here. Returns 0. */
    virtual int initalizeInternal();
    /** [message] L. Every voice of the given layer stores output `pin` of the identifier's module
        as its output channel `channel`. */
    virtual void connectSourceToExternalBuffer(const ModuleIdentifierBase* identifier, int pin, int channel);
    /** [message] L, while no block runs (the graph building): it rewrites plain fields of every
        module. Configures every voice with the current sound and gives it its samples per render
        (note and modulation voices 64, effect voices 32), then configure(current sound). */
    virtual int configure();
    /** [message] L. Takes the sound's layer-3 configs: position 0 the synthesizer-level block, 2 and
        3 the global configuration blocks, 1 the arpeggiator's; the synthesizer owns all four from
        now on (a replaced one is retired). Null does nothing. */
    virtual int configure(SynthesizerSoundBase* sound);
    /** [message] L. Takes ownership; files the voice by its voiceKind (0 effect, 1 modulation, 2
        note); any other kind is deleted. */
    virtual void addVoice(VoiceBase* voice);
    /** [message] Asks the arpeggiator to stop and restart its notes (under the arpeggiator's lock). */
    virtual void setUpVoiceSlots();

    // ---- Notes: [audio], no lock (see the class comment) ---------------------------------------
    /** Starts `note` on the modulation voice and on unison-count note voices per matching sound,
        finding or stealing each; mono mode (VoicePolyphony exactly 1) keeps a stack of held keys
        and moves note voice 0 between them. */
    virtual void noteOn(int channel, int note, float velocity);
    /** Releases (allowTailOff) or cuts every note voice playing `note`; mono mode follows the stack. */
    virtual void noteOff(int channel, int note, bool allowTailOff);
    virtual void allNotesOff(int channel, bool allowTailOff);
    /** `value` is the 14-bit wheel 0..16383; every note voice (last to first) and every modulation
        voice follow it. */
    virtual void pitchWheelHasMoved(int channel, int value);
    virtual void clearMonoModeArray();
    /** A free note voice below VoicePolyphony that can play the sound; otherwise, when
        `stealIfNoneFree`, the one with the oldest note (smallest noteOnTime, the lower index on
        ties); otherwise null. */
    virtual VoiceBase* findFreeVoice(SynthesizerSoundBase* sound, bool stealIfNoneFree, int note);

    // ---- Bus ------------------------------------------------------------------------------------
    /** The bus entry. Notes and note-offs go to the arpeggiator and the pitch wheel to the voices,
        all [audio] (only the MIDI dispatch posts them). -20102..-20105 go to setParameter with
        layers 0, 1, 2, 3, or to setParameterFromAudioThread when intValue3 says the message was
        posted on the audio thread (QorlMessageCode::postedOnAudioThread). Any other code: -10207. */
    int handleQorlMessage(const QorlMessage* message) override;

    // ---- Global values --------------------------------------------------------------------------
    /** [message] L. Stores the tune and hands it to every note voice. */
    virtual void setGlobalTune(float tune);
    float getGlobalTune() const noexcept { return globalTune.load(); }
    /** [message] L. Economy mode 1 halves the note and modulation voices' rate and block. The
        instrument replaces it with a request that its render carries out between two steps. */
    virtual void setAudioEngineEcoMode(int mode);
    virtual void fadeOut() {}
    virtual void fadeIn() {}
    /** The tempo update of the render path: takes PresetBpm (unless host sync is on and not
        ignored), limited to at least 5, and hands it to every voice and the arpeggiator when that
        differs from the stored tempo. A non-finite tempo is not taken. [audio] */
    void upDateBpmIfNeeded();
    /** Hands `bpm` (limited to at least 5) to every voice and the arpeggiator when that differs
        from the stored tempo; a non-finite tempo is not taken. [audio] (the host's tempo, from the
        processor's block) */
    void setCurrentBpm(double bpm);
    double getCurrentBpm() const noexcept { return tempo.load(); }
    double getSampleRate() const noexcept { return sampleRate.load(); }

    // ---- Lists --------------------------------------------------------------------------------------
    /** [message] L. */
    void addSound(SynthesizerSoundBase* sound);
    void clearVoices();
    void removeVoice(int index);
    void clearSounds();
    void removeSound(int index);
    int setNoteStealingEnabled(bool enabled);
    bool isNoteStealingEnabled() const noexcept { return noteStealingEnabled.load(); }

    /** The published lists the render walks. [audio] inside an AudioBlockScope, or [message]. */
    const VoiceList& getNoteVoices() const noexcept { return noteVoices.getPublished(); }
    const VoiceList& getModulationVoices() const noexcept { return modulationVoices.getPublished(); }
    const VoiceList& getEffectVoices() const noexcept { return effectVoices.getPublished(); }
    const SoundList& getSounds() const noexcept { return sounds.getPublished(); }
    /** The epoch an AudioBlockScope holds. [any] */
    RenderEpoch& getRenderEpoch() noexcept { return renderEpoch; }
    Arpeggiator& getArpeggiator() noexcept { return *arpeggiator; }
    /** The synthesizer-level block, or null before configure(sound). [any] */
    SynthesizerModuleConfig* getSynthesizerBlock() const noexcept { return synthesizerBlock.load(std::memory_order_acquire); }
    /** The mapped value of a parameter of the synthesizer-level block; 0 without a block. [any] */
    float getSynthesizerParameter(int id) const noexcept;
    juce::CriticalSection& getLock() noexcept { return lock; }

protected:
    /** What renderNextBlock and renderSubBlock render, inside their AudioBlockScope; the generic
        synthesizer renders nothing. [audio] */
    virtual void renderInsideAudioBlock(float** outputs, int numFrames);
    /** A change of EconMode from a learned controller: the generic synthesizer applies it at once
        (no block runs during the MIDI dispatch). [audio] */
    virtual void setAudioEngineEcoModeFromAudioThread(int mode);
    /** The voices of a layer (0 note, 1 modulation, 2 effect); null for layer 3 and others. */
    PublishedList<VoiceBase>* getVoicesOfLayer(int layer) noexcept;
    /** The render path stores the two meter values here. [audio] */
    void setMainOutputLevels(float level1, float level2) noexcept;
    /** What a change of the sample rate does, without the lock: every note voice is cut, the rate
        is stored, and the voices and the arpeggiator get it (the effect voices half of it). The
        caller makes sure no render block runs meanwhile. Allocates nothing. */
    void applyPlaybackSampleRate(double rateHz);
    /** What a change of economy mode does, without the lock: every voice gets the mode. The caller
        makes sure no render block runs meanwhile. Allocates nothing. */
    void applyAudioEngineEcoMode(int mode);

    juce::CriticalSection lock;

private:
    /** The parameter routing itself; the caller holds the locks ([message]), or is the audio thread. */
    int routeParameter(int uniqueModuleId, int moduleParameterId, float normalisedValue, float mappedValue, int layer,
                       bool fromAudioThread);
    /** Store the value and hand it to every note voice, without the lock (atomics all the way). */
    void applyDetuneAmount(float amount);
    void applyGlobalTune(float tune);
    void applyBlockSideEffects(int moduleParameterId, float normalisedValue, float mappedValue, bool fromAudioThread);
    /** True when `sound` is in the published sound list. [audio] */
    bool isPublishedSound(const SynthesizerSoundBase* sound) const noexcept;
    bool isMonoMode() const noexcept;
    /** The gate of a mono change of note: 2 (legato) when MonoModeLegato is on, else 1. */
    int monoGate() const noexcept;
    void updateFirstNoteVoice();
    void handTempoToEveryone(double bpm);
    /** Holds `config` in `slot`, retiring the one held before when it differs. */
    void adoptBlock(std::unique_ptr<ConfigBase>& slot, ConfigBase* config);

    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<double> tempo { -1.0 };
    // Declared before the lists, so that it outlives every object they retire into it.
    RenderEpoch renderEpoch;
    PublishedList<VoiceBase> noteVoices { renderEpoch };
    PublishedList<VoiceBase> effectVoices { renderEpoch };
    PublishedList<VoiceBase> modulationVoices { renderEpoch };
    PublishedList<SynthesizerSoundBase> sounds { renderEpoch };
    std::atomic<SynthesizerVoice*> firstNoteVoice { nullptr };
    std::atomic<float> outputLevel1 { 0.0f };
    std::atomic<float> outputLevel2 { 0.0f };
    std::atomic<float> mainVolume { 0.5f };
    MonoNoteStack monoNoteStack;
    std::unique_ptr<Arpeggiator> arpeggiator;
    QorlAudioProcessor* owningProcessor;
    int noteOnCounter = 0;
    std::atomic<bool> noteStealingEnabled { true };
    std::atomic<int> noteStealingAlgorithm { 4 };
    std::atomic<int> numberOfVoicesStored { 3 };
    std::atomic<float> detuneAmount { 0.0f };
    std::atomic<float> globalTune { 1.0f };
    std::atomic<int> currentSoundId { 0 };
    std::atomic<int> midiReceiveChannel { 0 };
    std::atomic<int> testToneOn { 0 };
    std::atomic<int> freeRunningMode { 0 };
    std::atomic<int> unisonVoices { 1 };
    std::atomic<int> pitchWheelPosition { 8192 };
    std::atomic<bool> ignoreHostSync { false };
    std::unique_ptr<ConfigBase> ownedSynthesizerBlock;
    std::atomic<SynthesizerModuleConfig*> synthesizerBlock { nullptr };
    std::unique_ptr<ConfigBase> arpeggiatorBlock;
    std::unique_ptr<ConfigBase> globalConfigurationBlocks[2];
    std::atomic<SynthesizerSoundBase*> currentSound { nullptr };

    static_assert(std::atomic<double>::is_always_lock_free && std::atomic<float>::is_always_lock_free
                      && std::atomic<SynthesizerModuleConfig*>::is_always_lock_free,
                  "values the render reads must be lock-free");

    JUCE_DECLARE_NON_COPYABLE(QorlSynthesizer)
};
