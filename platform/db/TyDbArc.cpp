#include "db/TyDbArc.h"

#include "TyDbCurveFiling.h"
#include "TyDbCurveFrame.h"
#include "ge/TyGeCircArc3d.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <numbers>

TYRX_DXF_DEFINE_MEMBERS(TyDbArc, TyDbCurve, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"ARC", u"TyDb");

namespace {

constexpr int kRadiusGroup = 40;
constexpr int kStartAngleGroup = 50;
constexpr int kEndAngleGroup = 51;
constexpr int kNormalGroup = 210;

bool isValidArc(const TyGeVector3d& normal, double radius, double startAngle, double endAngle)
{
    return std::isfinite(normal.length()) && !normal.isZeroLength() && radius > 0.0 && std::isfinite(radius)
        && std::isfinite(startAngle) && std::isfinite(endAngle);
}

TyGePoint3d pointAtAngle(const TyGePoint3d& center, const TyGeVector3d& normal, double radius, double angle)
{
    const TyGeVector3d xAxis = tydbFrameXAxis(normal);
    const TyGeVector3d yAxis = normal.crossProduct(xAxis);
    return center + (xAxis * std::cos(angle) + yAxis * std::sin(angle)) * radius;
}

}

struct TyDbArc::Imp {
    TyGePoint3d mCenter;
    TyGeVector3d mNormal = TyGeVector3d::kZAxis;
    double mRadius = 1.0;
    double mStartAngle = 0.0;
    double mEndAngle = std::numbers::pi;
};

TyDbArc::TyDbArc() : mpImp(new Imp) {}

TyDbArc::TyDbArc(const TyGePoint3d& center, const TyGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : mpImp(new Imp{center, normal.isZeroLength() ? TyGeVector3d::kZAxis : normal.normal(), radius > 0.0 ? radius : 1.0,
                    startAngle, endAngle})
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
    if (normal.isZeroLength())
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mNormal = normal.normal();
    return Tyrn::eOk;
}

double TyDbArc::radius() const
{
    assertReadEnabled();
    return mpImp->mRadius;
}

Tyrn::ErrorStatus TyDbArc::setRadius(double radius)
{
    if (!(radius > 0.0))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mRadius = radius;
    return Tyrn::eOk;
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
    pCurve = new TyGeCircArc3d(arc.mCenter, arc.mNormal, tydbFrameXAxis(arc.mNormal), arc.mRadius, arc.mStartAngle,
                               tydbSweptEndAngle(arc.mStartAngle, arc.mEndAngle));
    return Tyrn::eOk;
}

// The start point is carried by the matrix and measured again in the frame of the new normal;
// the sweep is kept, since the new normal is taken so that the arc still turns counterclockwise.
Tyrn::ErrorStatus TyDbArc::subTransformBy(const TyGeMatrix3d& transform)
{
    double factor = 0.0;
    if (!tydbIsSimilarity(transform, factor))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    const double sweep = tydbSweptEndAngle(mpImp->mStartAngle, mpImp->mEndAngle) - mpImp->mStartAngle;
    TyGePoint3d start = pointAtAngle(mpImp->mCenter, mpImp->mNormal, mpImp->mRadius, mpImp->mStartAngle);
    const TyGeVector3d xAxis = tydbFrameXAxis(mpImp->mNormal);
    mpImp->mNormal = tydbMappedNormal(transform, xAxis, mpImp->mNormal.crossProduct(xAxis));
    mpImp->mCenter.transformBy(transform);
    mpImp->mRadius *= factor;
    mpImp->mStartAngle = tydbFrameAngle(mpImp->mCenter, mpImp->mNormal, start.transformBy(transform));
    mpImp->mEndAngle = mpImp->mStartAngle + sweep;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbArc::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDwgOutClassVersion(pFiler);
    pFiler->writePoint3d(mpImp->mCenter);
    pFiler->writeVector3d(mpImp->mNormal);
    pFiler->writeDouble(mpImp->mRadius);
    pFiler->writeDouble(mpImp->mStartAngle);
    pFiler->writeDouble(mpImp->mEndAngle);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbArc::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    TyGePoint3d center;
    TyGeVector3d normal;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    pFiler->readPoint3d(&center);
    pFiler->readVector3d(&normal);
    pFiler->readDouble(&radius);
    pFiler->readDouble(&startAngle);
    pFiler->readDouble(&endAngle);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!isValidArc(normal, radius, startAngle, endAngle))
        return Tyrn::eInvalidInput;
    mpImp->mCenter = center;
    mpImp->mNormal = normal.isUnitLength() ? normal : normal.normal();
    mpImp->mRadius = radius;
    mpImp->mStartAngle = startAngle;
    mpImp->mEndAngle = endAngle;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbArc::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, u"TyDbArc");
    pFiler->writePoint3d(TyDb::kDxfXCoord, mpImp->mCenter);
    pFiler->writeDouble(kRadiusGroup, mpImp->mRadius);
    pFiler->writeVector3d(kNormalGroup, mpImp->mNormal);
    pFiler->writeDouble(kStartAngleGroup, mpImp->mStartAngle);
    pFiler->writeDouble(kEndAngleGroup, mpImp->mEndAngle);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbArc::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, u"TyDbArc"); es != Tyrn::eOk)
        return es;
    TyGePoint3d center;
    TyGeVector3d normal;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, TyDb::kDxfXCoord, center); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kRadiusGroup, radius); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInVector(pFiler, kNormalGroup, normal); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kStartAngleGroup, startAngle); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kEndAngleGroup, endAngle); es != Tyrn::eOk)
        return es;
    if (!isValidArc(normal, radius, startAngle, endAngle))
        return Tyrn::eInvalidInput;
    mpImp->mCenter = center;
    mpImp->mNormal = normal.isUnitLength() ? normal : normal.normal();
    mpImp->mRadius = radius;
    mpImp->mStartAngle = startAngle;
    mpImp->mEndAngle = endAngle;
    return Tyrn::eOk;
}
