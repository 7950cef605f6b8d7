#pragma once

#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageListener.h"
#include "Utils/Qorl_Status.h"

#include <juce_events/juce_events.h>


/** The sending side of the bus, with a synchronous and an asynchronous listener list.

    The lists do not own their listeners. They are filled while objects are wired (message thread)
    and, by design, not changed while messages flow on other threads: the synchronous lists are
    complete before the audio thread posts, and the asynchronous lists are changed and walked on the
    message thread only. Both walks re-read the length at every step, so a listener appended during
    a delivery is reached by that delivery. */
class QorlMessageBroadcaster : public juce::MessageListener
{
public:
    QorlMessageBroadcaster() = default;
    ~QorlMessageBroadcaster() override = default;

    /** JUCE's callback on the message thread: delivers a posted message to the asynchronous list. */
    void handleMessage(const juce::Message& message) override;

    /** Appends a listener; the same listener may be added twice. -10200 for null. [message] */
    virtual int addQorlSyncListener(QorlMessageListener* listener);
    /** Removes the first occurrence (0 also when absent); -10200 for null. [message] */
    virtual int removeQorlSyncListener(QorlMessageListener* listener);
    virtual int addQorlASyncListener(QorlMessageListener* listener);
    virtual int removeQorlASyncListener(QorlMessageListener* listener);

    /** Delivers a message: mode 0 now to the synchronous listeners, 1 later on the message thread to
        the asynchronous ones, 2 both (synchronous listeners get a copy made before posting).
        Takes ownership for modes 0..2; any other mode returns -10214 and leaves the message to the
        caller. [any] Mode 0 allocates nothing; modes 1 and 2 use JUCE's message queue. */
    virtual int postQorlMessage(QorlMessage* message, int mode);

    int getNumSyncListeners() const noexcept { return syncListeners.size(); }
    int getNumASyncListeners() const noexcept { return asyncListeners.size(); }

private:
    static void deliverTo(const juce::Array<QorlMessageListener*>& listeners, const QorlMessage& message);

    juce::Array<QorlMessageListener*> asyncListeners;
    juce::Array<QorlMessageListener*> syncListeners;

    JUCE_DECLARE_NON_COPYABLE(QorlMessageBroadcaster)
};
