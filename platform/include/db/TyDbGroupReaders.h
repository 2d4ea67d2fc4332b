#pragma once
// Readers of one filed item that the host's classes share with the libraries above db: a text
// group read as the type its group code names (a failing filer's own status, eBadDxfSequence for
// an item of another group), and counts checked before anything is sized to them.
#include "TyHostExport.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

#include <cstddef>
#include <cstdint>

TYHOST_EXPORT Tyrn::ErrorStatus tydbDxfInDouble(TyDbDxfFiler* pFiler, int groupCode, double& value);
TYHOST_EXPORT Tyrn::ErrorStatus tydbDxfInInt16(TyDbDxfFiler* pFiler, int groupCode, int16_t& value);
TYHOST_EXPORT Tyrn::ErrorStatus tydbDxfInInt32(TyDbDxfFiler* pFiler, int groupCode, int32_t& value);
TYHOST_EXPORT Tyrn::ErrorStatus tydbDxfInInt64(TyDbDxfFiler* pFiler, int groupCode, int64_t& value);
TYHOST_EXPORT Tyrn::ErrorStatus tydbDxfInBool(TyDbDxfFiler* pFiler, int groupCode, bool& value);
TYHOST_EXPORT Tyrn::ErrorStatus tydbDxfInId(TyDbDxfFiler* pFiler, int groupCode, TyDbObjectId& id);
// A text group, copied before the filer's next read.
TYHOST_EXPORT Tyrn::ErrorStatus tydbDxfInString(TyDbDxfFiler* pFiler, int groupCode, TyString& text);
// A 32-bit count read in binary and checked against what the filer holds, each counted item
// taking at least `minBytesPerItem` bytes: eInvalidInput for a negative count or one the
// remaining bytes cannot hold.
TYHOST_EXPORT Tyrn::ErrorStatus tydbDwgInCount(TyDbDwgFiler* pFiler, size_t minBytesPerItem, int32_t& count);
// A 32-bit count read in text, with no bytes to check it against: refused (eInvalidInput) when
// negative or above `limit`.
TYHOST_EXPORT Tyrn::ErrorStatus tydbDxfInCount(TyDbDxfFiler* pFiler, int groupCode, int32_t limit, int32_t& count);
