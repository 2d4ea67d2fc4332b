/*
 * Collects the ids of objects to regenerate in a queue kept by the database each id belongs to, so
 * one call may feed several databases. Reading the queue yields a copy, and clearing empties it.
 */
#include "db/TyDbRegenQueue.h"

#include "TyDbDatabaseImp.h"

#include "db/TyDbDatabase.h"

Tyrn::ErrorStatus tydbQueueForRegen(const TyDbObjectId* pIds, int count)
{
    if (count < 0 || (!pIds && count > 0))
        return Tyrn::eInvalidInput;
    for (int i = 0; i < count; ++i) {
        const TyDbObjectId id = pIds[i];
        // Such ids have no queue to join and are passed over without failing the call.
        if (id.isNull() || id.isErased() || !id.database())
            continue;
        TyDbObjectIdArray& queue = id.database()->imp()->mRegenQueue;
        if (!queue.contains(id))
            queue.append(id);
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbQueueForRegen(TyDbObjectId id)
{
    return tydbQueueForRegen(&id, 1);
}

TyDbObjectIdArray tydbRegenQueue(const TyDbDatabase* pDatabase)
{
    return pDatabase ? pDatabase->imp()->mRegenQueue : TyDbObjectIdArray();
}

void tydbClearRegenQueue(TyDbDatabase* pDatabase)
{
    if (pDatabase)
        pDatabase->imp()->mRegenQueue.removeAll();
}
