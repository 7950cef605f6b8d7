/*
 * Replaces the manager's store with an empty one; connections held by an earlier
 * VemloConnectionStore go with it.
 */
#include "Common/Engine/Vemlo_ConnectionManager.h"

#include "Common/Engine/Vemlo_ConnectionStore.h"

ConnectionStore* VemloConnectionManager::createConnectionStore()
{
    delete connectionStore;
    connectionStore = new VemloConnectionStore(this);
    return connectionStore;
}
