#pragma once
// Internal to the module: shared between its folders, not exported.
// Reading of the text form of records whose groups come in one fixed order.
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"

class TyDbDxfFiler;

// Reads the next group, which must carry `groupCode`. A failed read answers its status; a group
// of another code is pushed back, so that the caller's caller can still see it, and answers
// eBadDxfSequence.
Tyrn::ErrorStatus tyhvReadDxfGroup(TyDbDxfFiler* pFiler, int groupCode, resbuf& item);
