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
#include "db/TyDbGroupReaders.h"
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
Tyrn::ErrorStatus tydbDxfInHandle(TyDbDxfFiler* pFiler, int groupCode, TyDbHandle& handle);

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
