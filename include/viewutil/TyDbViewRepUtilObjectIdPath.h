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

// Empties `ids` and fills it with one id per handle resolved, outermost first. After a block
// reference the walk goes on in the database of its block when that block comes from an
// external reference; a 3D solid, surface or region ends the chain, even with handles left.
// A handle the database does not know is asked of the host's entity-name service. On any error
// `ids` is left empty: eInvalidInput without a database, eUnknownHandle for a handle nobody
// knows, eWasErased for an erased object, eWrongObjectType for an element that is neither a
// block reference nor a body, eNoXrefDatabase for an external reference whose drawing is not
// loaded, and the open status of a last block reference (or its block) that does not open.
// An empty chain answers 0 with no ids.
Tyrn::ErrorStatus getObjectIdPathFromHandles(TyDbDatabase* pDb, std::vector<uint64_t> handles, TyDbObjectIdArray& ids);

}
