/*
 * Keeps a circular arc as a circle frame plus a start and an end angle in radians, both measured
 * from the x axis that tydbFrameXAxis derives from the normal. Curves are built from these values
 * on request, and a transform rewrites them. Writers and readers must keep to one order: base
 * class data, class version, frame, angles. Both readers fill local values, check them and only
 * then store, so a failed read leaves the frame and angles as they were.
 */
#include "db/TyDbArc.h"

#include "TyDbCircleFrame.h"
#include "TyDbCurveFiling.h"
#include "TyDbCurveFrame.h"
#include "ge/TyGeCircArc3d.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <numbers>

TYRX_DXF_DEFINE_MEMBERS(TyDbArc, TyDbCurve, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"ARC", u"TyDb");

namespace {

constexpr int kStartAngleGroup = 50;
constexpr int kEndAngleGroup = 51;

// Refuses infinite and undefined angles but not their order: an end angle below the start passes.
bool isValidArc(const TyDbCircleFrame& frame, double startAngle, double endAngle)
{
    return frame.isValid() && std::isfinite(startAngle) && std::isfinite(endAngle);
}

// The normal must be of unit length, or the y axis would be stretched. Angle 0 gives center +
// xAxis * radius, and pi/2 gives center + yAxis * radius.
TyGePoint3d pointAtAngle(const TyGePoint3d& center, const TyGeVector3d& normal, double radius, double angle)
{
    const TyGeVector3d xAxis = tydbFrameXAxis(normal);
    const TyGeVector3d yAxis = normal.crossProduct(xAxis);
    return center + (xAxis * std::cos(angle) + yAxis * std::sin(angle)) * radius;
}

}

// A default arc is a half turn, from 0 to pi.
struct TyDbArc::Imp : TyDbCircleFrame {
    double mStartAngle = 0.0;
    double mEndAngle = std::numbers::pi;
};

TyDbArc::TyDbArc() : mpImp(new Imp) {}

TyDbArc::TyDbArc(const TyGePoint3d& center, const TyGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : mpImp(new Imp{TyDbCircleFrame::made(center, normal, radius), startAngle, endAngle})
{
}

TyDbArc::~TyDbArc()
{
    delete mpImp;
}

TyGePoint3d TyDbArc::center() const
{
    assertReadEnabled();
    return mpImp->mCenter;
}

Tyrn::ErrorStatus TyDbArc::setCenter(const TyGePoint3d& center)
{
    assertWriteEnabled();
    mpImp->mCenter = center;
    return Tyrn::eOk;
}

TyGeVector3d TyDbArc::normal() const
{
    assertReadEnabled();
    return mpImp->mNormal;
}

Tyrn::ErrorStatus TyDbArc::setNormal(const TyGeVector3d& normal)
{
    return mpImp->setNormal(*this, normal);
}

double TyDbArc::radius() const
{
    assertReadEnabled();
    return mpImp->mRadius;
}

Tyrn::ErrorStatus TyDbArc::setRadius(double radius)
{
    return mpImp->setRadius(*this, radius);
}

double TyDbArc::startAngle() const
{
    assertReadEnabled();
    return mpImp->mStartAngle;
}

Tyrn::ErrorStatus TyDbArc::setStartAngle(double angle)
{
    assertWriteEnabled();
    mpImp->mStartAngle = angle;
    return Tyrn::eOk;
}

double TyDbArc::endAngle() const
{
    assertReadEnabled();
    return mpImp->mEndAngle;
}

Tyrn::ErrorStatus TyDbArc::setEndAngle(double angle)
{
    assertWriteEnabled();
    mpImp->mEndAngle = angle;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbArc::getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol&) const
{
    assertReadEnabled();
    const Imp& arc = *mpImp;
    // The caller owns the new curve. Its reference axis must be the one pointAtAngle uses, or the
    // stored angles would be measured from another direction.
    pCurve = new TyGeCircArc3d(arc.mCenter, arc.mNormal, tydbFrameXAxis(arc.mNormal), arc.mRadius, arc.mStartAngle,
                               tydbSweptEndAngle(arc.mStartAngle, arc.mEndAngle));
    return Tyrn::eOk;
}

// The start point is carried by the matrix and measured again in the frame of the new normal;
// the sweep is kept, since the new normal is taken so that the arc still turns counterclockwise.
Tyrn::ErrorStatus TyDbArc::subTransformBy(const TyGeMatrix3d& transform)
{
    double factor = 0.0;
    // Anything but a similarity could turn the circle into an ellipse, which this class cannot
    // hold; it is refused before anything changes.
    if (!tydbIsSimilarity(transform, factor))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    // The sweep and the start point are taken from the old frame, so both must be worked out
    // before the frame is transformed.
    const double sweep = tydbSweepAngle(mpImp->mStartAngle, mpImp->mEndAngle);
    TyGePoint3d start = pointAtAngle(mpImp->mCenter, mpImp->mNormal, mpImp->mRadius, mpImp->mStartAngle);
    mpImp->transformBy(transform, factor);
    // For an arc from 0 to pi/2 about the z axis, turned by pi/2 about that axis, the start is
    // measured as pi/2 and the end becomes pi/2 + pi/2 = pi.
    mpImp->mStartAngle = tydbFrameAngle(mpImp->mCenter, mpImp->mNormal, start.transformBy(transform));
    // The end may pass a full turn: a start of 3pi/2 with a sweep of pi ends at 5pi/2.
    mpImp->mEndAngle = mpImp->mStartAngle + sweep;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbArc::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDwgOutClassVersion(pFiler);
    mpImp->dwgOut(pFiler);
    tydbDwgOutAngles(pFiler, mpImp->mStartAngle, mpImp->mEndAngle);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbArc::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    TyDbCircleFrame frame;
    double startAngle = 0.0;
    double endAngle = 0.0;
    frame.dwgIn(pFiler);
    tydbDwgInAngles(pFiler, startAngle, endAngle);
    // The reads above are not checked one by one; the filer's status answers for all of them
    // before the values are used.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!isValidArc(frame, startAngle, endAngle))
        return Tyrn::eInvalidInput;
    frame.unitizeNormal();
    storeHostPart(hostPart);
    *mpImp = Imp{frame, startAngle, endAngle};
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbArc::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, u"TyDbArc");
    mpImp->dxfOut(pFiler);
    tydbDxfOutAngles(pFiler, kStartAngleGroup, kEndAngleGroup, mpImp->mStartAngle, mpImp->mEndAngle);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbArc::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, u"TyDbArc"); es != Tyrn::eOk)
        return es;
    TyDbCircleFrame frame;
    double startAngle = 0.0;
    double endAngle = 0.0;
    if (const Tyrn::ErrorStatus es = frame.dxfIn(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInAngles(pFiler, kStartAngleGroup, kEndAngleGroup, startAngle, endAngle);
        es != Tyrn::eOk)
        return es;
    if (!isValidArc(frame, startAngle, endAngle))
        return Tyrn::eInvalidInput;
    // Done on the local frame, so that the arc receives a normal already fit for pointAtAngle.
    frame.unitizeNormal();
    storeHostPart(hostPart);
    *mpImp = Imp{frame, startAngle, endAngle};
    return Tyrn::eOk;
}

// Copies the values behind the pointer, not the pointer, since each arc deletes its own Imp. The
// source must be a TyDbArc, as the result of the cast is dereferenced directly.
Tyrn::ErrorStatus TyDbArc::copyFrom(const TyRxObject* pOther)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::copyFrom(pOther); es != Tyrn::eOk)
        return es;
    *mpImp = *TyDbArc::cast(pOther)->mpImp;
    return Tyrn::eOk;
}
