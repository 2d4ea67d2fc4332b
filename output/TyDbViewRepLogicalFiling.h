#pragma once
// What every level of the logical tree's filing shares: the choice of the record layout from the
// view record's version and the filer's kind, and (from the module's record-reading toolkit) the
// checks of counts read from a drawing and the readers of single groups of the text form.
#include "db/TyDb.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "output/TyDbEdgeRep.h"
#include "viewutil/TyHvRecordReading.h"

#include <cstdint>

class TyDbDwgFiler;
class TyDbDxfFiler;

// The view record version that the tree writes, and the older one whose records only drawing
// files still hold.
inline constexpr int32_t kTyHvLogicalCurrentVersion = 1;
inline constexpr int32_t kTyHvLogicalOlderVersion = 0;

enum class TyHvLogicalLayout {
    kCurrent,
    kOlder,
    kTooNew,
};

// Version 0 read from a drawing file is the older layout; undo records and copies of such a view
// were made by this code and hold the current one.
TyHvLogicalLayout tyhvLogicalLayout(int32_t version, TyDb::FilerType filerType);

// The segments of an edge, in both layouts: a count (Int32, group 90), then per segment its
// entity (soft pointer, group 330) and visible flag (Bool, group 290). They are appended to
// `segments` as they are read; the count is checked first.
Tyrn::ErrorStatus tyhvDwgInEdgeSegments(TyDbDwgFiler* pFiler, TyDbEdgeSegmentArray& segments);
Tyrn::ErrorStatus tyhvDxfInEdgeSegments(TyDbDxfFiler* pFiler, TyDbEdgeSegmentArray& segments);
