#pragma once

class CableIdentifier;

/** A modulation destination socket as the connection manager sees it. Every cable the synthesizer
    makes or removes reaches every destination; only the one it names changes. Message thread only;
    destinations are never deleted through this interface. */
class QorlGUIConnectionListener
{
public:
    /** A cable was made (the synthesizer's record, valid while the cable exists); the socket it
        names takes it and, with `showAmountPopup`, opens its amount popup. */
    virtual void ConnectionAdded(CableIdentifier* cable, bool showAmountPopup) = 0;
    /** The cable at (destination unique module id, destination input, socket tag) was removed. */
    virtual void ConnectionRemoved(int destinationModuleId, int destinationInput, int socket) = 0;
    /** Re-read the socket's cable from the synthesizer. */
    virtual void update() = 0;
    /** A cable is being drawn (on) or no longer (off): free sockets light up. */
    virtual void highlight(bool on) = 0;

protected:
    ~QorlGUIConnectionListener() = default;
};
