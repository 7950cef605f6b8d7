#pragma once

#include "Connections/Connection.h"

#include <memory>
#include <vector>

class ConnectionManagerBase;

/** Owns the connections of one voice (one per input pin of every module). [message] for changes;
    the render never walks the store, modules hold their own connections. */
class ConnectionStore
{
public:
    explicit ConnectionStore(ConnectionManagerBase* manager) : connectionManager(manager) {}
    virtual ~ConnectionStore() = default;

    /** Takes ownership, numbers the connection with the next index and returns that index. */
    virtual long insertNewConnection(Connection* connection);
    /** The first connection whose destination has the pin's module slot and pin index, or null. */
    virtual Connection* getConnection(PinIdentifier* pin);
    /** The connection with that connection index, or null. */
    virtual Connection* getConnection(int index);
    virtual int getNumberOfConnections();

protected:
    ConnectionManagerBase* connectionManager;
    std::vector<std::unique_ptr<Connection>> connections;
    long nextConnectionIndex = 0;
};

class ConnectionFactory
{
public:
    explicit ConnectionFactory(ConnectionManagerBase* manager) : connectionManager(manager) {}
    /** A new connection; the caller owns it. */
    Connection* createNewConnection() { return createConnection(); }

private:
    ConnectionManagerBase* connectionManager;
};

class PinIdentifierFactory
{
public:
    explicit PinIdentifierFactory(ConnectionManagerBase* manager) : connectionManager(manager) {}
    /** A new pin identifier; the caller owns it. */
    PinIdentifier* createNewPinIdentifier() { return createPinIdentifier(); }

private:
    ConnectionManagerBase* connectionManager;
};

class SourceCableFactory
{
public:
    explicit SourceCableFactory(ConnectionManagerBase* manager) : connectionManager(manager) {}
    /** A new cable; the caller owns it. */
    SourceCable* createNewSourceCable() { return createSourceCable(); }

private:
    ConnectionManagerBase* connectionManager;
};
