/*
 * Carries bus messages across threads as plain structs, because the ring accepts only trivially
 * copyable items and a QorlMessage is reference-counted. post flattens a message on the audio
 * thread; deliverPending rebuilds it on the message thread.
 */
#include "Messaging/Qorl_AudioMessageQueue.h"

#include "Messaging/Qorl_MessageBroadcaster.h"

QorlAudioMessageQueue::QorlAudioMessageQueue(int capacity) : ring(capacity) {}

bool QorlAudioMessageQueue::post(const QorlMessage& message) noexcept
{
    // Values go by position: swapping two int members of Fields would still compile but exchange
    // their contents.
    return ring.push({ message.messageCode, message.intValue1, message.intValue2, message.floatValue1,
                       message.floatValue2, message.pointerValue, message.intValue3, message.intValue4 });
}

int QorlAudioMessageQueue::deliverPending(QorlMessageBroadcaster& target)
{
    // The ring's count is a running total: with 5 dropped and 3 already reported, 2 are logged.
    const std::uint64_t dropped = ring.getNumDropped();
    if (dropped != reportedDrops)
    {
        juce::Logger::writeToLog("Audio-thread message queue full: " + juce::String(dropped - reportedDrops)
                                 + " messages were not delivered");
        reportedDrops = dropped;
    }

    int delivered = 0;
    Fields fields {};
    // Bounded by the capacity: what the producer adds meanwhile waits for the next call.
    for (int remaining = ring.getCapacity(); remaining > 0 && ring.pop(fields); --remaining)
    {
        // Lives on the stack for one delivery, so a listener must not keep its pointer.
        QorlMessage message;
        message.messageCode = fields.messageCode;
        message.intValue1 = fields.intValue1;
        message.intValue2 = fields.intValue2;
        message.floatValue1 = fields.floatValue1;
        message.floatValue2 = fields.floatValue2;
        message.pointerValue = fields.pointerValue;
        message.intValue3 = fields.intValue3;
        message.intValue4 = fields.intValue4;
        target.handleMessage(message); // the same walk the JUCE queue's callback makes
        ++delivered;
    }
    return delivered;
}
