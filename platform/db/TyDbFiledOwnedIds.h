#pragma once
// Which of the objects an owner lists it files: a drawing file holds no erased object, so an
// owner writing into one leaves the erased out of its list (count included); every other filer
// (undo, copy, clone, id translation) keeps them all.
#include "db/TyDb.h"
#include "db/TyDbObjectId.h"

#include <algorithm>
#include <cstdint>

inline bool tydbFilesOwnedId(TyDb::FilerType filerType, const TyDbObjectId& id)
{
    return filerType != TyDb::kFileFiler || !id.isErased();
}

// How many of the owner's entries the filer writes; `idOf` gives an entry's id.
template <class Entries, class IdOf>
uint32_t tydbFiledOwnedCount(TyDb::FilerType filerType, const Entries& entries, IdOf idOf)
{
    return uint32_t(std::count_if(entries.begin(), entries.end(),
                                  [&](const auto& entry) { return tydbFilesOwnedId(filerType, idOf(entry)); }));
}

// How many of the owner's ids the filer writes.
template <class Ids>
uint32_t tydbFiledOwnedCount(TyDb::FilerType filerType, const Ids& ids)
{
    return tydbFiledOwnedCount(filerType, ids, [](const TyDbObjectId& id) { return id; });
}
