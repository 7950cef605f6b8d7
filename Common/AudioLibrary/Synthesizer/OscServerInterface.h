#pragma once

#include <juce_core/juce_core.h>

/** What the control page and the processor's state block ask of the OSC receiver: listen on a
    port, stop, and tell whether and where it listens. Every operation runs on the message thread.
    Lent by the processor, which owns the receiver and outlives every holder. */
class OscServerInterface
{
public:
    /** The port of the last successful start in canonical form ("5123" until the first). */
    virtual juce::String getCurrentPortAddress() = 0;
    /** Listens on `port` (decimal 1..65535): -10215 when listening, -10211 when the text is not
        such a port (nothing changes) or the port cannot be opened (the receiver is then off). */
    virtual int enableOscServer(const char* port) = 0;
    /** Stops listening; values received but not yet delivered are dropped. */
    virtual void disableOscServer() = 0;
    virtual bool isOscServerEnabled() = 0;
    /** Stops, then starts on `port`; the result of enableOscServer. */
    virtual int changePortAddress(const char* port) = 0;

protected:
    ~OscServerInterface() = default;
};
