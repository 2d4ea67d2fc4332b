/*
 * Keeps a circle as a centre, a normal and a radius in a frame, and leaves most of the geometry
 * and the filing of those values to that frame. The class adds the read and write checks of its
 * accessors, the order of base part, class version and frame in a record, and the rule that a
 * frame read from a file is checked before it replaces the current one.
 */
#include "db/TyDbCircle.h"

#include "TyDbCircleFrame.h"
#include "TyDbCurveFiling.h"
#include "TyDbCurveFrame.h"
#include "ge/TyGeCircArc3d.h"
#include "rx/TyRxClass.h"

#include <numbers>

TYRX_DXF_DEFINE_MEMBERS(TyDbCircle, TyDbCurve, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"CIRCLE", u"TyDb");

// Adds nothing to the frame, so a frame read into a local can be wrapped and assigned whole.
struct TyDbCircle::Imp : TyDbCircleFrame {};

TyDbCircle::TyDbCircle() : mpImp(new Imp) {}

TyDbCircle::TyDbCircle(const TyGePoint3d& center, const TyGeVector3d& normal, double radius)
    : mpImp(new Imp{TyDbCircleFrame::made(center, normal, radius)})
{
}

TyDbCircle::~TyDbCircle()
{
    delete mpImp;
}

TyGePoint3d TyDbCircle::center() const
{
    assertReadEnabled();
    return mpImp->mCenter;
}

Tyrn::ErrorStatus TyDbCircle::setCenter(const TyGePoint3d& center)
{
    assertWriteEnabled();
    mpImp->mCenter = center;
    return Tyrn::eOk;
}

TyGeVector3d TyDbCircle::normal() const
{
    assertReadEnabled();
    return mpImp->mNormal;
}

Tyrn::ErrorStatus TyDbCircle::setNormal(const TyGeVector3d& normal)
{
    return mpImp->setNormal(*this, normal);
}

double TyDbCircle::radius() const
{
    assertReadEnabled();
    return mpImp->mRadius;
}

Tyrn::ErrorStatus TyDbCircle::setRadius(double radius)
{
    return mpImp->setRadius(*this, radius);
}

bool TyDbCircle::isClosed() const
{
    return true;
}

// A full turn from 0 to 2 pi, starting on the x axis that tydbFrameXAxis derives from the normal.
// The tolerance is not used, and the curve is a new object handed to the caller.
Tyrn::ErrorStatus TyDbCircle::getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol&) const
{
    assertReadEnabled();
    const Imp& circle = *mpImp;
    pCurve = new TyGeCircArc3d(circle.mCenter, circle.mNormal, tydbFrameXAxis(circle.mNormal), circle.mRadius, 0.0,
                               2.0 * std::numbers::pi);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCircle::subTransformBy(const TyGeMatrix3d& transform)
{
    double factor = 0.0;
    // Tested before the write is asserted, so a refused transform changes nothing. Scaling by 2
    // along x and 1 along y would turn a circle in the xy plane into an ellipse, which this class
    // cannot hold.
    if (!tydbIsSimilarity(transform, factor))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->transformBy(transform, factor);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCircle::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDwgOutClassVersion(pFiler);
    mpImp->dwgOut(pFiler);
    return pFiler->filerStatus();
}

// Base part, class version and frame are read in the order dwgOutFields writes them, all into
// locals. The circle keeps its old values if any of them fails or the frame is not valid.
Tyrn::ErrorStatus TyDbCircle::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    TyDbCircleFrame frame;
    frame.dwgIn(pFiler);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!frame.isValid())
        return Tyrn::eInvalidInput;
    // Only after the validity check, and before storing, so that the normal kept is the unitized
    // one.
    frame.unitizeNormal();
    storeHostPart(hostPart);
    *mpImp = Imp{frame};
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCircle::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, u"TyDbCircle");
    mpImp->dxfOut(pFiler);
    return pFiler->filerStatus();
}

// Follows the binary reader step by step, so both forms accept the same frames.
Tyrn::ErrorStatus TyDbCircle::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, u"TyDbCircle"); es != Tyrn::eOk)
        return es;
    TyDbCircleFrame frame;
    if (const Tyrn::ErrorStatus es = frame.dxfIn(pFiler); es != Tyrn::eOk)
        return es;
    if (!frame.isValid())
        return Tyrn::eInvalidInput;
    frame.unitizeNormal();
    storeHostPart(hostPart);
    *mpImp = Imp{frame};
    return Tyrn::eOk;
}

// The base part is copied first, and an error there leaves the frame as it was. The frame is
// copied by value, so the two circles share no Imp.
Tyrn::ErrorStatus TyDbCircle::copyFrom(const TyRxObject* pOther)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::copyFrom(pOther); es != Tyrn::eOk)
        return es;
    *mpImp = *TyDbCircle::cast(pOther)->mpImp;
    return Tyrn::eOk;
}
