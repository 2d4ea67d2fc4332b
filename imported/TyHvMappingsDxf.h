#pragma once
// Reading of the text form of the mappings records, whose groups come in one fixed order: each
// reader takes the next group, which must carry its group code. A failed read answers its
// status; a group of another code is pushed back, so that the caller's caller still sees it,
// and answers eBadDxfSequence. The value is stored only when the group was the one due.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>

class TyDbDxfFiler;

// Group 90.
Tyrn::ErrorStatus tyhvReadMappingsInt32(TyDbDxfFiler* pFiler, int32_t& value);
// Group 330, a soft pointer bound in the filer's database.
Tyrn::ErrorStatus tyhvReadMappingsId(TyDbDxfFiler* pFiler, TyDbObjectId& id);
