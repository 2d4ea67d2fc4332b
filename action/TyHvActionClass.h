#pragma once
// What the view action's persistent classes share: the status of a refused un-erase, and the id
// that an item of their text form names.
#include "db/TyDbObjectId.h"
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"

// Un-erasing a parameter outside undo.
inline constexpr Tyrn::ErrorStatus kTyHvUneraseRefused = Tyrn::ErrorStatus(105);

// The id an item of an id group names.
TyDbObjectId tyhvActionItemId(const resbuf& item);
