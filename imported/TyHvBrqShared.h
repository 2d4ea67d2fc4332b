#pragma once
// What the parts of a stored drawing document share: the lookup of dictionary entries and the
// depth limit of its storage tree.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TyDbDictionary;

// The id under `key` of a dictionary open for read. An erased object stays under its key until
// the key is taken again, so an erased entry answers eKeyNotFound as a missing one does.
Tyrn::ErrorStatus tyhvLiveEntry(const TyDbDictionary* pDictionary, const char16_t* key, TyDbObjectId& id);

// Storages nest at most this deep; a deeper tree is damage (or, in a drawing, a dictionary that
// contains itself), refused before the walk runs out of stack.
inline constexpr int kTyHvBrqMaxStorageDepth = 128;
