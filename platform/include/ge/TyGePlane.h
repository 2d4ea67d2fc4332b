#pragma once
// An unbounded plane of the geometry library: a point on it and its unit normal, with a
// coordinate system in it (the point as origin, two unit axes u and v, u x v the normal).
#include "TyHostExport.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

class TYHOST_EXPORT TyGePlane {
public:
    TyGePlane();   // the XY plane through the origin
    TyGePlane(const TyGePoint3d& pointOnPlane, const TyGeVector3d& normal);
    // The plane through `origin` spanned by the two axes, its normal u x v; the axes are kept
    // unit, v made perpendicular to u. Axes that span no plane make an invalid plane.
    TyGePlane(const TyGePoint3d& origin, const TyGeVector3d& uAxis, const TyGeVector3d& vAxis);

    // The normal is stored normalised. A normal of zero length (global tolerance) makes an
    // invalid plane, on which every point lies at distance 0.
    // The u axis is then the unit part of the normal's perpVector (the x axis for the z axis).
    TyGePlane& set(const TyGePoint3d& pointOnPlane, const TyGeVector3d& normal);
    TyGePlane& set(const TyGePoint3d& origin, const TyGeVector3d& uAxis, const TyGeVector3d& vAxis);
    void getCoordSystem(TyGePoint3d& origin, TyGeVector3d& uAxis, TyGeVector3d& vAxis) const;
    bool isValid() const { return mValid; }

    TyGePoint3d pointOnPlane() const { return mPoint; }
    TyGeVector3d normal() const { return mNormal; }

    // Positive on the side the normal points to.
    double signedDistanceTo(const TyGePoint3d& p) const;
    double distanceTo(const TyGePoint3d& p) const;
    bool isOn(const TyGePoint3d& p, const TyGeTol& tol = TyGeContext::gTol) const;
    TyGePoint3d closestPointTo(const TyGePoint3d& p) const;
    // Whether the normals are parallel (either way), within the vector tolerance.
    bool isParallelTo(const TyGePlane& other, const TyGeTol& tol = TyGeContext::gTol) const;
    // Moves origin and axes by the matrix; the normal follows as u x v.
    TyGePlane& transformBy(const TyGeMatrix3d& m);

private:
    TyGePoint3d mPoint;
    TyGeVector3d mNormal;
    TyGeVector3d mUAxis = TyGeVector3d::kXAxis;
    TyGeVector3d mVAxis = TyGeVector3d::kYAxis;
    bool mValid;
};
