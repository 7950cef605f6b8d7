#pragma once

#include <juce_core/juce_core.h>
#include <lo/lo_types.h>

#include <atomic>

/** The receive thread of the OSC receiver and the liblo server it polls: creates a UDP server on
    a port, lets the receiver register its methods, then polls the server for at most 10 ms at a
    time until stopped, dispatching every datagram to the methods on this thread.

    Owned by OscServer. Constructed, started, stopped and destroyed on the message thread; the
    methods are registered before the thread starts, and the server is freed only after the loop
    has ended. */
class OscServerThread : private juce::Thread
{
public:
    static constexpr int pollMilliseconds = 10;

    /** Creates the server on `port` (a canonical decimal port text) with the given error handler;
        isServerCreated() tells whether that worked (it fails when the port is taken). liblo's
        queue of time-tagged bundles is switched off: a bundle dated in the future is dispatched at
        once instead of being held, so no datagram can make memory grow. [message] */
    OscServerThread(const char* port, lo_err_handler errorHandler);
    /** stop(), then frees a server that was never started. [message] */
    ~OscServerThread() override;

    bool isServerCreated() const noexcept { return server != nullptr; }

    /** Registers a method for `path` taking the OSC argument types `argumentTypes` ("f": one
        float); the library hands `userData` to `handler` with every message it dispatches to it.
        [message] before start() */
    void addMethod(const char* path, const char* argumentTypes, lo_method_handler handler, void* userData);

    /** Starts polling; nothing when already active or when the server was not created. [message] */
    void start();
    /** Ends the loop (within one poll), waits for it and frees the server. [message] */
    void stop();
    bool isServerThreadActive() const noexcept { return active.load(); }

private:
    void run() override;

    lo_server server = nullptr; ///< written [message] while the loop does not run; polled [network]
    std::atomic<bool> active { false };

    JUCE_DECLARE_NON_COPYABLE(OscServerThread)
};
