#pragma once
// A spline entity: a NURBS curve given by its degree, control points, knots and (for a rational
// spline) weights, with the closed and periodic flags and the tolerances it was given. Its
// parameter is the knot parameter. An empty spline (the default) has no geometry.
#include "TyHostExport.h"
#include "db/TyDbCurve.h"
#include "ge/TyGeArrays.h"

class TyGePlane;

class TYHOST_EXPORT TyDbSpline : public TyDbCurve {
public:
    TYRX_DECLARE_MEMBERS(TyDbSpline);
    // An empty spline: no control points, no geometry.
    TyDbSpline();
    // The spline of the data as setNurbsData takes it; data it refuses leaves the spline empty.
    TyDbSpline(int degree, bool rational, bool closed, bool periodic, const TyGePoint3dArray& controlPoints,
               const TyGeDoubleArray& knots, const TyGeDoubleArray& weights, double controlPointTol = 0.0,
               double knotTol = 0.0);
    ~TyDbSpline() override;

    // Replaces the whole definition. A non-rational spline ignores the weights; a rational one
    // needs one weight above 0 per control point. eInvalidInput for a definition the geometry
    // library's NURBS curve refuses (degree below 1 or above its maximum, fewer than
    // degree + 1 control points, a knot count other than control points + degree + 1, knots
    // that decrease) or for wrong weights; the spline is then unchanged. The tolerances are
    // kept (0 stands for the default ones). Needs write-enabled.
    Tyrn::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                   const TyGePoint3dArray& controlPoints, const TyGeDoubleArray& knots,
                                   const TyGeDoubleArray& weights, double controlPointTol = 0.0,
                                   double knotTol = 0.0);
    // The definition as it was set (empty arrays and degree 0 for an empty spline).
    Tyrn::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                   TyGePoint3dArray& controlPoints, TyGeDoubleArray& knots, TyGeDoubleArray& weights,
                                   double& controlPointTol, double& knotTol) const;
    int degree() const;
    bool isRational() const;
    bool isPeriodic() const;
    int numControlPoints() const;
    // The plane of the control points: kPlanar with the plane through the first control point,
    // kLinear (a plane through the line) when they lie on one line or are one point, kNonPlanar
    // (the plane of the first three points that span one) otherwise, each within the point
    // tolerance. eNotApplicable for an empty spline.
    Tyrn::ErrorStatus getPlane(TyGePlane& plane, TyDb::Planarity& planarity) const;
    // Whether the spline is empty.
    bool isNull() const;

    // The closed flag as set.
    bool isClosed() const override;
    // A NURBS curve of the definition; eNotApplicable for an empty spline.
    Tyrn::ErrorStatus getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol& tol = TyGeContext::gTol) const override;
    // A new TyDb3dPolyline outside any database (the caller deletes it) through points of the
    // curve sampled as the geometry library's NURBS curve samples them for the precision, at
    // most `limit` points; it takes the spline's common properties. The stand-in always makes
    // straight segments: bArc changes nothing. eNotApplicable for an empty spline,
    // eInvalidInput for a precision or limit below 1; pCurve is then null.
    Tyrn::ErrorStatus toPolyline(TyDbCurve*& pCurve, int precision = 5, bool bArc = false, int limit = 10000) const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

    // The entity's properties, then the spline's geometry.
    Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther) override;

protected:
    // The control points moved by the matrix (any matrix).
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;

private:
    Imp* mpImp;
};

// The host's knot tolerance: how close two knots must be to count as equal when a spline is
// given no tolerance of its own.
TYHOST_EXPORT double tydbGlobalKnotTolerance();
