#pragma once

#include <atomic>
#include <cstdint>

class ConnectionManagerBase;
class Connection;
class ModuleIdentifierBase;
class ModuleManagerBase;
class PinIdentifier;
class RenderEpoch;
class SynthesizerSoundBase;

/** One independent network of modules: owns its modules and its connection manager, receives the
    notes the synthesizer assigns to it and renders one block at a time.

    Threads: renderNextBlock and doModules run on the audio thread without a lock and bracket each
    block with the connection manager's RenderEpoch; set-up, cable and switch operations run on the
    message thread (the synthesizer calls them under its lock). Note operations arrive on the audio
    thread from the synthesizer. The note state the synthesizer keeps in the voice (current note,
    note-on time, current sound) is written by the audio thread's note operations and read by the
    message thread's getters too, and the rate and tempo may come from either side: atomics. */
class VoiceBase
{
public:
    VoiceBase() = default;
    virtual ~VoiceBase();

    virtual bool getNoteOnSwitch() { return false; }
    virtual ModuleManagerBase* createModuleManager() = 0;
    virtual ConnectionManagerBase* createConnectionManager() = 0;
    /** Adds a module of the kind with its connections; returns its identifier (caller owns it). */
    virtual ModuleIdentifierBase* addNewModule(int kind) = 0;
    virtual int removeModule(long uniqueModuleId) = 0;
    virtual void connectSourceToExternalBuffer(const ModuleIdentifierBase* identifier, int pin, int channel) = 0;
    /** Makes one cable with amount 0; returns its cable id, or a negative status (nothing made). */
    virtual long connectSourceToDestination(const ModuleIdentifierBase* source, int sourcePin,
                                            const ModuleIdentifierBase* destination, int destinationPin) = 0;
    virtual int disconnectSourceToDestination(long cableId) = 0;
    virtual int setSourceCableAmount(long cableId, float amount) = 0;
    /** Address of the output the pin names, or null when the voice has no such module or pin. */
    virtual float* getModulesOutputPin(PinIdentifier* pin) = 0;
    virtual int setModuleOnOff(ModuleIdentifierBase* identifier, int onOff) = 0;
    virtual int getModuleOnOff(ModuleIdentifierBase* identifier, int& onOff) = 0;
    /** Address of the switch of the module in `slot`; cables read it at every block. */
    virtual const std::atomic<int>* getModulesOnOffSwitch(int slot) = 0;
    /** Runs the switched-on modules once. [audio] */
    virtual void doModules() = 0;
    virtual void setModulesInputPinConnection(const PinIdentifier& pin, const Connection* connection) = 0;
    virtual float* getOutputBusChannel(ModuleIdentifierBase* identifier, int pin) = 0;
    virtual void setVoiceOutputBus(float* channelSource, int channel) = 0;
    virtual void createModuleManagerIfNeeded();
    virtual void createConnectionManagerIfNeeded();
    virtual bool canPlaySound(SynthesizerSoundBase* sound) = 0;
    virtual void startNote(int note, float velocity, SynthesizerSoundBase* sound, int unused) = 0;
    virtual void stopNote(bool allowTailOff) = 0;
    virtual void pitchWheelHasMoved(int value) = 0;
    /** Renders one block, adding into or copying to `outputs`. [audio] */
    virtual void renderNextBlock(float** outputs, float** inputs) = 0;
    virtual void setCurrentPlaybackSampleRate(double rate) { sampleRate.store(rate, std::memory_order_relaxed); }
    virtual void setCurrentBpm(double bpm) { currentBpm.store(bpm, std::memory_order_relaxed); }
    virtual void setAudioEngineEconMode(int mode) = 0;
    virtual void setDetuneAmount(float amount) = 0;
    virtual void setGlobalTune(float tune) = 0;
    virtual void setNumberOfSamplesPerRender(int samples) = 0;
    virtual void setDetuneFactorSeed(float seedValue) { detuneFactorSeed = seedValue; }
    /** Hands every module of the voice's layer its config from the sound. */
    virtual void configure(SynthesizerSoundBase* sound);
    /** Where the voice keeps its copy of its modules' switches for the cables (bit = slot, set while
        the switch reads exactly 1), refreshed at the start of each of its blocks; null when it keeps
        none (the cables then read each source's switch). Valid for the voice's life. [any] */
    virtual const std::uint64_t* getCableSwitches() const noexcept { return nullptr; }

    bool isPlayingChannel(int) const noexcept { return true; }
    /** The allocation's count of the last note-on this voice took (stealing takes the smallest). [any] */
    int getVoiceNoteOnTime() const noexcept { return noteOnTime.load(std::memory_order_relaxed); }
    /** [audio] by the note allocation (and tests). */
    void setVoiceNoteOnTime(int time) noexcept { noteOnTime.store(time, std::memory_order_relaxed); }
    /** The sound of the note the voice plays, or null; it may have left the sound list since. [any] */
    SynthesizerSoundBase* getCurrentSound() const noexcept { return currentSound.load(std::memory_order_relaxed); }
    /** [audio] by the note allocation, [message] by configure and the removal of a sound. */
    void setCurrentSound(SynthesizerSoundBase* sound) noexcept { currentSound.store(sound, std::memory_order_relaxed); }
    double getSampleRate() const noexcept { return sampleRate.load(std::memory_order_relaxed); }
    double getCurrentBpm() const noexcept { return currentBpm.load(std::memory_order_relaxed); }
    void clearCurrentNote() noexcept { currentNote.store(-1, std::memory_order_relaxed); }
    int setParameter(int, int, float) { return 0; }

    ConnectionManagerBase* getConnectionManager() const noexcept { return connectionManager; }
    ModuleManagerBase* getModuleManager() const noexcept { return moduleManager; }
    /** The epoch that brackets this voice's blocks; null before the connection manager exists. */
    RenderEpoch* getRenderEpoch() const noexcept;

    /** The module at a slot, for the connection manager; null when there is none. [message] */
    class ModuleBase* moduleInSlot(int slot) { return getModuleAtSlot(slot); }

    int getCurrentNote() const noexcept { return currentNote.load(std::memory_order_relaxed); }
    void setCurrentNote(int note) noexcept { currentNote.store(note, std::memory_order_relaxed); }

    int voiceKind = 0;
    float detuneFactorSeed = 0.0f;

protected:
    /** The layer whose configs configure() hands out (0 for note voices). */
    virtual int getConfigLayer() const { return 0; }
    /** The module at a slot, for configure(); null when there is none. */
    virtual class ModuleBase* getModuleAtSlot(int slot) = 0;

    // The note the voice plays, -1 when free. Written by the synthesizer and by the render itself
    // (the voice frees itself there), read by both: atomic.
    std::atomic<int> currentNote { -1 };
    std::atomic<int> noteOnTime { 0 };
    std::atomic<SynthesizerSoundBase*> currentSound { nullptr };
    std::atomic<double> sampleRate { 88200.0 };
    std::atomic<double> currentBpm { 120.0 };
    ModuleManagerBase* moduleManager = nullptr;
    ConnectionManagerBase* connectionManager = nullptr;
    float* voiceOutputBus[3] = { nullptr, nullptr, nullptr };

    static_assert(std::atomic<double>::is_always_lock_free && std::atomic<SynthesizerSoundBase*>::is_always_lock_free,
                  "the audio thread reads the voice's state lock-free");
};
