#pragma once

#include "Common/Engine/Vemlo_NoteVoiceRenderer.h"
#include "Connections/CableIdentifier.h"
#include "Modules/ModuleBase.h"
#include "Synthesizer/HalfBandDecimator.h"
#include "Synthesizer/Qorl_Synthesizer.h"

#include <atomic>
#include <memory>
#include <vector>

class WavetableManager;

/** The instrument: the generic synthesizer with the fixed layout of 86 module positions in 34
    voices (32 note voices, one modulation voice, one effect voice, four parameter blocks), and
    the render path that turns them into two output signals at the device rate.

    Owned by the audio processor. Holds the identifier of every module position (owned, shared by
    the module of that position in every voice of its layer), the wavetable manager, the three buses
    through which the voices exchange signals, the output rings, the values the editor polls and
    the list of user cables (the player's and the presets' modulation cables).
    The rings make the object about 360 KB: make it on the heap.

    Threads as QorlSynthesizer. The render path (renderSubBlock, the processor's call per
    sub-block, or renderNextBlock) runs on the audio thread, takes no lock and allocates nothing;
    everything it writes is inline in this object. Changes that rewrite
    plain per-module fields (economy mode, sample rate) and fadeOut are requests: the control thread
    stores them in atomics, and the render carries them out on the audio thread at the start of its
    next 32-frame step (fadeOut: of its next call), so no block ever runs while they change. */
class VemloSynthesizer : public QorlSynthesizer
{
public:
    static constexpr int numberOfPositions = 86;
    static constexpr int numberOfNoteVoices = 32;
    /** Values per note voice in the polled table: five envelope stages, then five levels. */
    static constexpr int valuesPerVoice = 10;
    /** Index of voice 0's first value in getOutputBusValue(index, 0). */
    static constexpr int firstVoiceValueIndex = 33;
    /** Channels of every bus: 0 and 1 blocks of samples, 2..32 single values. */
    static constexpr int busChannels = 33;
    /** Device frames of one render step; the rings decouple it from the caller's block length. */
    static constexpr int framesPerStep = 32;
    /** Frames of each output ring (one second at 44.1 kHz; not a multiple of the step). */
    static constexpr int ringLength = 44100;
    /** Frames that fadeOut ramps down. */
    static constexpr int fadeOutFrames = 128;
    /** Meter samples averaged into each output level (one per renderNextBlock call). */
    static constexpr int meterLength = 8;

    explicit VemloSynthesizer(QorlAudioProcessor* owner);
    ~VemloSynthesizer() override;

    /** Builds the whole instrument: the 86 identifiers, the effect, modulation and 32 note voices
        with their 1,322 modules in a fixed creation order (which fixes every module's seed), the
        246 default cables (which fix the cable ids user cables continue from), the voices' output
        channels and input-bus bindings, the sound with its 86 configs, the wavetables (from the
        support folder), the initial module switches, and configures every voice. Returns 0; a
        second call builds nothing and returns -10991. [message] Before audio starts; allocates. */
    int initalizeInternal() override;

    /** Asks the render to ramp the next 128 frames it plays from 1 down to 1/128 (before a preset
        loads). [any] The next renderNextBlock call carries it out; the frames after them play
        unchanged. */
    void fadeOut() override;
    /** Asks the render to give every voice economy mode `mode` (1 halves the note and modulation
        voices' rate and block) at the start of its next step; the decimation follows the same
        mode from that step on. [any] */
    void setAudioEngineEcoMode(int mode) override;
    /** The arpeggiator takes the rate at once; a rate other than the one stored (or already asked
        for) is applied by the render at the start of its next step: every note voice is cut and the
        voices get the rate (the effect voice half of it). Non-finite or non-positive rates are
        ignored. [any] */
    void setCurrentPlaybackSampleRate(double rateHz) override;
    /** Carries out the economy-mode and sample-rate requests made since the last step. The render
        calls it at the start of every step; a rig that runs the voices by hand calls it the same
        way. [audio] Inside a render epoch; no lock, no allocation. */
    void applyRequestedEngineChanges() noexcept;

    /** The identifier of position `uniqueModuleId` (lent); null outside 0..85 or before it is made. [any] */
    ModuleIdentifierBase* getModuleIdentifier(int uniqueModuleId) override;
    /** Takes ownership of the identifier of a position (the graph building fills all 86); an id
        outside 0..85 deletes it. [control, while building] */
    void setModuleIdentifier(int uniqueModuleId, std::unique_ptr<ModuleIdentifierBase> identifier);

    /** A value published for the editor, under L: layer 0, the per-voice table at index
        33 + 10 x voice + k (k 0..4 envelope stages, 5..9 levels); layers 1 and 2, the value of that
        channel of the modulation or effect bus (the first sample of channels 0 and 1). 0 for
        anything else. [control] */
    float getOutputBusValue(int index, int layer) override;

    /** By the identifier's layer: every note voice (0), modulation voice (1) or effect voice (2)
        switches the module in the identifier's slot; layer 3 has none. Returns 0. No synthesizer
        lock. [control] */
    int setModuleOnOff(ModuleIdentifierBase* identifier, int on) override;
    using QorlSynthesizer::getModuleOnOff;
    /** The same walk, each voice writing its module's switch; the last value written (0 for layer 3). */
    virtual int getModuleOnOff(ModuleIdentifierBase* identifier);

    // ---- User cables (Vemlo_SynthesizerUserCables.cpp) ----------------------------------------
    // The cables the player draws and the presets hold. All of them [message]; the user cable list
    // has no lock and only the message thread touches it. The voice operations they call take L
    // and allocate. Each made cable is reported to the synchronous listeners with -20115
    // (intValue2 the show-popup flag, pointerValue the stored cable) and each removed one with
    // -20116 (pointerValue a copy valid during delivery).

    /** Makes a user cable from output `sourcePin` of `source` into input `destinationPin` of
        `destination` in every voice of the destination's layer, a source of another layer being
        routed through that layer's input bus or keyboard follow (getInputBusChannel); stores it
        with the user's source, the amount (editor range, mapped by the voices) and the tag, and
        posts -20115. Returns 0. Refused, with nothing made, stored or posted: a null identifier
        (-10203), one that is not this instrument's, or a pin outside its module's pins (-10991),
        a pair without a route (-10993). */
    int GUIMakeConnection(const ModuleIdentifierBase* source, int sourcePin, const ModuleIdentifierBase* destination,
                          int destinationPin, float amount, int sourceTag, bool showPopup);
    /** Removes the cable's id in the voices of its layer, deletes its entry of the list (a cable
        of the list is invalid after the call; another one leaves the list as it is) and posts
        -20116. Returns 0; -10203, with nothing done, for null or a cable naming no modules. */
    int GUIRemoveConnection(CableIdentifier* cable);
    /** Stores `amount` (editor range) in the cable and lets every voice of its layer map it into
        the cable with the cable's id. Returns 0; -10203 for null. */
    int setSourceCableAmountFromGUI(CableIdentifier* cable, float amount);
    /** The first user cable into `destinationPin` of the position `destination` names, made by the
        socket `sourceTag`; null when there is none. The cable stays the list's. */
    CableIdentifier* getCableIdentifier(const ModuleIdentifierBase* destination, int destinationPin, int sourceTag);
    /** Removes every user cable from the voices, posting -20116 for each in list order, and
        empties the list. Returns 0. */
    int RemoveAllUserConnections();
    /** A slot shows another module: every user cable from `oldModule` is remade from the same
        output of `newModule`; between the wavetable and the analog oscillator of one oscillator
        slot, the cables into pins 0 and 1 of the old oscillator also move to the same pins of the
        other one. Each move posts -20116, then -20115. Returns 0; -10203 for null. */
    int changeModule(const ModuleIdentifierBase* oldModule, const ModuleIdentifierBase* newModule);
    /** Where a cable from output `sourcePin` of `source` is wired in `destinationLayer`: the source
        itself in its own layer, otherwise the input bus or keyboard follow output that carries its
        value there. Writes them to `routedSource` and `routedPin` and returns 0; -10993 (both
        untouched) when the layer cannot reach the source, -10203 for a null source. The
        destination and the fifth argument are not used. */
    int getInputBusChannel(int destinationLayer, const ModuleIdentifierBase* source, int sourcePin,
                           const ModuleIdentifierBase* destination, int, const ModuleIdentifierBase*& routedSource,
                           int& routedPin);
    int getNumUserCables() const noexcept { return static_cast<int>(userCables.size()); }
    /** User cable `index` in the order made (the list's), or null. */
    CableIdentifier* getUserCable(int index) const noexcept;

    /** The wavetable manager (owned), null before the graph is built. [message] */
    WavetableManager* getWavetableManager() const noexcept { return wavetableManager.get(); }
    /** The gain the last call applied to the rings' new frames. [audio], or while no render runs. */
    float getMasterVolumeGain() const noexcept { return masterVolumeGain; }

protected:
    /** What renderSubBlock (the processor's call) and renderNextBlock render: `numFrames` device
        frames into outputs[0] (effect output 0) and outputs[1] (effect output 1), each scaled by
        the master volume gliding toward MasterVolume. Internally the instrument renders whole
        steps of 32 frames into two rings, which the calls read 32 frames behind: with 32-frame
        calls every call renders one step and plays the previous one. Any frame count works (0 or
        less copies nothing); null output arrays receive nothing. Also updates the glide and the
        meters once per call. Denormals are flushed while it runs. [audio] Inside the caller's
        AudioBlockScope; no lock, no allocation. */
    void renderInsideAudioBlock(float** outputs, int numFrames) override;
    /** A learned controller's EconMode: the same request as setAudioEngineEcoMode. [audio] */
    void setAudioEngineEcoModeFromAudioThread(int mode) override;
    /** The render path publishes value k (0..9) of note voice `voice` after each step. [audio] */
    void publishVoiceValue(int voice, int k, float value) noexcept;
    /** The render path publishes a value channel of the modulation (1) or effect (2) bus. [audio] */
    void publishBusValue(int layer, int channel, float value) noexcept;

private:
    /** One bus: channels 0 and 1 are blocks of the highest samples per render, 2..32 single
        values; `channels[k]` points at channel k (the first sample of a block). Audio thread only. */
    struct SignalBus
    {
        SignalBus() noexcept;
        SignalBus(const SignalBus&) = delete;
        SignalBus& operator=(const SignalBus&) = delete;
        void clear() noexcept;
        /** Channel k's value: its first sample for the blocks. */
        float value(int channel) const noexcept { return *channels[channel]; }

        float audio[2][maximumSamplesPerRender] {};
        float values[busChannels] {};
        float* channels[busChannels] {};
    };

    template <typename Action> void forEachVoiceOfLayer(const ModuleIdentifierBase* identifier, Action action);

    // ---- The graph ----------------------------------------------------------------------------------
    void clearRenderState() noexcept;
    void makeIdentifiers();

    // ---- One render step -------------------------------------------------------------------------
    void render() noexcept;
    void decimateNoteSum() noexcept;
    void writeRings() noexcept;
    void publishBusValues() noexcept;
    void copyFromRings(float* left, float* right, int frames) noexcept;
    void updateMeters(float targetVolume) noexcept;

    /** Posts -20115 or -20116 for `cable` to the synchronous listeners, without allocating. */
    void postCableMessage(int code, CableIdentifier* cable, bool showPopup);
    /** The cable of the list that layer `layer` made with id `cableId` (ids only grow, so the pair
        names one cable for good), or null. */
    CableIdentifier* findUserCable(int layer, int cableId) const noexcept;
    /** True when `identifier` is the one this instrument holds for its position. */
    bool isOwnIdentifier(const ModuleIdentifierBase* identifier) noexcept;

    std::unique_ptr<ModuleIdentifierBase> moduleIdentifiers[numberOfPositions];
    // Owned; message thread only. Entries stay where they are until removed, so the pointers
    // handed to the editor stay valid.
    std::vector<std::unique_ptr<CableIdentifier>> userCables;
    std::unique_ptr<WavetableManager> wavetableManager;
    std::atomic<float> voiceValues[numberOfNoteVoices][valuesPerVoice] {};
    std::atomic<float> busValues[2][busChannels] {};

    // Requests from control threads, carried out by the render.
    std::atomic<bool> fadeRequested { false };
    std::atomic<bool> economyModeRequested { false };
    std::atomic<int> requestedEconomyMode { 0 };
    // 0 while no rate is asked for.
    std::atomic<double> requestedSampleRate { 0.0 };

    // Render state: written and read by the audio thread only (and cleared by the graph building
    // before audio starts).
    SignalBus noteBus;
    SignalBus programBus;
    SignalBus effectBus;
    // The channel table of each bus, as the render path hands it to the voices.
    float* (&noteBusChannels)[busChannels] = noteBus.channels;
    float* (&programBusChannels)[busChannels] = programBus.channels;
    float* (&effectBusChannels)[busChannels] = effectBus.channels;
    VemloNoteVoiceRenderer noteVoiceRenderer;
    float* effectInputChannels[busChannels] {};
    float decimatedBuffer[framesPerStep] {};
    HalfBandDecimator decimator;
    float outputRings[2][ringLength] {};
    int ringReadIndex = 0;
    int ringWriteIndex = framesPerStep;
    // Counts requested frames modulo one step: a step renders whenever it comes back to 0.
    int frameCounter = 0;
    float masterVolumeGain = 0.0f;
    int fadePosition = fadeOutFrames;
    int appliedEconomyMode = 0;
    float meterHistory[2][meterLength] {};
    int meterIndex = 0;
    bool graphBuilt = false;

    static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<double>::is_always_lock_free,
                  "requests are read by the render");
};
