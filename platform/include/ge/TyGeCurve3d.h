#pragma once
// The base of the geometry library's 3D curves: a point for every parameter of an interval,
// with the queries every curve answers.
#include "TyHostExport.h"
#include "ge/TyGeArrays.h"
#include "ge/TyGeBoundBlock3d.h"
#include "ge/TyGeEntity3d.h"
#include "ge/TyGeInterval.h"
#include "ge/TyGePoint3d.h"

class TyGePlane;
class TyGeVector3d;

class TYHOST_EXPORT TyGeCurve3d : public TyGeEntity3d {
public:
    ~TyGeCurve3d() override;

    bool isKindOf(TyGe::EntityId kind) const override;

    virtual void getInterval(TyGeInterval& interval) const = 0;
    // The point of `param`. Outside the interval, lines and arcs answer their extension;
    // NURBS curves and polylines, which cannot be extended, answer the nearer end.
    virtual TyGePoint3d evalPoint(double param) const = 0;
    // The end points of a curve whose interval is bounded on that side.
    bool hasStartPoint(TyGePoint3d& point) const;
    bool hasEndPoint(TyGePoint3d& point) const;
    // Closed when the interval is bounded and the two ends meet within the point tolerance.
    virtual bool isClosed(const TyGeTol& tol = TyGeContext::gTol) const;
    // Whether the curve has shrunk to a point: a bounded curve whose points all lie within the
    // point tolerance of its start (the base samples the curve; a NURBS curve tests its
    // control points). An unbounded curve never is.
    virtual bool isDegenerate(const TyGeTol& tol = TyGeContext::gTol) const;
    // Arc length between two parameters, in either order (never negative), within `tolerance`
    // relative to the length.
    virtual double length(double fromParam, double toParam, double tolerance = 1e-12) const;
    // Whether the point lies on the curve within the point tolerance. Line segments and circular
    // arcs answer it; the base, for the other curves, answers false.
    virtual bool isOn(const TyGePoint3d& point, const TyGeTol& tol = TyGeContext::gTol) const;
    // The axis-aligned box of the curve; an unbounded curve answers the box of all space.
    virtual TyGeBoundBlock3d orthoBoundBlock() const;
    TyGeBoundBlock3d boundBlock() const { return orthoBoundBlock(); }
    // `numSample` points at equal parameter steps from start to end (at least two); nothing for
    // an unbounded curve.
    void getSamplePoints(int numSample, TyGePoint3dArray& points) const;

    // The curve projected orthogonally onto the plane (along its normal), as a new entity the
    // caller deletes: a line or segment stays one; a circular or elliptical arc becomes an
    // elliptical arc (its major axis at parameter 0), a circular arc when its two radii agree
    // within the point tolerance, a line segment between its extreme points when its minor
    // radius is within it (the arc seen edge-on); a NURBS curve, a polyline and a chain keep
    // their kind. Null for a curve that the projection shrinks to a point (within the point
    // tolerance), for an invalid plane and for kinds the library does not project.
    TyGeEntity3d* orthoProject(const TyGePlane& projectionPlane, const TyGeTol& tol = TyGeContext::gTol) const;

    // The parameter of the curve's point nearest `point`; with a non-zero `direction`, nearest
    // as seen along it (distances measured across it). Lines answer exactly; the other curves
    // search samples and refine. A bounded curve answers a parameter of its interval.
    double paramOfClosestPoint(const TyGePoint3d& point, const TyGeVector3d* pDirection = nullptr) const;
    TyGePoint3d closestPointTo(const TyGePoint3d& point) const { return evalPoint(paramOfClosestPoint(point)); }

protected:
    TyGeCurve3d() = default;
    TyGeCurve3d(const TyGeCurve3d&) = default;
    TyGeCurve3d& operator=(const TyGeCurve3d&) = default;
};
