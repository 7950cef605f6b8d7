#pragma once

#include "Connections/ConnectionStore.h"

#include <cstdint>

/** The connections of one note or modulation voice in 325 fixed slots, slot i holding the
    connection with index i (one connection per input pin: the note voice needs 163, the modulation
    voice 96). Owns its connections. Changed while the graph is built; the render never walks it.

    An insert beyond the capacity is refused: the connection is deleted (the store owns what it is
    given) and -10991 returned, so that no slot past the end is ever written. */
class VemloConnectionStore : public ConnectionStore
{
public:
    static constexpr int capacity = 325;

    explicit VemloConnectionStore(ConnectionManagerBase* manager) : ConnectionStore(manager) {}
    ~VemloConnectionStore() override;

    /** Takes ownership; files the connection in the next slot, numbers it with that slot and
        returns the number, or -10991 (connection deleted) when full, -10203 for null. */
    long insertNewConnection(Connection* connection) override;
    /** The first connection, in slot order, whose destination has the pin's module slot and pin
        index; null when none. */
    Connection* getConnection(PinIdentifier* pin) override;
    /** The connection in slot `index`; null outside the filled slots. */
    Connection* getConnection(int index) override;
    int getNumberOfConnections() override { return static_cast<int>(count); }

private:
    Connection* slots[capacity] {};
    std::int64_t count = 0;
};
