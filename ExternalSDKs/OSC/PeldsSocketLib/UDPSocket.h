#pragma once

#include <lo/lo_types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace OSC
{
class Message;
}

/** Sends OSC messages as UDP datagrams to one IPv4 host and port, through a liblo address
    (liblo encodes the message and sends it on the address's own socket).

    A host name is looked up once per change of the host text, at the first send after the change,
    on a thread of its own: the control page hands over every keystroke and a look-up can block for
    seconds, which the message thread must never wait for. Messages sent while the look-up runs, or
    when the host did not resolve, are dropped. A numeric IPv4 address needs no look-up. The
    result is kept until the host text changes.

    Owned by the OSC sender; every operation runs on the message thread. A look-up still running
    when the socket goes finishes on its own and touches nothing of the socket. */
class UDPSocket
{
public:
    enum class State
    {
        noDestination, ///< no host text or no port
        lookingUp,     ///< the host text has not been resolved yet
        unknownHost,   ///< the host text did not resolve to an IPv4 address
        ready          ///< messages are sent
    };

    UDPSocket();
    UDPSocket(const std::string& host, int port);
    ~UDPSocket();

    /** The host name or IPv4 address text; a new text forgets the old destination. */
    void setAddress(const std::string& host);
    /** The port 1..65535; anything else sends nothing. */
    void setPort(int port);

    /** Sends `message` as one datagram when the destination is known; otherwise starts the
        look-up if none runs and drops the message. True when the datagram was handed to the
        network (delivery is never known for UDP). */
    bool sendMessage(const OSC::Message& message);

    /** Collects a finished look-up and tells where the socket stands. */
    State getState();
    /** True when the destination is known and is this machine: a loopback address, 0.0.0.0, or
        an address of one of its interfaces. */
    bool isDestinationThisMachine();

    UDPSocket(const UDPSocket&) = delete;
    UDPSocket& operator=(const UDPSocket&) = delete;

private:
    struct Lookup;

    void forgetDestination();
    void collectLookup();
    void startLookup();

    std::string hostText;
    int port = 0;
    std::uint64_t hostGeneration = 0; ///< counts changes of the host text
    State state = State::noDestination;
    std::string numericAddress; ///< the destination's dotted IPv4 address, once known
    bool thisMachine = false;
    lo_address address = nullptr;   ///< made at the first send to a known destination
    std::shared_ptr<Lookup> lookup; ///< shared with the look-up thread
};
