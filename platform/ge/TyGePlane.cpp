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
    mValid = !normal.isZeroLength();
    mNormal = mValid ? normal.normal() : TyGeVector3d::kIdentity;
    return *this;
}

double TyGePlane::signedDistanceTo(const TyGePoint3d& p) const
{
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
