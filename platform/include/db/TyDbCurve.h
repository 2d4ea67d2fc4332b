#pragma once
// The abstract base of the curve entities (line, circle, arc, ellipse, spline, 3D polyline):
// parameters, points and closure answered from the entity's geometry-library curve, and the
// conversions between geometry-library curves and curve entities.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"
#include "ge/TyGeContext.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeTol.h"

class TyGeCurve3d;
class TyGePlane;
class TyGeVector3d;

class TYHOST_EXPORT TyDbCurve : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbCurve);
    ~TyDbCurve() override;

    // Whether the curve's start and end coincide (the geometry's own test at the default
    // tolerance); false for a curve without geometry.
    virtual bool isClosed() const;
    // The parameter interval of the curve's geometry (see each class for its parameter).
    // eNotApplicable for a curve without geometry (an empty spline or polyline).
    virtual Tyrn::ErrorStatus getStartParam(double& param) const;
    virtual Tyrn::ErrorStatus getEndParam(double& param) const;
    virtual Tyrn::ErrorStatus getStartPoint(TyGePoint3d& point) const;
    virtual Tyrn::ErrorStatus getEndPoint(TyGePoint3d& point) const;
    // eInvalidInput for a parameter outside the interval (beyond the default point tolerance).
    virtual Tyrn::ErrorStatus getPointAtParam(double param, TyGePoint3d& point) const;
    // A new geometry-library curve equal to the entity (the caller deletes it): a line segment,
    // a circular arc, an elliptical arc, a NURBS curve or a polyline. The tolerance is that of
    // the conversion; the stand-in's conversions are exact. eNotApplicable for a curve without
    // geometry; pCurve is then null.
    virtual Tyrn::ErrorStatus getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol& tol = TyGeContext::gTol) const;
    // A new curve entity outside any database (the caller owns it): the orthogonal projection
    // of this curve onto the plane, as the geometry library projects curves (a circle or arc seen
    // at an angle becomes an ellipse, one seen edge on a line). eInvalidInput for a plane without
    // normal, eNotApplicable for a curve without geometry or one the projection shrinks to a
    // point or does not project, the conversion's status for a result no entity holds;
    // pProjected is then null.
    Tyrn::ErrorStatus getOrthoProjectedCurve(const TyGePlane& plane, TyDbCurve*& pProjected) const;

protected:
    TyDbCurve();

    // The bounding box of the geometry-library curve.
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;
    // The geometry-library curve through the context's primitives: a line segment or a polyline
    // as a polyline, a circular arc as a circle or an arc, an elliptical arc as one, anything
    // else (a spline) as a polyline through points sampled along it. A curve without geometry
    // draws nothing. The drawing holds for every viewport.
    bool subWorldDraw(TyGiWorldDraw* pWorldDraw) override;

    // Snap points of the geometry-library curve: ends (1) of an open curve, the middle of its
    // length (2), the centre (3) and the quadrant points within the sweep (5) of an arc or
    // ellipse, the foot of the perpendicular from the last point (8) and the point nearest the
    // pick point as seen along the view direction (10); other modes give none. eOk, also for a
    // curve without geometry (no points).
    using TyDbEntity::subGetOsnapPoints;
    Tyrn::ErrorStatus subGetOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                        const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                        TyGePoint3dArray& snapPoints, TyArray<int>& geomIds) const override;
    // The points where the two geometry-library curves meet (a line extended to its whole line,
    // an arc to its whole circle or ellipse, as asked). eNotApplicable when the other entity
    // is not a curve or either has no geometry; eInvalidInput for a null one.
    Tyrn::ErrorStatus subIntersectWith(const TyDbEntity* pEntity, TyDb::Intersect intType, TyGePoint3dArray& points,
                                       TyGsMarker thisGsMarker, TyGsMarker otherGsMarker) const override;
    Tyrn::ErrorStatus subIntersectWith(const TyDbEntity* pEntity, TyDb::Intersect intType,
                                       const TyGePlane& projPlane, TyGePoint3dArray& points,
                                       TyGsMarker thisGsMarker, TyGsMarker otherGsMarker) const override;
};

// A new curve entity outside any database (the caller deletes it or adds it to a database)
// equal to the geometry-library curve: a line segment gives a TyDbLine, a closed circular arc
// a TyDbCircle, an open one a TyDbArc, an elliptical arc a TyDbEllipse (its longer axis the
// major one), a NURBS curve a TyDbSpline and a polyline a TyDb3dPolyline (closed when its
// first and last points coincide). A given normal replaces that of a circular arc when it is
// parallel to it (an opposite one keeps the points, the arc then run about that normal), and
// is ignored otherwise and for other curves. The entity has no layer yet; adding it to a block
// gives it the database's defaults. eInvalidInput for any other kind of curve or for geometry
// the entity cannot hold (a zero radius, a NURBS definition the spline refuses); pDbCurve is
// then null.
TYHOST_EXPORT Tyrn::ErrorStatus tydbConvertGelibCurveToTyDbCurve(const TyGeCurve3d& geCurve, TyDbCurve*& pDbCurve,
                                                                 const TyGeVector3d* pNormal = nullptr,
                                                                 const TyGeTol& tol = TyGeContext::gTol);
// The entity's geometry-library curve (TyDbCurve::getGeCurve).
TYHOST_EXPORT Tyrn::ErrorStatus tydbConvertTyDbCurveToGelibCurve(const TyDbCurve* pDbCurve, TyGeCurve3d*& pGeCurve,
                                                                 const TyGeTol& tol = TyGeContext::gTol);
