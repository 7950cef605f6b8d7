#pragma once

#include "Messaging/Qorl_MessageBroadcaster.h"
#include "Messaging/Qorl_SpscRing.h"
#include "Synthesizer/OscParameterAddress.h"
#include "Synthesizer/OscServerInterface.h"
#include "Synthesizer/OscServerThread.h"

#include <juce_events/juce_events.h>
#include <lo/lo_osc_types.h>

#include <atomic>
#include <cstdint>
#include <memory>

/** The OSC receiver: lets other programs set any parameter over UDP. Every parameter answers at
    "/" + its catalogue row's OSC path with one float, its normalised value (the tempo in beats per
    minute); liblo matches addresses, checks types and turns integers and doubles into floats.

    Datagrams are untrusted network input. The handler drops a value that is not finite and holds
    every other one to its parameter's range; it then only overwrites that parameter's
    latest-value slot, so a flood of datagrams never grows a queue: the message thread drains the
    slots and delivers one -20114 {intValue1 index, intValue2 0, floatValue1 value} per parameter
    with its latest value to the asynchronous listeners (the processor, which applies it as a
    host-notifying change between begin and end gestures).

    Threads: the operations run on the message thread; the handler runs on the receive thread
    (OscServerThread) and touches only the slots and the ring of queued indices, which exist before
    the thread starts and go only after it has stopped. Owned by the audio processor. */
class OscServer : public QorlMessageBroadcaster, public OscServerInterface, private juce::AsyncUpdater
{
public:
    /** Keeps `port` (the default "5123") as the current port text; not listening. [message] */
    explicit OscServer(const char* port);
    /** Stops the receive thread; undelivered values are dropped. [message] */
    ~OscServer() override;

    int initalizeInternal() { return 0; }

    /** Appends the address "/" + `path` for parameter `index` (0 or more), whose values are held
        to minimum..maximum; it is registered with the next start. [message] */
    void addParameterToOscServer(juce::String path, int index, float minimum = 0.0f, float maximum = 1.0f);

    juce::String getCurrentPortAddress() override { return portText; }
    /** An invalid port text changes nothing. Otherwise the old thread is stopped and deleted,
        undelivered values are dropped, and a new thread listens on the port with one "f" method
        per address in the order added (an exact address stops at the first method that takes it,
        so of two parameters sharing an address the one added first is set; a pattern reaches
        every match). [message] */
    int enableOscServer(const char* port) override;
    void disableOscServer() override;
    bool isOscServerEnabled() override;
    int changePortAddress(const char* port) override;

    /** [message] Delivers every value received since the last delivery, at most one per
        parameter, oldest first, and returns how many it delivered. The message loop runs it soon
        after a datagram arrives; tests may call it directly. */
    int deliverReceivedValues();

    /** The error handler given to liblo: reception errors are ignored, the datagram is dropped. */
    static void error(int number, const char* message, const char* where);

private:
    struct ValueSlot
    {
        std::atomic<float> value { 0.0f };
        std::atomic<bool> queued { false }; ///< set [network] when queued, cleared [message] when taken
    };

    /** liblo's method handler: the record of the address is the user data. [network] */
    static int oscToParamHandler(const char* path, const char* types, lo_arg** arguments, int count, lo_message message,
                                 void* userData);
    /** [network] Keeps `value` as the latest of `index` and queues the index once. */
    void storeReceivedValue(int index, float value) noexcept;
    /** [message] Forgets the undelivered values; only while no thread runs. */
    void dropReceivedValues();
    /** [message] Makes empty slots for every index added; only while no thread runs. */
    void makeSlots();

    void handleAsyncUpdate() override { deliverReceivedValues(); }

    juce::OwnedArray<OscParameterAddress> parameterAddresses;
    juce::String portText;
    std::unique_ptr<OscServerThread> serverThread;

    std::unique_ptr<ValueSlot[]> slots; ///< one per index 0..numSlots-1
    int numSlots = 0;
    /** Indices whose slot holds an undelivered value, each at most once, so it never fills.
        Producer [network], consumer [message]. */
    std::unique_ptr<QorlSpscRing<int>> queuedIndices;

    static_assert(std::atomic<float>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
                  "the receive thread stores values without waiting for the message thread");

    JUCE_DECLARE_NON_COPYABLE(OscServer)
};
