/*
 * Resolves the destination without blocking and sends to it through liblo. A host text that is not
 * numeric leaves the socket in lookingUp; the next sendMessage() with a valid port starts a
 * detached thread, which writes its answer into the shared Lookup, and a later getState() copies
 * it from there. The generation number ties an answer to the host text it was made for, so an
 * answer for an earlier text is ignored.
 */
#include "PeldsSocketLib/UDPSocket.h"

#include "PeldsOSCLib/OscMessage.h"

#include <lo/lo.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>

#include <cstring>
#include <mutex>

namespace
{
bool isThisMachine(const in_addr& candidate)
{
    const std::uint32_t hostOrder = ntohl(candidate.s_addr);
    if ((hostOrder >> 24) == 127 || hostOrder == INADDR_ANY)
        return true;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool found = false;
    for (const ifaddrs* i = interfaces; i != nullptr && !found; i = i->ifa_next)
        if (i->ifa_addr != nullptr && i->ifa_addr->sa_family == AF_INET)
            found = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr == candidate.s_addr;
    freeifaddrs(interfaces);
    return found;
}

std::string dotted(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof(text));
    return text;
}
} // namespace

/** What the message thread and one look-up thread share; the last owner frees it. */
struct UDPSocket::Lookup
{
    std::mutex lock;
    bool running = false;
    bool finished = false;
    std::uint64_t generation = 0; ///< of the host text that was looked up
    bool resolved = false;
    std::string numericAddress;
    bool thisMachine = false;

    // Carries copies of the host text and generation, so the thread never reads the socket, which
    // may be gone by then.
    struct Job
    {
        std::shared_ptr<Lookup> shared;
        std::string host;
        std::uint64_t generation;
    };

    static void* run(void* argument)
    {
        std::unique_ptr<Job> job(static_cast<Job*>(argument));
        addrinfo hints {};
        // Only IPv4 results are asked for, which makes the cast to sockaddr_in below valid.
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        const bool ok = getaddrinfo(job->host.c_str(), nullptr, &hints, &found) == 0 && found != nullptr;
        in_addr first {};
        if (ok)
            first = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        if (found != nullptr)
            freeaddrinfo(found);
        const bool local = ok && isThisMachine(first);

        // Taken only after the blocking calls, so the message thread waits just for these
        // assignments. Being declared after job, it unlocks before job drops what may be the last
        // reference to the mutex's owner.
        const std::lock_guard<std::mutex> hold(job->shared->lock);
        Lookup& shared = *job->shared;
        shared.running = false;
        shared.finished = true;
        shared.generation = job->generation;
        shared.resolved = ok;
        shared.numericAddress = ok ? dotted(first) : std::string();
        shared.thisMachine = local;
        return nullptr;
    }
};

UDPSocket::UDPSocket() : lookup(std::make_shared<Lookup>()) {}

UDPSocket::UDPSocket(const std::string& host, int newPort) : UDPSocket()
{
    setAddress(host);
    setPort(newPort);
}

UDPSocket::~UDPSocket()
{
    if (address != nullptr)
        lo_address_free(address);
}

void UDPSocket::forgetDestination()
{
    if (address != nullptr)
        lo_address_free(address);
    address = nullptr;
}

void UDPSocket::setAddress(const std::string& host)
{
    if (host == hostText && hostGeneration != 0)
        return;
    hostText = host;
    // If "ab" is generation 1 and "abc" generation 2, collectLookup() ignores an answer stamped 1,
    // and startLookup() runs again for 2.
    ++hostGeneration;
    forgetDestination();
    numericAddress.clear();
    thisMachine = false;
    in_addr numeric {};
    if (host.empty())
    {
        state = State::noDestination;
    }
    else if (inet_pton(AF_INET, host.c_str(), &numeric) == 1)
    {
        numericAddress = dotted(numeric);
        thisMachine = isThisMachine(numeric);
        state = State::ready;
    }
    else
    {
        state = State::lookingUp;
    }
}

void UDPSocket::setPort(int newPort)
{
    // A port outside 1..65535 becomes 0, which getState() reports as noDestination, while the
    // resolved host is kept for a later valid port.
    const int accepted = newPort >= 1 && newPort <= 65535 ? newPort : 0;
    if (accepted != port)
        forgetDestination();
    port = accepted;
}

void UDPSocket::collectLookup()
{
    if (state != State::lookingUp)
        return;
    const std::lock_guard<std::mutex> hold(lookup->lock);
    if (!lookup->finished || lookup->generation != hostGeneration)
        return;
    state = lookup->resolved ? State::ready : State::unknownHost;
    numericAddress = lookup->numericAddress;
    thisMachine = lookup->thisMachine;
}

void UDPSocket::startLookup()
{
    {
        const std::lock_guard<std::mutex> hold(lookup->lock);
        // One look-up at a time: a change made while one runs is looked up after it.
        if (lookup->running || (lookup->finished && lookup->generation == hostGeneration))
            return;
        // Marked before the thread is created; marking it afterwards could overwrite the result of
        // a thread that had already finished.
        lookup->running = true;
        lookup->finished = false;
    }
    auto job = std::make_unique<Lookup::Job>(Lookup::Job { lookup, hostText, hostGeneration });
    pthread_t thread;
    if (pthread_create(&thread, nullptr, &Lookup::run, job.get()) == 0)
    {
        job.release(); // the thread owns it now
        pthread_detach(thread);
        return;
    }
    const std::lock_guard<std::mutex> hold(lookup->lock);
    lookup->running = false; // no thread: the next send tries again
}

UDPSocket::State UDPSocket::getState()
{
    collectLookup();
    return port == 0 ? State::noDestination : state;
}

bool UDPSocket::isDestinationThisMachine()
{
    return getState() == State::ready && thisMachine;
}

bool UDPSocket::sendMessage(const OSC::Message& message)
{
    // With port 0 this is noDestination, so no look-up starts until the port is valid as well.
    const State now = getState();
    if (now == State::lookingUp)
        startLookup();
    if (now != State::ready)
        return false;
    // Built from the numeric text, so liblo has no name to resolve on the message thread.
    if (address == nullptr)
        address = lo_address_new(numericAddress.c_str(), std::to_string(port).c_str());
    if (address == nullptr)
        return false;
    return lo_send_message(address, message.getAddress().c_str(), message.getLoMessage()) >= 0;
}
