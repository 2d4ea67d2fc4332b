/*
 * Makes, edits, maps and files the centre, normal and radius of a circular curve. Values that come
 * through made or the setters are checked and given a unit normal on the way in, while the two
 * reads store what the filer delivers. After a read the caller therefore has to ask isValid and
 * then call unitizeNormal before relying on the frame.
 */
#include "TyDbCircleFrame.h"

#include "TyDbCurveFiling.h"
#include "TyDbCurveFrame.h"
#include "db/TyDb.h"

#include <cmath>

namespace {

constexpr int kRadiusGroup = 40;
constexpr int kNormalGroup = 210;

}

TyDbCircleFrame TyDbCircleFrame::made(const TyGePoint3d& center, const TyGeVector3d& normal, double radius)
{
    return {center, normal.isZeroLength() ? TyGeVector3d::kZAxis : normal.normal(), radius > 0.0 ? radius : 1.0};
}

bool TyDbCircleFrame::isValid() const
{
    // A NaN radius already fails the comparison with 0; the isfinite test is there for an infinite
    // one.
    return std::isfinite(mNormal.length()) && !mNormal.isZeroLength() && mRadius > 0.0 && std::isfinite(mRadius);
}

void TyDbCircleFrame::unitizeNormal()
{
    mNormal = tydbUnitNormal(mNormal);
}

Tyrn::ErrorStatus TyDbCircleFrame::setNormal(TyDbObject& owner, const TyGeVector3d& normal)
{
    if (normal.isZeroLength())
        return Tyrn::eInvalidInput;
    owner.assertWriteEnabled();
    mNormal = normal.normal();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCircleFrame::setRadius(TyDbObject& owner, double radius)
{
    // Written as a negation so that NaN, which compares false with everything, is refused along
    // with 0 and negative values.
    if (!(radius > 0.0))
        return Tyrn::eInvalidInput;
    owner.assertWriteEnabled();
    mRadius = radius;
    return Tyrn::eOk;
}

void TyDbCircleFrame::transformBy(const TyGeMatrix3d& transform, double factor)
{
    // Both in-plane axes come from the old normal, so they are taken before it is overwritten. For
    // normal (0,0,1) and x axis (1,0,0) the second axis is (0,1,0).
    const TyGeVector3d xAxis = tydbFrameXAxis(mNormal);
    mNormal = tydbMappedNormal(transform, xAxis, mNormal.crossProduct(xAxis));
    mCenter.transformBy(transform);
    // The factor is applied as given, so it must be above 0 for the radius to stay valid.
    mRadius *= factor;
}

void TyDbCircleFrame::dwgOut(TyDbDwgFiler* pFiler) const
{
    // These values carry no group codes, so dwgIn has to read them in this same order.
    pFiler->writePoint3d(mCenter);
    pFiler->writeVector3d(mNormal);
    pFiler->writeDouble(mRadius);
}

void TyDbCircleFrame::dwgIn(TyDbDwgFiler* pFiler)
{
    // A filer that skips a read without failing must not leave a valid-looking default: start
    // from a frame that fails the check.
    *this = TyDbCircleFrame{TyGePoint3d(), TyGeVector3d(), 0.0};
    pFiler->readPoint3d(&mCenter);
    pFiler->readVector3d(&mNormal);
    pFiler->readDouble(&mRadius);
}

void TyDbCircleFrame::dxfOut(TyDbDxfFiler* pFiler) const
{
    pFiler->writePoint3d(TyDb::kDxfXCoord, mCenter);
    pFiler->writeDouble(kRadiusGroup, mRadius);
    pFiler->writeVector3d(kNormalGroup, mNormal);
}

Tyrn::ErrorStatus TyDbCircleFrame::dxfIn(TyDbDxfFiler* pFiler)
{
    // The first failure returns at once; a failed radius, for instance, leaves the normal as it
    // was.
    if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, TyDb::kDxfXCoord, mCenter); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kRadiusGroup, mRadius); es != Tyrn::eOk)
        return es;
    return tydbDxfInVector(pFiler, kNormalGroup, mNormal);
}
