#include "db/TyDbCircle.h"

#include "TyDbCurveFiling.h"
#include "TyDbCurveFrame.h"
#include "ge/TyGeCircArc3d.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <numbers>

TYRX_DXF_DEFINE_MEMBERS(TyDbCircle, TyDbCurve, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"CIRCLE", u"TyDb");

namespace {

constexpr int kRadiusGroup = 40;
constexpr int kNormalGroup = 210;

TyGeVector3d unitNormalOr(const TyGeVector3d& normal, const TyGeVector3d& fallback)
{
    return normal.isZeroLength() ? fallback : normal.normal();
}

bool isValidCircle(const TyGeVector3d& normal, double radius)
{
    return std::isfinite(normal.length()) && !normal.isZeroLength() && radius > 0.0 && std::isfinite(radius);
}

}

struct TyDbCircle::Imp {
    TyGePoint3d mCenter;
    TyGeVector3d mNormal = TyGeVector3d::kZAxis;
    double mRadius = 1.0;
};

TyDbCircle::TyDbCircle() : mpImp(new Imp) {}

TyDbCircle::TyDbCircle(const TyGePoint3d& center, const TyGeVector3d& normal, double radius)
    : mpImp(new Imp{center, unitNormalOr(normal, TyGeVector3d::kZAxis), radius > 0.0 ? radius : 1.0})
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
    if (normal.isZeroLength())
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mNormal = normal.normal();
    return Tyrn::eOk;
}

double TyDbCircle::radius() const
{
    assertReadEnabled();
    return mpImp->mRadius;
}

Tyrn::ErrorStatus TyDbCircle::setRadius(double radius)
{
    if (!(radius > 0.0))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mRadius = radius;
    return Tyrn::eOk;
}

bool TyDbCircle::isClosed() const
{
    return true;
}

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
    if (!tydbIsSimilarity(transform, factor))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    const TyGeVector3d xAxis = tydbFrameXAxis(mpImp->mNormal);
    mpImp->mNormal = tydbMappedNormal(transform, xAxis, mpImp->mNormal.crossProduct(xAxis));
    mpImp->mCenter.transformBy(transform);
    mpImp->mRadius *= factor;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCircle::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDwgOutClassVersion(pFiler);
    pFiler->writePoint3d(mpImp->mCenter);
    pFiler->writeVector3d(mpImp->mNormal);
    pFiler->writeDouble(mpImp->mRadius);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbCircle::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    TyGePoint3d center;
    TyGeVector3d normal;
    double radius = 0.0;
    pFiler->readPoint3d(&center);
    pFiler->readVector3d(&normal);
    pFiler->readDouble(&radius);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!isValidCircle(normal, radius))
        return Tyrn::eInvalidInput;
    mpImp->mCenter = center;
    mpImp->mNormal = normal.isUnitLength() ? normal : normal.normal();
    mpImp->mRadius = radius;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCircle::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, u"TyDbCircle");
    pFiler->writePoint3d(TyDb::kDxfXCoord, mpImp->mCenter);
    pFiler->writeDouble(kRadiusGroup, mpImp->mRadius);
    pFiler->writeVector3d(kNormalGroup, mpImp->mNormal);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbCircle::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, u"TyDbCircle"); es != Tyrn::eOk)
        return es;
    TyGePoint3d center;
    TyGeVector3d normal;
    double radius = 0.0;
    if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, TyDb::kDxfXCoord, center); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kRadiusGroup, radius); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInVector(pFiler, kNormalGroup, normal); es != Tyrn::eOk)
        return es;
    if (!isValidCircle(normal, radius))
        return Tyrn::eInvalidInput;
    mpImp->mCenter = center;
    mpImp->mNormal = normal.isUnitLength() ? normal : normal.normal();
    mpImp->mRadius = radius;
    return Tyrn::eOk;
}
