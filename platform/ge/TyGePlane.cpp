// Plane distances and projections.
#include "ge/TyGePlane.h"

#include <cmath>

TyGePlane::TyGePlane() : mNormal(TyGeVector3d::kZAxis), mValid(true) {}

TyGePlane::TyGePlane(const TyGePoint3d& pointOnPlane, const TyGeVector3d& normal)
{
    set(pointOnPlane, normal);
}

TyGePlane& TyGePlane::set(const TyGePoint3d& pointOnPlane, const TyGeVector3d& normal)
{
    mPoint = pointOnPlane;
    // A normal of zero length marks the plane invalid and is stored as the zero vector:
    // signedDistanceTo then gives 0 and closestPointTo returns the point itself. The axes fall
    // back to world X and Y.
    mValid = !normal.isZeroLength();
    mNormal = mValid ? normal.normal() : TyGeVector3d::kIdentity;
    mUAxis = mValid ? mNormal.perpVector().normal() : TyGeVector3d::kXAxis;
    mVAxis = mValid ? mNormal.crossProduct(mUAxis) : TyGeVector3d::kYAxis;
    return *this;
}

TyGePlane::TyGePlane(const TyGePoint3d& origin, const TyGeVector3d& uAxis, const TyGeVector3d& vAxis)
{
    set(origin, uAxis, vAxis);
}

TyGePlane& TyGePlane::set(const TyGePoint3d& origin, const TyGeVector3d& uAxis, const TyGeVector3d& vAxis)
{
    // Parallel or zero axes give a zero cross product, so the call below marks the plane invalid
    // and its fallback axes stay.
    const TyGeVector3d normal = uAxis.crossProduct(vAxis);
    set(origin, normal);
    if (!mValid)
        return *this;
    mUAxis = uAxis.normal();
    // V is rebuilt perpendicular to U: axes (2,0,0) and (1,1,0) give the normal (0,0,1), U (1,0,0)
    // and V (0,1,0).
    mVAxis = mNormal.crossProduct(mUAxis);
    return *this;
}

void TyGePlane::getCoordSystem(TyGePoint3d& origin, TyGeVector3d& uAxis, TyGeVector3d& vAxis) const
{
    origin = mPoint;
    uAxis = mUAxis;
    vAxis = mVAxis;
}

bool TyGePlane::isParallelTo(const TyGePlane& other, const TyGeTol& tol) const
{
    return mNormal.isParallelTo(other.mNormal, tol);
}

TyGePlane& TyGePlane::transformBy(const TyGeMatrix3d& m)
{
    // Copies are moved because transformBy changes its object. The normal is derived again from
    // the moved axes, which keeps it perpendicular under uneven scaling.
    TyGePoint3d origin = mPoint;
    TyGeVector3d uAxis = mUAxis;
    TyGeVector3d vAxis = mVAxis;
    return set(origin.transformBy(m), uAxis.transformBy(m), vAxis.transformBy(m));
}

double TyGePlane::signedDistanceTo(const TyGePoint3d& p) const
{
    // The normal has unit length, so the dot product is a distance, positive on the side the
    // normal points to.
    return (p - mPoint).dotProduct(mNormal);
}

double TyGePlane::distanceTo(const TyGePoint3d& p) const
{
    return std::fabs(signedDistanceTo(p));
}

bool TyGePlane::isOn(const TyGePoint3d& p, const TyGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

TyGePoint3d TyGePlane::closestPointTo(const TyGePoint3d& p) const
{
    return p - mNormal * signedDistanceTo(p);
}
