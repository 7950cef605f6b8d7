#pragma once

#include <juce_events/juce_events.h>

/** One message of the bus: a negative code and up to seven arguments.

    A poster allocates it with new, fills the fields its code carries and hands it to
    QorlMessageBroadcaster::postQorlMessage, which owns it from then on. Fields are zeroed here so
    that a field a code does not carry never holds garbage. `pointerValue` is never owned.
    Reference-counted through juce::Message so that it can travel through the JUCE queue. */
class QorlMessage : public juce::Message
{
public:
    QorlMessage() = default;
    ~QorlMessage() override = default;

    /** Copies the eight fields (juce::Message itself cannot be copied in JUCE 7). */
    void copyFieldsFrom(const QorlMessage& other) noexcept
    {
        messageCode = other.messageCode;
        intValue1 = other.intValue1;
        intValue2 = other.intValue2;
        floatValue1 = other.floatValue1;
        floatValue2 = other.floatValue2;
        pointerValue = other.pointerValue;
        intValue3 = other.intValue3;
        intValue4 = other.intValue4;
    }

    int messageCode = 0;
    int intValue1 = 0;
    int intValue2 = 0;
    float floatValue1 = 0.0f;
    float floatValue2 = 0.0f;
    void* pointerValue = nullptr;
    int intValue3 = 0;
    int intValue4 = 0;
};
