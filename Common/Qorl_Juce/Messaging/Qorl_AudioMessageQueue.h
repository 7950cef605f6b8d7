#pragma once

#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_SpscRing.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>

class QorlMessageBroadcaster;

/** Carries the asynchronous half of bus messages posted on the audio thread to the message thread.

    The JUCE queue that QorlMessageBroadcaster uses for modes 1 and 2 takes a lock, may allocate and
    wakes the message thread through a system call, so the audio thread must not post to it. An
    audio-thread poster copies the fields into this queue instead (no allocation, no lock); the
    message thread later hands each one, oldest first, to the asynchronous listeners of the
    broadcaster, exactly as the JUCE queue would have (active listeners only, in list order).

    Producer: the audio thread (one thread). Consumer: the message thread. The owner of the queue
    calls deliverPending from a QorlMessageThreadPump. `pointerValue` travels as it is; it must stay
    valid until delivery (posters use texts of static storage duration). A full queue refuses the
    message, counts it and reports the count in the log at the next delivery. */
class QorlAudioMessageQueue
{
public:
    /** Holds up to `capacity` undelivered messages (rounded up to a power of two). [message] */
    explicit QorlAudioMessageQueue(int capacity);

    /** [audio] Queues a copy of the eight fields of `message`; false when the queue is full. */
    bool post(const QorlMessage& message) noexcept;

    /** [message] Delivers every queued message to the asynchronous listeners of `target` and
        returns how many it delivered: at most one capacity's worth, so a producer that keeps
        posting cannot hold the message thread here. */
    int deliverPending(QorlMessageBroadcaster& target);

    /** [any] Messages refused because the queue was full, since construction. */
    std::uint64_t getNumDropped() const noexcept { return ring.getNumDropped(); }

private:
    struct Fields
    {
        int messageCode;
        int intValue1;
        int intValue2;
        float floatValue1;
        float floatValue2;
        void* pointerValue;
        int intValue3;
        int intValue4;
    };

    QorlSpscRing<Fields> ring;
    std::uint64_t reportedDrops = 0; ///< message thread only
};

/** Runs a function on the message thread at a fixed interval; the owners of the cross-thread
    queues drain them with it. Made and destroyed on the message thread; the callback runs there. */
class QorlMessageThreadPump : private juce::Timer
{
public:
    QorlMessageThreadPump(std::function<void()> callbackToRun, int intervalMilliseconds)
        : callback(std::move(callbackToRun))
    {
        startTimer(intervalMilliseconds);
    }

    ~QorlMessageThreadPump() override { stopTimer(); }

private:
    void timerCallback() override { callback(); }

    std::function<void()> callback;
};
