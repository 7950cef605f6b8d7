/*
 * Keeps a voice's connections in insertion order and finds them by destination pin or by index,
 * returning null when there is no match.
 */
#include "Connections/ConnectionStore.h"

long ConnectionStore::insertNewConnection(Connection* connection)
{
    if (connection == nullptr)
        return -1;
    // Numbered only after the null check, so a refused insertion leaves no gap between index and
    // position.
    connection->connectionIndex = nextConnectionIndex++;
    connections.emplace_back(connection);
    return connection->connectionIndex;
}

Connection* ConnectionStore::getConnection(PinIdentifier* pin)
{
    if (pin == nullptr)
        return nullptr;
    // A linear search on module id and pin index alone; of two connections for the same pin, the
    // earlier one wins.
    for (const auto& connection : connections)
        if (connection->destination.uniqueModuleId == pin->uniqueModuleId
            && connection->destination.pinIndex == pin->pinIndex)
            return connection.get();
    return nullptr;
}

Connection* ConnectionStore::getConnection(int index)
{
    // Connection indices grow with insertion, so the one with index i sits at position i.
    if (index >= 0 && static_cast<size_t>(index) < connections.size()
        && connections[static_cast<size_t>(index)]->connectionIndex == index)
        return connections[static_cast<size_t>(index)].get();
    // Reached when position and index disagree, or when the index is out of range and the search
    // ends in null.
    for (const auto& connection : connections)
        if (connection->connectionIndex == index)
            return connection.get();
    return nullptr;
}

int ConnectionStore::getNumberOfConnections()
{
    return static_cast<int>(connections.size());
}
