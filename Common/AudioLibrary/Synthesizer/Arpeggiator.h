#pragma once

#include "Messaging/Qorl_MessageBroadcaster.h"
#include "Messaging/Qorl_SpscRing.h"
#include "Synthesizer/ArpeggiatorEvent.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <thread>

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

    Owned by its synthesizer, created in the synthesizer's constructor.

    Threads. All of the arpeggiator's lists and counters, and every note it hands the synthesizer,
    belong to the render thread (the thread that calls run()), so that they have one writer. The
    control operations (noteOn, noteOff, stopAllPlayingNotes, startAllPlayingNotes) may come from
    any thread: on the render thread (MIDI dispatch, learned controllers, between render blocks)
    they take effect at once, without a lock, after any requests still pending from other threads;
    on any other thread (preset loads and voice-count changes on the message thread) they take the
    arpeggiator's lock only to append a request to a bounded queue, which the next run() carries
    out, in order, before anything else, so before any voice of that render step plays. run() takes
    no lock and allocates nothing (the lists are fixed pools; the note played and released messages
    are posted only while a listener is registered). The lock comes before the synthesizer's in the
    lock order. */
class Arpeggiator : public QorlMessageBroadcaster
{
public:
    /** Capacity of the request queue; a full queue refuses and counts (getNumRefusedRequests). */
    static constexpr int requestCapacity = 1024;
    /** Samples counted per run: one render block at the synthesizer's rate. */
    static constexpr int samplesPerRun = 64;

    explicit Arpeggiator(QorlSynthesizer& owner);
    ~Arpeggiator() override;

    /** Fills the octave table and sets the direction, swing sign and remembered values. Returns 0. */
    virtual int initalizeInternal();
    /** Keeps the arpeggiator block's config (owned by the synthesizer, outlives this object); a
        config of another kind is ignored. [control] */
    virtual void configure(ConfigBase& config);

    /** Key pressed: channel, note 0..127 (others are ignored), velocity 0..1. [any] Locks only off the render thread. */
    virtual void noteOn(int channel, int note, float velocity);
    /** Key released. Notes are matched by number only. [any] Locks only off the render thread. */
    virtual void noteOff(int channel, int note);
    /** Stops everything (keeps the held keys, which play again), then restarts the arpeggio from the
        held keys, or plays them as plain notes while the arpeggiator is off. [any] Locks only off
        the render thread. */
    virtual void startAllPlayingNotes(int unused);
    /** Cuts every note the arpeggiator started and every held key; `keep` -2 keeps the held keys,
        any other value forgets them. [any] Locks only off the render thread. */
    virtual void stopAllPlayingNotes(int keep);

    /** The synthesizer's rate in Hz; non-finite or non-positive rates are ignored. [any] */
    virtual void setSampleRate(float rateHz);
    /** Tempo in beats per minute; non-finite or non-positive values are ignored. [any] */
    virtual void setCurrentBpm(float bpm);
    virtual void enable() {}
    /** One render block: carries out the pending requests, then the transitions, the step and the
        note releases. [audio] No lock, no allocation while no listener is registered. Called by one
        thread at a time; the thread that ran the last block counts as the render thread. */
    virtual void run();
    virtual void restart() {}

    /** True on the thread that ran the last render step (where control operations take effect at
        once, without a lock). [any] */
    bool isOnRenderThread() const noexcept
    {
        // Relaxed: a thread only finds its own id here when it wrote it itself.
        return renderThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }
    /** The lock of the control operations; take it before the synthesizer's. */
    juce::CriticalSection& getLock() noexcept { return lock; }
    /** Requests refused because the queue was full. [any] */
    std::uint64_t getNumRefusedRequests() const noexcept { return requests.getNumDropped(); }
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
            noteOn,
            noteOff,
            stopAll,
            startAll
        };
        Kind kind = Kind::noteOn;
        int channel = 0;
        int note = 0;
        float velocity = 0.0f;
        int keep = 0;
    };

    /** Carries the request out at once on the render thread, else queues it for the next run(). */
    void submit(const Request& r);
    void applyPendingRequests();
    void apply(const Request& r);
    void applyNoteOn(int channel, int note, float velocity);
    void applyNoteOff(int channel, int note);
    void applyStopAll(int keep);
    void applyStartAll();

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
    void post(int code, int channel, int note, float velocity);

    QorlSynthesizer& synthesizer;
    juce::CriticalSection lock;
    std::atomic<ArpeggiatorConfig*> config { nullptr };
    // Producer: any thread but the render thread, one at a time under `lock`; consumer: run().
    QorlSpscRing<Request> requests { requestCapacity };
    std::atomic<int> droppedEvents { 0 };
    // The thread that last ran a render step; written by run(), read by every control operation.
    std::atomic<std::thread::id> renderThread {};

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

    static_assert(std::atomic<float>::is_always_lock_free && std::atomic<std::thread::id>::is_always_lock_free,
                  "the audio thread reads these lock-free");
};
