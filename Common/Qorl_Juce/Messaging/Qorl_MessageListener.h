#pragma once

#include <atomic>

class QorlMessage;

/** The receiving side of the bus. A listener that is not active is skipped by every delivery.
    The active flag is read at delivery time on the delivering thread and written on the message
    thread, hence atomic. Listeners are destroyed through their own classes. */
class QorlMessageListener
{
public:
    /** Handles one message; the bus ignores the result (0, or -10207 for a code not handled).
        Runs on the poster's thread (synchronous) or on the message thread (asynchronous). */
    virtual int handleQorlMessage(const QorlMessage* message) = 0;

    virtual bool isListenerActive() { return listenerActive.load(std::memory_order_relaxed); }
    virtual void setListenerActive() { listenerActive.store(true, std::memory_order_relaxed); }
    virtual void setListenerInActive() { listenerActive.store(false, std::memory_order_relaxed); }

protected:
    ~QorlMessageListener() = default;

private:
    std::atomic<bool> listenerActive { true };
};
