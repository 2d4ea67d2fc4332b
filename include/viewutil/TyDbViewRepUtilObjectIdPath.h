#pragma once
// TyDbViewRepUtil's resolution of the chain of persistent handles that names a body of model
// space (the block references it is nested in, outermost first, then the 3D solid, surface or
// region itself) into the object ids of that chain.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>
#include <vector>

class TyDbDatabase;

namespace TyDbViewRepUtil {

// Empties `ids` and fills it with one id per handle resolved, following block references of
// external references into their databases; on any error `ids` is left empty. eInvalidInput
// without a database; 0 and no ids for an empty chain; eUnknownHandle for a handle nobody knows.
// Not built yet: the walk through block references, external-reference databases and the
// host's entity-name lookup, and the 3D body classes that end a chain; until then every handle
// is unknown.
Tyrn::ErrorStatus getObjectIdPathFromHandles(TyDbDatabase* pDb, std::vector<uint64_t> handles, TyDbObjectIdArray& ids);

}
