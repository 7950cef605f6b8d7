#pragma once

#include "Messaging/Qorl_AudioMessageQueue.h"
#include "Messaging/Qorl_MessageBroadcaster.h"
#include "Messaging/Qorl_SpscRing.h"
#include "Synthesizer/ArpeggiatorEvent.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

class ArpeggiatorConfig;
class ConfigBase;
class QorlSynthesizer;

/** Module parameter ids of the arpeggiator block (ModuleId::arpeggiator), as its generated config
    names them. rate: normalised 0..1; sync and enabled: 0 off, 2 on; noteLength: 0.05 .. 0.99 of a
    step; shift: -4 .. 4 octaves; swing: -1 .. 1; mode: 1 "As Played", 2 "Up", 4 "Down",
    6 "Up/Down"; hold: 0 or 1. pattern and pushDrag are not read, center is not used. Users
    include Configs/GeneratedConfigs/ArpeggiatorConfig.h. */
using ArpeggiatorParameter = ArpeggiatorConfig;

/** Stands between the note input and the synthesizer's voice allocation: while off it passes keys
    straight through and remembers them; while on it plays the held keys one after another, in an
    order set by its mode, over up to four octaves, stepping at a free rate or a division of the
    tempo, with swing and a note length.

    Owned by its synthesizer, created in the synthesizer's constructor (on the message thread).

    Threads. The lists and counters, and every note handed to the synthesizer, belong to the audio
    thread, so they have one writer. The audio thread has its own entry points, which act at once
    and take no lock: noteOn and noteOff (MIDI dispatch), stopAllPlayingNotesFromAudioThread and
    startAllPlayingNotesFromAudioThread (a learned controller changing the voice count), and run()
    (the render). The message thread's entry points, stopAllPlayingNotes and startAllPlayingNotes
    (preset loads, voice-count changes), take the arpeggiator's lock only to append a request to a
    bounded queue; every audio-thread entry point carries out the pending requests first, in order,
    so before any voice of that block plays. Nothing asks which thread it runs on. The lock comes
    before the synthesizer's in the lock order.

    The note played and note released notices go through a preallocated audio-to-message queue,
    which the message thread drains every 10 ms, from the first listener's registration on (or by
    dispatchPendingMessages), to the asynchronous listeners; they are queued only while a listener
    is registered. run() allocates nothing. */
class Arpeggiator : public QorlMessageBroadcaster
{
public:
    /** Capacity of the request queue; a full queue refuses and counts (getNumRefusedRequests). */
    static constexpr int requestCapacity = 1024;
    /** Capacity of the notice queue; a full queue refuses and counts (getNumDroppedNotices). */
    static constexpr int noticeCapacity = 1024;
    /** Samples counted per run: one render block at the synthesizer's rate. */
    static constexpr int samplesPerRun = 64;

    /** [message] */
    explicit Arpeggiator(QorlSynthesizer& owner);
    ~Arpeggiator() override;

    /** Fills the octave table and sets the direction, swing sign and remembered values. Returns 0. */
    virtual int initalizeInternal();
    /** Keeps the arpeggiator block's config (owned by the synthesizer, outlives this object); a
        config of another kind is ignored. [message] */
    virtual void configure(ConfigBase& config);

    // ---- Audio thread: at once, no lock, no allocation ---------------------------------------
    /** Key pressed: channel, note 0..127 (others are ignored), velocity 0..1. [audio] */
    virtual void noteOn(int channel, int note, float velocity);
    /** Key released. Notes are matched by number only. [audio] */
    virtual void noteOff(int channel, int note);
    /** Cuts every note the arpeggiator started and every held key; `keep` -2 keeps the held keys,
        any other value forgets them. [audio] */
    void stopAllPlayingNotesFromAudioThread(int keep);
    /** Stops everything (keeping the held keys, which play again), then restarts the arpeggio from
        the held keys, or plays them as plain notes while the arpeggiator is off. [audio] */
    void startAllPlayingNotesFromAudioThread();
    /** One render block: carries out the pending requests, then the transitions, the step and the
        note releases. [audio] */
    virtual void run();

    // ---- Control threads: queued for the audio thread ----------------------------------------
    /** stopAllPlayingNotesFromAudioThread(keep), asked for from a control thread: queued under
        the lock and carried out by the next audio-thread entry point. [message] */
    virtual void stopAllPlayingNotes(int keep);
    /** startAllPlayingNotesFromAudioThread(), asked for from a control thread. [message] */
    virtual void startAllPlayingNotes(int unused);

    /** The synthesizer's rate in Hz; non-finite or non-positive rates are ignored. [any] */
    virtual void setSampleRate(float rateHz);
    /** Tempo in beats per minute; non-finite or non-positive values are ignored. [any] */
    virtual void setCurrentBpm(float bpm);
    virtual void enable() {}
    virtual void restart() {}

    /** Registering the first listener starts the notices; removing the last one stops them. [message] */
    int addQorlASyncListener(QorlMessageListener* listener) override;
    int removeQorlASyncListener(QorlMessageListener* listener) override;
    /** [message] Delivers the queued notices to the asynchronous listeners; the pump calls it. */
    void dispatchPendingMessages() { notices.deliverPending(*this); }

    /** The lock of the control requests; take it before the synthesizer's. */
    juce::CriticalSection& getLock() noexcept { return lock; }
    /** Requests refused because the queue was full. [any] */
    std::uint64_t getNumRefusedRequests() const noexcept { return requests.getNumDropped(); }
    /** Notices refused because their queue was full. [any] */
    std::uint64_t getNumDroppedNotices() const noexcept { return notices.getNumDropped(); }
    /** Events not added because a list was full. [any] */
    int getNumDroppedEvents() const noexcept { return droppedEvents.load(std::memory_order_relaxed); }

protected:
    /** Removes the keys released while hold was on from the held keys and the play order. [audio] */
    virtual void updateAfterHoldOff();
    /** Releases the sounding notes and rebuilds the play order from the held keys by the mode the
        last run saw. [audio] */
    virtual void modeChange();

private:
    struct Request
    {
        enum class Kind
        {
            stopAll,
            startAll
        };
        Kind kind = Kind::stopAll;
        int keep = 0;
    };

    /** What one run reads of the block, once. */
    struct StepSettings
    {
        float sync, noteLength, shift, swing, mode, hold, enabled;
    };
    /** The octaves a pass climbs (count) and their direction (sign). */
    struct OctaveRange
    {
        int count, sign;
    };

    /** [message] Appends a request under the lock. */
    void request(const Request& r);
    /** [audio] Carries out the queued requests, oldest first. */
    void applyPendingRequests();
    void applyNoteOn(int channel, int note, float velocity);
    void applyNoteOff(int channel, int note);
    void applyStopAll(int keep);
    void applyStartAll();

    // The steps of run(), in the order it takes them.
    StepSettings readSettings() const noexcept;
    void followHold(float hold);
    void followEnabledSwitch(float enabled);
    void followMode(float mode);
    OctaveRange octaveRange(float shift) const noexcept;
    void startArpeggio();
    void playStepWhenDue(float samplesPerStep, float swing, const OctaveRange& octaves);
    void releaseEndedNotes(float noteLengthSamples);
    void endPassWhenDone(int octaveCount);

    /** The mapped value of a parameter of the block; 0 before a config is set. [audio] */
    float parameter(int id) const noexcept;
    /** Normalised value of the rate. */
    float normalisedRate() const noexcept;
    /** Step time in seconds from the normalised rate, synced or free. */
    double stepSeconds(float sync, float rate) const noexcept;

    void addEvent(ArpeggiatorEventList& list, const ArpeggiatorEvent& event) noexcept;
    /** Releases (tail-off) and drops every sounding note, posting the release of each. */
    void releaseSoundingNotes();
    /** Cuts (no tail-off) and drops every sounding note, without a message. */
    void cutSoundingNotes();
    void buildAscendingPlayOrder();
    /** [audio] Queues a notice while a listener is registered. */
    void post(int code, int channel, int note, float velocity) noexcept;

    QorlSynthesizer& synthesizer;
    juce::CriticalSection lock;
    std::atomic<ArpeggiatorConfig*> config { nullptr };
    // Producer: the control threads, one at a time under `lock`; consumer: the audio thread.
    QorlSpscRing<Request> requests { requestCapacity };
    // Producer: the audio thread; consumer: the message thread.
    QorlAudioMessageQueue notices { noticeCapacity };
    std::atomic<bool> noticesWanted { false }; ///< written [message] with the listener list, read [audio]
    std::atomic<int> droppedEvents { 0 };

    // Audio-thread state (see the class comment).
    ArpeggiatorEventList heldNotes;
    ArpeggiatorEventList playOrder;
    ArpeggiatorEventList soundingNotes;
    ArpeggiatorEventList holdReleasedNotes;
    std::atomic<float> currentBpm { 120.0f };
    std::atomic<float> sampleRate { 88200.0f };
    int playIndex = 0;
    std::int64_t sampleCounter = 0;
    int startPending = 0;
    int octaveIndex = 0;
    int direction = 1;
    int lastHold = -1;
    int octaveOffsets[9] {};
    double swingSign = 1.0;
    float lastEnabled = -1.0f;
    float lastMode = -1.0f;

    // Last member: stops before the queue it drains goes. Made by the first listener's registration.
    std::unique_ptr<QorlMessageThreadPump> pump;

    static_assert(std::atomic<float>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
                  "the audio thread reads these lock-free");
};
