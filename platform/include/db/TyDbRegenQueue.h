#pragma once
// Objects queued to be drawn again: the host redraws them once the command that queued them
// ends. The stand-in draws nothing on its own, so it keeps the queue of each database for
// whoever looks (the tests, the host program) to read and clear.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TyDbDatabase;

// Queues each id in its own database's queue, after those queued before; an id queued already
// keeps its place, and null ids and ids of erased objects are passed over, as there is nothing
// to draw for them. eInvalidInput for a negative count, or no ids with a count above 0; nothing
// is queued then.
TYHOST_EXPORT Tyrn::ErrorStatus tydbQueueForRegen(const TyDbObjectId* pIds, int count);
TYHOST_EXPORT Tyrn::ErrorStatus tydbQueueForRegen(TyDbObjectId id);

// What the database's queue holds, in the order queued; empty for no database.
TYHOST_EXPORT TyDbObjectIdArray tydbRegenQueue(const TyDbDatabase* pDatabase);
// Empties the database's queue, as the host does once it has drawn what it held.
TYHOST_EXPORT void tydbClearRegenQueue(TyDbDatabase* pDatabase);
