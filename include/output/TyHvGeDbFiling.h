#pragma once
// Internal to the module: shared between its folders, not exported.
// The forms in which the logical tree files host geometry inside a drawing view's record:
// placement matrices, the axis of a thread and full edge curves, in binary and in text filing.
// The host offers no filing of geometry through its database filers, so these are the module's
// own, used alike by every writer and reader: a matrix is its sixteen entries row by row
// (binary Double, text group 40); a point is group 10 and a vector group 11 in text (binary
// filing has its own point and vector values); a curve is the geometry library's serialised
// form (TyGeFileIO), each of its values one filer value, in text filing groups 290 (bool), 280
// (8-bit), 70 (16-bit), 90 (32-bit), 40 (double), 10 (point) and 11 (vector).
#include "db/TyrnErrorStatus.h"

class TyDbDwgFiler;
class TyDbDxfFiler;
class TyGeCurve3d;
class TyGeMatrix3d;
class TyGePoint3d;
class TyGeVector3d;

namespace TyHvGeDbFiling {

// The writers answer the filer's status, or the geometry library's refusal of a curve it has no
// form for; the readers answer the first failure and change their target only on success. A
// read curve is new and belongs to the caller.
Tyrn::ErrorStatus dwgOutMatrix(TyDbDwgFiler* pFiler, const TyGeMatrix3d& matrix);
Tyrn::ErrorStatus dwgInMatrix(TyDbDwgFiler* pFiler, TyGeMatrix3d& matrix);
Tyrn::ErrorStatus dwgOutCurve(TyDbDwgFiler* pFiler, const TyGeCurve3d& curve);
Tyrn::ErrorStatus dwgInCurve(TyDbDwgFiler* pFiler, TyGeCurve3d*& pNewCurve);

// The text readers meet a group of another code than the one due with eBadDxfSequence and
// push it back.
Tyrn::ErrorStatus dxfOutMatrix(TyDbDxfFiler* pFiler, const TyGeMatrix3d& matrix);
Tyrn::ErrorStatus dxfInMatrix(TyDbDxfFiler* pFiler, TyGeMatrix3d& matrix);
Tyrn::ErrorStatus dxfOutPoint(TyDbDxfFiler* pFiler, const TyGePoint3d& point);
Tyrn::ErrorStatus dxfInPoint(TyDbDxfFiler* pFiler, TyGePoint3d& point);
Tyrn::ErrorStatus dxfOutVector(TyDbDxfFiler* pFiler, const TyGeVector3d& vector);
Tyrn::ErrorStatus dxfInVector(TyDbDxfFiler* pFiler, TyGeVector3d& vector);
Tyrn::ErrorStatus dxfOutCurve(TyDbDxfFiler* pFiler, const TyGeCurve3d& curve);
Tyrn::ErrorStatus dxfInCurve(TyDbDxfFiler* pFiler, TyGeCurve3d*& pNewCurve);

}
