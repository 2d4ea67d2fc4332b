#pragma once
// What the view action's persistent classes share: the status of a refused un-erase, and the
// reading of their text form, whose groups come in one fixed order.
#include "db/TyDbObjectId.h"
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"

class TyDbDxfFiler;

// Un-erasing a parameter outside undo.
inline constexpr Tyrn::ErrorStatus kTyHvUneraseRefused = Tyrn::ErrorStatus(105);

// Reads the next group, which must carry `groupCode`. A failed read answers its status; a group
// of another code is pushed back and answers eBadDxfSequence.
Tyrn::ErrorStatus tyhvActionReadGroup(TyDbDxfFiler* pFiler, int groupCode, resbuf& item);
// The id an item of an id group names.
TyDbObjectId tyhvActionItemId(const resbuf& item);
