/*
 * Appends connections to a fixed array and finds them by position or by destination pin. Slots
 * below count are filled without gaps, since nothing here removes a single connection; the
 * searches rely on this and stop at count.
 */
#include "Common/Engine/Vemlo_ConnectionStore.h"

#include "Utils/Qorl_Status.h"

VemloConnectionStore::~VemloConnectionStore()
{
    // Slots past count are null, and deleting null does nothing.
    for (Connection*& connection : slots)
    {
        delete connection;
        connection = nullptr;
    }
}

long VemloConnectionStore::insertNewConnection(Connection* connection)
{
    if (connection == nullptr)
        return QorlStatus::nullArgument;
    if (count >= capacity)
    {
        delete connection;
        return QorlStatus::indexOutOfRange;
    }
    // Numbered before count moves on, so the first connection gets 0.
    connection->connectionIndex = static_cast<long>(count);
    slots[count] = connection;
    ++count;
    return connection->connectionIndex;
}

Connection* VemloConnectionStore::getConnection(PinIdentifier* pin)
{
    if (pin == nullptr)
        return nullptr;
    for (std::int64_t i = 0; i < count; ++i)
        if (slots[i]->destination.uniqueModuleId == pin->uniqueModuleId && slots[i]->destination.pinIndex == pin->pinIndex)
            return slots[i];
    return nullptr;
}

Connection* VemloConnectionStore::getConnection(int index)
{
    return index >= 0 && index < count ? slots[index] : nullptr;
}
