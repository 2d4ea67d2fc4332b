#pragma once
// The filing steps the association classes share: the 16-bit class version that opens each
// class's data, id lists checked against what the filer holds, and id lists in text (the single
// groups are read by the host's shared group readers).
#include "db/TyDbDwgFiler.h"
#include "db/TyDbGroupReaders.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

#include <cstdint>

// The version the association classes write; a reader refuses a newer one.
constexpr int16_t kTyAssocClassVersion = 1;

// The kinds of id a list is filed as.
enum class TyAssocIdKind { kSoftPointer, kHardOwnership };

Tyrn::ErrorStatus tyassocDwgInVersion(TyDbDwgFiler* pFiler);
Tyrn::ErrorStatus tyassocDwgOutVersion(TyDbDwgFiler* pFiler);
Tyrn::ErrorStatus tyassocDwgInId(TyDbDwgFiler* pFiler, TyAssocIdKind kind, TyDbObjectId& id);
Tyrn::ErrorStatus tyassocDwgOutId(TyDbDwgFiler* pFiler, TyAssocIdKind kind, TyDbObjectId id);
// A count, then the ids; a count the remaining bytes cannot hold is eInvalidInput.
Tyrn::ErrorStatus tyassocDwgInIds(TyDbDwgFiler* pFiler, TyAssocIdKind kind, TyDbObjectIdArray& ids);
Tyrn::ErrorStatus tyassocDwgOutIds(TyDbDwgFiler* pFiler, TyAssocIdKind kind, const TyDbObjectIdArray& ids);

// Group 70 with the version, after the subclass marker.
Tyrn::ErrorStatus tyassocDxfInVersion(TyDbDxfFiler* pFiler, const char16_t* subclassName);
Tyrn::ErrorStatus tyassocDxfOutVersion(TyDbDxfFiler* pFiler, const char16_t* subclassName);
// Group 90 with the count, then one group per id.
Tyrn::ErrorStatus tyassocDxfInIds(TyDbDxfFiler* pFiler, int groupCode, TyDbObjectIdArray& ids);
Tyrn::ErrorStatus tyassocDxfOutIds(TyDbDxfFiler* pFiler, int groupCode, const TyDbObjectIdArray& ids);
