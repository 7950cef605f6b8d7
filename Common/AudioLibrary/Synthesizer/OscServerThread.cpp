#include "Synthesizer/OscServerThread.h"

#include <lo/lo.h>

namespace
{
// The loop checks its flag after every poll, so a stop waits about one poll; the limit only
// guards against a library call that never returns.
constexpr int stopTimeoutMilliseconds = 2000;
} // namespace

OscServerThread::OscServerThread(const char* port, lo_err_handler errorHandler) : juce::Thread("Qorl OSC Server Thread")
{
    server = lo_server_new_with_proto(port, LO_UDP, errorHandler);
    if (server != nullptr)
        lo_server_enable_queue(server, 0, 0);
}

OscServerThread::~OscServerThread()
{
    stop();
    if (server != nullptr)
        lo_server_free(server);
}

void OscServerThread::addMethod(const char* path, const char* argumentTypes, lo_method_handler handler, void* userData)
{
    if (server != nullptr)
        lo_server_add_method(server, path, argumentTypes, handler, userData);
}

void OscServerThread::start()
{
    if (active.load() || server == nullptr)
        return;
    active.store(true);
    if (!isThreadRunning())
        startThread();
}

void OscServerThread::stop()
{
    if (!active.exchange(false))
        return;
    stopThread(stopTimeoutMilliseconds);
    lo_server_free(server);
    server = nullptr;
}

void OscServerThread::run()
{
    while (active.load() && !threadShouldExit())
        lo_server_recv_noblock(server, pollMilliseconds);
}
