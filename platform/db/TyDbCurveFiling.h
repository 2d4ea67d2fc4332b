#pragma once
// The filing steps the curve entities, the polyline vertices, the symbol-table records and the
// draw-order table share: the 16-bit class version that opens each class's binary data and
// follows its subclass marker in text, group readers that answer a failing filer's own status
// and eBadDxfSequence for an item of another group, and the whole data of a class that holds
// one position.
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyString.h"

#include <cstdint>

// The version these classes write; a reader refuses a newer one with eMakeMeProxy.
constexpr int16_t kTyDbCurveClassVersion = 1;
// The group of the class version in text.
constexpr int kTyDbCurveVersionGroup = 70;

Tyrn::ErrorStatus tydbDwgInClassVersion(TyDbDwgFiler* pFiler);
Tyrn::ErrorStatus tydbDwgOutClassVersion(TyDbDwgFiler* pFiler);
// The subclass marker: a failing filer's status, eMissingDxfField for another item.
Tyrn::ErrorStatus tydbDxfInSubclass(TyDbDxfFiler* pFiler, const char16_t* subclassName);
// The subclass marker, then the version.
Tyrn::ErrorStatus tydbDxfInClassVersion(TyDbDxfFiler* pFiler, const char16_t* subclassName);
Tyrn::ErrorStatus tydbDxfOutClassVersion(TyDbDxfFiler* pFiler, const char16_t* subclassName);

Tyrn::ErrorStatus tydbDxfInPoint(TyDbDxfFiler* pFiler, int groupCode, TyGePoint3d& point);
Tyrn::ErrorStatus tydbDxfInVector(TyDbDxfFiler* pFiler, int groupCode, TyGeVector3d& vector);
Tyrn::ErrorStatus tydbDxfInDouble(TyDbDxfFiler* pFiler, int groupCode, double& value);
Tyrn::ErrorStatus tydbDxfInInt16(TyDbDxfFiler* pFiler, int groupCode, int16_t& value);
Tyrn::ErrorStatus tydbDxfInInt32(TyDbDxfFiler* pFiler, int groupCode, int32_t& value);
Tyrn::ErrorStatus tydbDxfInInt64(TyDbDxfFiler* pFiler, int groupCode, int64_t& value);
Tyrn::ErrorStatus tydbDxfInBool(TyDbDxfFiler* pFiler, int groupCode, bool& value);
Tyrn::ErrorStatus tydbDxfInHandle(TyDbDxfFiler* pFiler, int groupCode, TyDbHandle& handle);
Tyrn::ErrorStatus tydbDxfInId(TyDbDxfFiler* pFiler, int groupCode, TyDbObjectId& id);
// A text group, copied before the filer's next read.
Tyrn::ErrorStatus tydbDxfInString(TyDbDxfFiler* pFiler, int groupCode, TyString& text);
// A 32-bit count read in binary and checked against what the filer holds, each counted item
// taking at least `minBytesPerItem` bytes: eInvalidInput for a negative count or one the
// remaining bytes cannot hold.
Tyrn::ErrorStatus tydbDwgInCount(TyDbDwgFiler* pFiler, size_t minBytesPerItem, int32_t& count);
// A 32-bit count read in text, with no bytes to check it against: refused (eInvalidInput) when
// negative or above `limit`.
Tyrn::ErrorStatus tydbDxfInCount(TyDbDxfFiler* pFiler, int groupCode, int32_t limit, int32_t& count);

// A class whose data is one position: the class version, then the point (group 10 in text).
// The readers leave `position` as it was unless the whole data was read.
Tyrn::ErrorStatus tydbDwgOutPosition(TyDbDwgFiler* pFiler, const TyGePoint3d& position);
Tyrn::ErrorStatus tydbDwgInPosition(TyDbDwgFiler* pFiler, TyGePoint3d& position);
Tyrn::ErrorStatus tydbDxfOutPosition(TyDbDxfFiler* pFiler, const char16_t* subclassName, const TyGePoint3d& position);
Tyrn::ErrorStatus tydbDxfInPosition(TyDbDxfFiler* pFiler, const char16_t* subclassName, TyGePoint3d& position);

// The start and end angles that close the data of an arc and of an ellipse, each in its own
// group in text. The binary reads leave their status in the filer.
void tydbDwgOutAngles(TyDbDwgFiler* pFiler, double startAngle, double endAngle);
void tydbDwgInAngles(TyDbDwgFiler* pFiler, double& startAngle, double& endAngle);
void tydbDxfOutAngles(TyDbDxfFiler* pFiler, int startGroup, int endGroup, double startAngle, double endAngle);
Tyrn::ErrorStatus tydbDxfInAngles(TyDbDxfFiler* pFiler, int startGroup, int endGroup, double& startAngle,
                                  double& endAngle);
