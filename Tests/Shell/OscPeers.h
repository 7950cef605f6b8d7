#pragma once

// Real OSC peers on loopback for the tests: liblo's own tools (oscsend, oscdump from liblo-tools)
// started as child processes, a raw UDP receiver that returns the bytes of each datagram, free
// ports, and a wait that runs the message loop until a condition holds or a limit passes.

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace oscpeers
{
/** Runs the message loop until `done` holds or `limitMilliseconds` pass; returns `done()`. */
inline bool waitFor(const std::function<bool()>& done, int limitMilliseconds = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMilliseconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }
    return true;
}

/** A UDP port nothing listens on at the moment (the system's pick). */
inline int freeUdpPort()
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

/** True while some UDP socket is bound to `port`; read from the kernel's tables, so that the
    check never takes the port itself. (JUCE reads a /proc file only as far as its stated size,
    which is 0, hence the standard stream.) */
inline bool portIsBound(int port)
{
    char needle[8];
    std::snprintf(needle, sizeof(needle), ":%04X", port);
    for (const char* table : { "/proc/net/udp", "/proc/net/udp6" })
    {
        std::ifstream rows(table);
        std::string slot, local;
        std::string rest;
        std::getline(rows, rest); // the heading
        while (rows >> slot >> local && std::getline(rows, rest))
            if (local.size() > 5 && local.compare(local.size() - 5, 5, needle) == 0)
                return true;
    }
    return false;
}

/** Holds a UDP port on every interface, as another program would. */
class PortHolder
{
public:
    PortHolder() : descriptor(socket(AF_INET, SOCK_DGRAM, 0)), heldPort(freeUdpPort())
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = htons(static_cast<std::uint16_t>(heldPort));
        held = bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~PortHolder() { close(descriptor); }
    bool isHeld() const { return held; }
    int port() const { return heldPort; }

    PortHolder(const PortHolder&) = delete;
    PortHolder& operator=(const PortHolder&) = delete;

private:
    int descriptor;
    int heldPort;
    bool held = false;
};

/** Runs `oscsend 127.0.0.1 <port> <address> <types> <values...>`; true when it sent. */
inline bool oscsend(int port, const juce::String& address, const juce::String& types = {},
                    const juce::StringArray& values = {})
{
    juce::StringArray arguments { "oscsend", "127.0.0.1", juce::String(port), address };
    if (types.isNotEmpty())
        arguments.add(types);
    arguments.addArray(values);
    juce::ChildProcess process;
    return process.start(arguments, 0) && process.waitForProcessToFinish(5000) && process.getExitCode() == 0;
}

/** A socket bound to 127.0.0.1:<port> that hands back each datagram's bytes. */
class RawUdpReceiver
{
public:
    RawUdpReceiver() : RawUdpReceiver(freeUdpPort()) {}
    explicit RawUdpReceiver(int wantedPort) : descriptor(socket(AF_INET, SOCK_DGRAM, 0)), boundPort(wantedPort)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(wantedPort));
        bound = bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawUdpReceiver() { close(descriptor); }

    bool isBound() const { return bound; }
    int port() const { return boundPort; }

    /** The next datagram, or an empty list when none arrives within the limit. */
    std::vector<std::uint8_t> receive(int limitMilliseconds = 3000)
    {
        pollfd waiting { descriptor, POLLIN, 0 };
        if (poll(&waiting, 1, limitMilliseconds) != 1)
            return {};
        std::vector<std::uint8_t> bytes(65536);
        const ssize_t length = recv(descriptor, bytes.data(), bytes.size(), 0);
        bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
        return bytes;
    }

    RawUdpReceiver(const RawUdpReceiver&) = delete;
    RawUdpReceiver& operator=(const RawUdpReceiver&) = delete;

private:
    int descriptor;
    int boundPort;
    bool bound = false;
};

/** Sends datagrams from one socket to 127.0.0.1:<port>. */
class UdpSender
{
public:
    explicit UdpSender(int port) : descriptor(socket(AF_INET, SOCK_DGRAM, 0))
    {
        destination.sin_family = AF_INET;
        destination.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        destination.sin_port = htons(static_cast<std::uint16_t>(port));
    }
    ~UdpSender() { close(descriptor); }

    bool send(const void* bytes, size_t length)
    {
        return sendto(descriptor, bytes, length, 0, reinterpret_cast<const sockaddr*>(&destination),
                      sizeof(destination)) == static_cast<ssize_t>(length);
    }

    UdpSender(const UdpSender&) = delete;
    UdpSender& operator=(const UdpSender&) = delete;

private:
    int descriptor;
    sockaddr_in destination {};
};

/** `oscdump -L <port>` writing what it receives into a file, one line per message; with `raw`,
    `oscdump -r <port>`, which writes the bytes of each datagram. */
class OscDump
{
public:
    explicit OscDump(bool raw = false) : listeningPort(freeUdpPort())
    {
        const juce::String command = juce::String("exec oscdump ") + (raw ? "-r " : "-L ") +
                                     juce::String(listeningPort) + " > " + output.getFullPathName();
        started = process.start(juce::StringArray { "/bin/sh", "-c", command }, 0) &&
                  waitFor([this] { return portIsBound(listeningPort); });
    }
    ~OscDump()
    {
        process.kill();
        output.deleteFile();
    }

    bool isListening() const { return started; }
    int port() const { return listeningPort; }
    juce::StringArray lines() const { return juce::StringArray::fromLines(output.loadFileAsString().trim()); }
    /** The bytes written so far. */
    juce::MemoryBlock bytes() const
    {
        juce::MemoryBlock block;
        output.loadFileAsData(block);
        return block;
    }
    /** Waits until a line holds `text`. */
    bool waitForLine(const juce::String& text, int limitMilliseconds = 5000)
    {
        return waitFor([&] { return output.loadFileAsString().contains(text); }, limitMilliseconds);
    }

private:
    int listeningPort;
    juce::File output = juce::File::createTempFile("oscdump");
    juce::ChildProcess process;
    bool started = false;
};
} // namespace oscpeers
