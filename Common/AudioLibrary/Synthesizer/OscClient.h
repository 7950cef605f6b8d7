#pragma once

#include "Messaging/Qorl_MessageListener.h"
#include "PeldsSocketLib/UDPSocket.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <unordered_map>

class OscServerInterface;

/** The OSC sender: while switched on, reports every parameter change to another program as one
    OSC message "/" + the row's OSC path with the normalised value as its one float, in one UDP
    datagram to a host (default "127.0.0.1") and port (default "5124").

    It listens asynchronously to the parameter manager's -20112, so it sees the changes of every
    source. A value that arrived by OSC is sent on like any other, except to the instrument's own
    receiver (its port on this machine): that would come back, be applied and be sent again
    without end.

    Owned by the audio processor. Every operation runs on the message thread: -20112 is delivered
    there, and the control page calls the setters there. */
class OscClient : public QorlMessageListener
{
public:
    /** Sending off; `port` and `host` as changePortAddress and changeIpAddress take them. */
    OscClient(const char* port, const char* host);
    ~OscClient() = default;

    int initalizeInternal() { return 0; }

    /** The port text: the canonical form of an accepted port ("5124" for "05124"), else the text
        as given, which sends nothing. */
    juce::String getCurrentPortAddress() const { return portText; }
    juce::String getCurrentIpAddress() const { return hostText; }
    /** Takes a port text (decimal 1..65535); any other text sends nothing until a valid one. The
        next message uses it. */
    void changePortAddress(const juce::String& text);
    /** Takes a host name or IPv4 address; a name is looked up at the next send, off this thread,
        and messages are dropped until it has resolved. */
    void changeIpAddress(const juce::String& text);

    /** Sending on (not 0) or off; the control page sets it when it connects and disconnects. */
    void setEnabled(int on) noexcept { enabled = on; }
    int getEnabled() const noexcept { return enabled; }

    /** On -20112 sends the change (pointerValue the row's OSC path, floatValue1 the value);
        ignores every other code. Returns 0, or -10207 for another code. */
    int handleQorlMessage(const QorlMessage* message) override;

    /** Sends "/" + `path` with `value` when sending is on and the destination is known; drops the
        message otherwise (nothing is queued or reported). */
    void transmitOscMessage(const juce::String& path, float value);

    /** The receiver whose values must not be echoed back to it (not owned; it outlives the
        sender), or null. */
    void setOwnReceiver(OscServerInterface* receiver) noexcept { ownReceiver = receiver; }
    /** The processor tells this before it applies `value` for parameter `index` from OSC: the
        change it is about to report came from the network. */
    void noteValueFromOsc(int index, float value);

    /** True when the destination is the own receiver while it listens. */
    bool isSendingToOwnReceiver();
    /** The socket, for the control page's and the tests' view of the destination. */
    UDPSocket& getSocket() noexcept { return socket; }

private:
    juce::String portText;
    juce::String hostText;
    int enabled = 0;
    int portNumber = 0; ///< 0 while the port text is not a port
    UDPSocket socket;
    OscServerInterface* ownReceiver = nullptr;
    /** Values announced by noteValueFromOsc whose change has not been reported yet, by index. */
    std::unordered_map<int, std::uint32_t> valuesFromOsc;

    JUCE_DECLARE_NON_COPYABLE(OscClient)
};
