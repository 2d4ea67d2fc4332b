#pragma once
// An unbounded plane of the geometry library: a point on it and its unit normal.
#include "TyHostExport.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

class TYHOST_EXPORT TyGePlane {
public:
    TyGePlane();   // the XY plane through the origin
    TyGePlane(const TyGePoint3d& pointOnPlane, const TyGeVector3d& normal);

    // The normal is stored normalised. A normal of zero length (global tolerance) makes an
    // invalid plane, on which every point lies at distance 0.
    TyGePlane& set(const TyGePoint3d& pointOnPlane, const TyGeVector3d& normal);
    bool isValid() const { return mValid; }

    TyGePoint3d pointOnPlane() const { return mPoint; }
    TyGeVector3d normal() const { return mNormal; }

    // Positive on the side the normal points to.
    double signedDistanceTo(const TyGePoint3d& p) const;
    double distanceTo(const TyGePoint3d& p) const;
    bool isOn(const TyGePoint3d& p, const TyGeTol& tol = TyGeContext::gTol) const;
    TyGePoint3d closestPointTo(const TyGePoint3d& p) const;

private:
    TyGePoint3d mPoint;
    TyGeVector3d mNormal;
    bool mValid;
};
