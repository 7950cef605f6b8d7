#pragma once

#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageBroadcaster.h"

#include <cstddef>
#include <new>

/** A bus message built in storage that its poster provides, so that a synchronous post allocates
    nothing: the audio thread posts notes, pitch wheel, controller values and parameter sets this
    way.

    The bus deletes a mode-0 message right after its synchronous listeners returned. For this class
    that delete runs the destructor and gives no memory back (the class's own operator delete does
    nothing), because the storage belongs to the poster's stack frame, which outlives the post.
    Only mode 0 may carry it: modes 1 and 2 hand the message to the JUCE queue, which would release
    it after the poster's frame is gone. Plain `new QorlInPlaceMessage` does not compile. */
class QorlInPlaceMessage final : public QorlMessage
{
public:
    QorlInPlaceMessage() = default;
    ~QorlInPlaceMessage() override = default;

    static void* operator new(std::size_t, void* storage) noexcept { return storage; }
    static void operator delete(void*, void*) noexcept {}
    static void operator delete(void*) noexcept {}
    static void* operator new(std::size_t) = delete;

    /** Delivers a copy of `fields` to the synchronous listeners of `bus` now, on the calling
        thread, and returns the bus's status. [any] No allocation, no lock. */
    static int postSynchronously(QorlMessageBroadcaster& bus, const QorlMessage& fields)
    {
        alignas(QorlInPlaceMessage) unsigned char storage[sizeof(QorlInPlaceMessage)];
        auto* message = new (storage) QorlInPlaceMessage();
        message->copyFieldsFrom(fields);
        return bus.postQorlMessage(message, 0);
    }
};
