#pragma once
// The plain baselines of a regeneration: what the host costs for the entities of a decoded
// result without anything the view adds (layers, extended data, logical tree, extents, draw
// order). Creation makes one new entity per segment and appends it to the block; update opens
// each entity made before for write and sets its geometry.
#include "BenchPlainDecoder.h"
#include "db/TyDbObjectId.h"

#include <vector>

class TyDbBlockTableRecord;

namespace bench {

// One new line, arc or circle per segment of `result`, appended to the open block and closed;
// `ids` receives them in order. False when one could not be appended.
bool plainCreate(const PlainResult& result, TyDbBlockTableRecord* pBlock, std::vector<TyDbObjectId>& ids);
// Gives the entities of `ids`, made by plainCreate from a result of the same shape, the
// geometry of `result`'s segments. False when one could not be opened.
bool plainUpdate(const PlainResult& result, const std::vector<TyDbObjectId>& ids);

}
