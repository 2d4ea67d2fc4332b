/*
 * A line entity is two points held in an Imp that the line owns, filed in DWG and DXF after the
 * curve part and a class version. Reads go into locals and are stored once the last of them has
 * succeeded, so a failed read keeps the old line. The start point is written and read before the
 * end point in both formats.
 */
#include "db/TyDbLine.h"

#include "TyDbCurveFiling.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeMatrix3d.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbLine, TyDbCurve, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"LINE", u"TyDb");

namespace {

// Group code of the end point; the start point uses kDxfXCoord.
constexpr int kEndGroup = 11;

}

struct TyDbLine::Imp {
    TyGePoint3d mStart;
    TyGePoint3d mEnd;
};

TyDbLine::TyDbLine() : mpImp(new Imp) {}

TyDbLine::TyDbLine(const TyGePoint3d& start, const TyGePoint3d& end) : mpImp(new Imp{start, end}) {}

TyDbLine::~TyDbLine()
{
    delete mpImp;
}

TyGePoint3d TyDbLine::startPoint() const
{
    assertReadEnabled();
    return mpImp->mStart;
}

Tyrn::ErrorStatus TyDbLine::setStartPoint(const TyGePoint3d& point)
{
    assertWriteEnabled();
    mpImp->mStart = point;
    return Tyrn::eOk;
}

TyGePoint3d TyDbLine::endPoint() const
{
    assertReadEnabled();
    return mpImp->mEnd;
}

Tyrn::ErrorStatus TyDbLine::setEndPoint(const TyGePoint3d& point)
{
    assertWriteEnabled();
    mpImp->mEnd = point;
    return Tyrn::eOk;
}

// Allocates a new segment from the current end points, so later changes to the line do not reach
// it. The tolerance is ignored because a segment represents the line exactly.
Tyrn::ErrorStatus TyDbLine::getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol&) const
{
    assertReadEnabled();
    pCurve = new TyGeLineSeg3d(mpImp->mStart, mpImp->mEnd);
    return Tyrn::eOk;
}

// Moving the two end points is enough, since a straight line has no other geometry of its own
// here.
Tyrn::ErrorStatus TyDbLine::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    mpImp->mStart.transformBy(transform);
    mpImp->mEnd.transformBy(transform);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbLine::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The version precedes the points, and dwgInFields checks it before it reads them.
    tydbDwgOutClassVersion(pFiler);
    pFiler->writePoint3d(mpImp->mStart);
    pFiler->writePoint3d(mpImp->mEnd);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbLine::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    TyGePoint3d start;
    TyGePoint3d end;
    pFiler->readPoint3d(&start);
    pFiler->readPoint3d(&end);
    // One test covers both point reads; nothing has been stored up to here.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    storeHostPart(hostPart);
    mpImp->mStart = start;
    mpImp->mEnd = end;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbLine::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // Writes the version under the class name that dxfInFields passes to its own version check.
    tydbDxfOutClassVersion(pFiler, u"TyDbLine");
    pFiler->writePoint3d(TyDb::kDxfXCoord, mpImp->mStart);
    pFiler->writePoint3d(kEndGroup, mpImp->mEnd);
    return pFiler->filerStatus();
}

// Each helper's error ends the read at once, with the line still unchanged.
Tyrn::ErrorStatus TyDbLine::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, u"TyDbLine"); es != Tyrn::eOk)
        return es;
    TyGePoint3d start;
    TyGePoint3d end;
    if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, TyDb::kDxfXCoord, start); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kEndGroup, end); es != Tyrn::eOk)
        return es;
    // The curve part and the points are stored together, after the last step that can fail.
    storeHostPart(hostPart);
    mpImp->mStart = start;
    mpImp->mEnd = end;
    return Tyrn::eOk;
}

// Copies the curve part first and stops if that fails, before the points change. The points are
// then copied by value, so each line keeps an Imp of its own.
Tyrn::ErrorStatus TyDbLine::copyFrom(const TyRxObject* pOther)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::copyFrom(pOther); es != Tyrn::eOk)
        return es;
    *mpImp = *TyDbLine::cast(pOther)->mpImp;
    return Tyrn::eOk;
}
