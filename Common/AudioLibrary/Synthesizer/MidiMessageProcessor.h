#pragma once

#include "Messaging/Qorl_AudioMessageQueue.h"
#include "Messaging/Qorl_MessageBroadcaster.h"
#include "Messaging/Qorl_SpscRing.h"
#include "Synthesizer/ActiveControllerMap.h"
#include "Synthesizer/MidiMessageProcessorInterface.h"
#include "Synthesizer/PendingLearnSteps.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>

class ParameterInfoBaseInterface;

/** Turns MIDI input into bus messages, keeps the controller maps and runs MIDI learn.

    Threads and hand-overs:
    - [audio] processMidiMessageBuffer and everything it reaches (the per-event steps, the learn
      step) take no lock and allocate nothing. The processor calls it through the synthesizer's
      renderSubBlock, so that the notes and learned controllers it delivers run inside the
      synthesizer's audio-block scope. Synchronous messages (notes, pitch wheel, controller values)
      are built in place and delivered inside the call; the asynchronous halves (notes for the
      on-screen keyboard, bank and program changes) go through `asyncMessages`, which the message
      thread drains. Events are checked before they are read: a channel message shorter than its
      status needs is skipped, data bytes are taken as 7 bits.
    - [message] every other public operation. The control operations and the keyboard entry
      points take `lock`, which the dispatch never takes. Keyboard notes travel to the audio thread
      through `keyboardNotes` and sound from the next dispatched block.
    - The active controller lists are an ActiveControllerMap: published whole, read by the
      dispatch inside a ReadScope, and changed by the message thread alone, so a dispatch never
      reads a freed or half-built list. Learn on the audio thread hands its steps to the message
      thread (PendingLearnSteps), which applies them, with their removals from the global map and
      its file and their messages (-20111, -20110), before any other operation on the maps and in
      dispatchPendingMessages; until then the dispatch lays the waiting steps over the map it reads.
    - The global lists and the map file belong to the message thread.
    - dispatchPendingMessages runs on the message thread every 10 ms (and may be called directly):
      it applies the waiting learn steps, frees replaced maps, delivers the queued asynchronous
      messages and logs anything a full queue refused.

    Owned by the audio processor, which creates it after the synthesizer, the parameter manager and
    the catalogue, and destroys it on the message thread when no block can run any more. */
class MidiMessageProcessor : public QorlMessageBroadcaster, public MidiMessageProcessorInterface
{
public:
    static constexpr int numControllers = ControllerMapSnapshot::numControllers;
    static constexpr int numParameters = ControllerMapSnapshot::numParameters;
    static constexpr int bankSelectController = 0;
    static constexpr int allNotesOffController = 123;

    /** Keeps `catalogue` (not owned; it must outlive the processor), takes the support folder
        from FolderManager and loads the global map from it. [message] */
    explicit MidiMessageProcessor(ParameterInfoBaseInterface* catalogue);
    /** The same with the folder of the global map file given (tests use their own). [message] */
    MidiMessageProcessor(ParameterInfoBaseInterface* catalogue, const juce::File& supportFolder);
    /** Frees the lists; does not save. [message], with no dispatch running. */
    ~MidiMessageProcessor() override;

    // Controller maps and learn. [message] unless marked otherwise.
    int setMidiCCToParamMappingRange(int controller, int parameterIndex, float min, float max) override;
    /** Rejects an index outside -1..599 with -10991 (the focus stays). */
    int setCurrentFocusParamId(int parameterIndex) override;
    /** Appends the file's mappings to the global lists and the global lists to the active ones.
        0, or the file's status (ControllerMapFile) with nothing loaded. */
    virtual int LoadGlobalMapping();
    /** Writes the global lists to the map file; 0, or a negative status (the old file stays). */
    virtual int SaveGlobalMapping();
    int setMidiMappingType(int controller, int parameterIndex, float min, float max, int kind) override;
    /** -10203 for a null map. Entries naming a controller outside 0..127 or a parameter outside
        0..599 are left out. */
    int loadPresetMapping(juce::Array<ParameterToMidiCC>* presetMap) override;
    /** nullptr for a controller outside 0..127. */
    juce::Array<ParameterToMidiCC>* getStoreForCCNumber(int controller) override;
    int getAttachedCCforParamId(int parameterIndex, int& controller, float& min, float& max, int& kind) override;
    int getAttachParamIdforCC(int controller, int& parameterIndex, float& min, float& max) override;
    /** -10991 (and controller -1) for an index outside 0..599. */
    int getAttachedCCforParamId(int parameterIndex, int& controller) override;
    /** Switches learn on or off and drops the focus. */
    virtual int setMidiLearn(bool on);
    /** -10206 for a controller outside 0..127, -10991 for an index outside 0..599. */
    int removeParamToMidiCCMapping(int controller, int parameterIndex) override;
    /** [audio] The learn step: assigns `controller` to the focused parameter as a preset mapping
        with the full range, handed to the message thread, which changes the map and announces it;
        the dispatch applies it to the controller's values at once. Returns 0; -10206 for a
        controller outside 0..127. When the hand-over is full, nothing is assigned (counted in
        getNumDeferredLearnSteps); the next value of the controller tries again. */
    int attachControllerToPararm(int controller) override;
    int setMidiReceiveChannel(int channel) override;

    // The per-event steps of the dispatch. [audio]
    virtual int noteOnInternal(int channel, int note, float velocity);
    virtual int noteOffInternal(int channel, int note);
    virtual int controllerMessageInternal(int channel, int controller, int value);
    virtual int pitchWheelMessageInternal(int channel, int value);
    /** Classifies one event and posts its messages; an event that is not a whole channel message
        is ignored, data bytes are taken as 7 bits. Returns 0. [audio] */
    virtual int processNextMidiEvent(const juce::MidiMessage& message);

    /** Keyboard notes. [message] Queued for the next dispatched block; returns 0 (a full queue
        drops the note, counted and logged). */
    int noteOnInternalLock(int channel, int note, float velocity) override;
    int noteOffInternalLock(int channel, int note) override;

    /** [audio] Handles the events of `buffer` stamped startSample .. startSample + numSamples - 1,
        in buffer order, after the keyboard notes queued since the last call. `flag` is not read.
        System-exclusive and other events longer than three bytes, system messages, and channel
        messages shorter than their status needs are skipped unread; data bytes are masked to 7
        bits. Returns 0. The processor calls it through QorlSynthesizer::renderSubBlock. */
    int processMidiMessageBuffer(juce::MidiBuffer& buffer, int startSample, int numSamples, bool flag);
    /** [audio] Post -20122 and -20121 (asynchronous). */
    int BankChangeReceived(int bank);
    int ProgramChangeReceived(int program);

    /** [message] The hand-over work described above; runs from a timer, callable directly. */
    void dispatchPendingMessages();

    int getMidiReceiveChannel() const noexcept { return receiveChannel.load(std::memory_order_relaxed); }
    bool isMidiLearnOn() const noexcept { return midiLearnOn.load(std::memory_order_relaxed); }
    int getCurrentFocusParamId() const noexcept { return focusParamId.load(std::memory_order_relaxed); }
    const juce::File& getSupportFolder() const noexcept { return supportFolder; }
    /** [message] The global list of `controller` (0..127), or null. */
    const juce::Array<ParameterToMidiCC>* getGlobalMappings(int controller) const noexcept;

    /** Counts of work refused because a queue or the map was full. [any] */
    std::uint64_t getNumDroppedMessages() const noexcept { return asyncMessages.getNumDropped(); }
    std::uint64_t getNumDroppedKeyboardNotes() const noexcept { return keyboardNotes.getNumDropped(); }
    std::uint64_t getNumDeferredLearnSteps() const noexcept { return pendingLearnSteps.getNumRefusedSteps(); }
    std::uint64_t getNumRefusedMappings() const noexcept { return activeMappings.getNumRefusedMappings(); }
    /** [any] Dispatches whose map reading overlapped another one on a second thread (must stay 0). */
    std::uint64_t getNumOverlappingDispatches() const noexcept { return activeMappings.getNumOverlappingReads(); }

private:
    struct KeyboardNote
    {
        int channel;
        int note;
        float velocity;
        bool on;
    };
    /** [audio] Synchronous part built in place, asynchronous part through `asyncMessages`. */
    int postFromAudioThread(int mode, int code, int intValue1, int intValue2, float floatValue1 = 0.0f,
                            float floatValue2 = 0.0f, int intValue3 = 0) noexcept;
    int postFromMessageThread(int code, int intValue1, int intValue2, float floatValue1, float floatValue2, int intValue3);

    static bool isController(int controller) noexcept { return controller >= 0 && controller < numControllers; }
    static bool isParameter(int index) noexcept { return index >= 0 && index < numParameters; }
    /** Removes every mapping of `parameterIndex` from `list`. [message] */
    static void removeParameter(juce::Array<ParameterToMidiCC>& list, int parameterIndex);

    void reportRefusals();
    /** [message] Applies the learn steps the audio thread handed over: the map, the global lists
        and their file change, and -20111 and -20110 are posted for each. Takes `lock`. */
    void applyLearnSteps();

    juce::CriticalSection lock; ///< control operations and keyboard entry points; never the dispatch
    ParameterInfoBaseInterface* catalogue; ///< not owned
    const juce::File supportFolder;

    std::atomic<int> receiveChannel { -1 }; ///< written by the toolbar, read by nothing in the dispatch
    std::atomic<bool> midiLearnOn { false }; ///< written [message], read [audio]
    std::atomic<int> focusParamId { -1 }; ///< written [message], read [audio]
    std::atomic<int> lastLearnedParamId { -1 }; ///< written [audio] by learn
    std::atomic<int> lastLearnedCC { -1 }; ///< written [audio] by learn and [message] by removal

    ActiveControllerMap activeMappings; ///< written [message], read [audio]
    PendingLearnSteps pendingLearnSteps; ///< producer [audio], consumer [message] under `lock`
    juce::Array<ParameterToMidiCC> globalMappings[numControllers]; ///< message thread only
    juce::Array<ParameterToMidiCC> storeViews[numControllers]; ///< copies handed out by getStoreForCCNumber

    QorlAudioMessageQueue asyncMessages; ///< producer [audio], consumer [message]
    QorlSpscRing<KeyboardNote> keyboardNotes; ///< producer [message] under `lock`, consumer [audio]
    std::uint64_t reportedRefusals[3] {};

    // Last member: stops before anything it drains is destroyed.
    std::unique_ptr<QorlMessageThreadPump> pump;

    static_assert(std::atomic<int>::is_always_lock_free, "the dispatch reads learn state lock-free");

    JUCE_DECLARE_NON_COPYABLE(MidiMessageProcessor)
};
