/*
 * Supplies bounded curves to geometry tests as two tables, one in space and one in the plane,
 * whose rows pair a name with a factory. Each call of a factory builds a new curve that the caller
 * owns, so a test may change its curve without touching another's. A test can walk a table, make
 * the curve and evaluate it at the parameters that sampleParams spreads over its interval. That
 * needs intervals of finite length, which is why the tables hold segments and arcs but no endless
 * lines. The functions are inline, so several test files can include them.
 */
#pragma once
// One curve of every kind, in general position, for the geometry tests that must hold for all
// of them; and the comparison of two curves point by point over their intervals.
#include "ge/TyGeCircArc2d.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCompositeCurve3d.h"
#include "ge/TyGeEllipArc2d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeLinearEnt2d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve2d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePolyline2d.h"
#include "ge/TyGePolyline3d.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

// The quarter of the unit circle from (1, 0) to (0, 1) as a rational quadratic NURBS.
inline TyGeNurbCurve3d quarterCircleNurbs()
{
    // The middle weight is what makes the curve a circle: with 1.0 in its place the halfway point
    // would be (0.75, 0.75), at distance 1.06 from the centre and not 1.
    const double knots[] = {0, 0, 0, 1, 1, 1};
    TyGePoint3dArray points = {TyGePoint3d(1, 0, 0), TyGePoint3d(1, 1, 0), TyGePoint3d(0, 1, 0)};
    TyGeDoubleArray weights = {1.0, std::sqrt(0.5), 1.0};
    return TyGeNurbCurve3d(2, TyGeKnotVector(6, knots), points, weights);
}

// A clamped cubic with an inner knot, not rational.
inline TyGeNurbCurve3d cubicNurbs()
{
    // Five points of degree 3 need 5 + 3 + 1 = 9 knots. The fourfold end knots make the curve
    // start at the first point and end at the last; the knot 0.5 splits it into two spans.
    const double knots[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    TyGePoint3dArray points = {TyGePoint3d(0, 0, 0), TyGePoint3d(1, 2, 0), TyGePoint3d(2, -1, 1),
                               TyGePoint3d(3, 2, 2), TyGePoint3d(4, 0, 1)};
    return TyGeNurbCurve3d(3, TyGeKnotVector(9, knots), points);
}

// A factory is kept in place of a curve, so the table can be copied freely and each test gets its
// own object.
struct Curve3dSample {
    const char* name;
    std::function<std::unique_ptr<TyGeCurve3d>()> make;
};

inline std::vector<Curve3dSample> boundedCurve3dSamples()
{
    return {
        {"line segment", [] { return std::make_unique<TyGeLineSeg3d>(TyGePoint3d(1, 2, 3), TyGePoint3d(-4, 5, 0.5)); }},
        {"circular arc", [] {
             // The normal and the reference vector are perpendicular but not of unit length, so
             // the arc also tries out how such input is handled.
             return std::make_unique<TyGeCircArc3d>(TyGePoint3d(1, -2, 3), TyGeVector3d(1, 1, 1), TyGeVector3d(1, -1, 0),
                                                    2.5, 0.3, 2.9);
         }},
        {"elliptical arc", [] {
             // The angles run from -1 to 2, so the arc starts at a negative parameter and passes
             // through 0.
             return std::make_unique<TyGeEllipArc3d>(TyGePoint3d(0, 1, 2), TyGeVector3d(0, 0, 1), TyGeVector3d(1, 0, 0),
                                                     3.0, 1.5, -1.0, 2.0);
         }},
        {"polyline", [] {
             // The legs have lengths 1, 2 and 3 and each follows another axis, so mixed-up legs or
             // coordinates show.
             TyGePoint3dArray points = {TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0), TyGePoint3d(1, 2, 0), TyGePoint3d(1, 2, 3)};
             return std::make_unique<TyGePolyline3d>(points);
         }},
        {"rational NURBS", [] { return std::make_unique<TyGeNurbCurve3d>(quarterCircleNurbs()); }},
        {"cubic NURBS", [] { return std::make_unique<TyGeNurbCurve3d>(cubicNurbs()); }},
        {"composite", [] {
             auto pComposite = std::make_unique<TyGeCompositeCurve3d>();
             TyGeLineSeg3d seg(TyGePoint3d(0, 0, 0), TyGePoint3d(2, 0, 0));
             // The arc starts at its centre plus (0, -1, 0), which is (2, 0, 0), the point where
             // the segment ends.
             TyGeCircArc3d arc(TyGePoint3d(2, 1, 0), TyGeVector3d::kZAxis, TyGeVector3d(0, -1, 0), 1.0, 0.0,
                               std::numbers::pi);
             TyGeNurbCurve3d nurbs = cubicNurbs();
             pComposite->setCurveList({&seg, &arc, &nurbs});
             return pComposite;
         }},
    };
}

struct Curve2dSample {
    const char* name;
    std::function<std::unique_ptr<TyGeCurve2d>()> make;
};

inline std::vector<Curve2dSample> boundedCurve2dSamples()
{
    return {
        {"line segment", [] { return std::make_unique<TyGeLineSeg2d>(TyGePoint2d(1, 2), TyGePoint2d(-4, 5)); }},
        {"circular arc", [] {
             return std::make_unique<TyGeCircArc2d>(TyGePoint2d(1, -2), 2.5, 0.3, 2.9, TyGeVector2d(1, 1), false);
         }},
        {"clockwise circular arc", [] {
             return std::make_unique<TyGeCircArc2d>(TyGePoint2d(0, 0), 1.0, 0.0, 1.0, TyGeVector2d(0, 1), true);
         }},
        {"elliptical arc", [] {
             // The axes are perpendicular but √2 long; the radii 3.0 and 1.5 are given apart from
             // them.
             return std::make_unique<TyGeEllipArc2d>(TyGePoint2d(0, 1), TyGeVector2d(1, 1), TyGeVector2d(-1, 1), 3.0, 1.5,
                                                     -1.0, 2.0);
         }},
        {"polyline", [] {
             TyGePoint2dArray points = {TyGePoint2d(0, 0), TyGePoint2d(1, 0), TyGePoint2d(1, 2)};
             return std::make_unique<TyGePolyline2d>(points);
         }},
        {"NURBS", [] {
             // The knots run from 0 to 2, so code that takes a NURBS interval to be 0 to 1 fails
             // on this sample.
             const double knots[] = {0, 0, 0, 2, 2, 2};
             TyGePoint2dArray points = {TyGePoint2d(1, 0), TyGePoint2d(1, 1), TyGePoint2d(0, 1)};
             // The weight 0.5 is below the √0.5 of a circle, so the curve stays flatter: halfway
             // it is at (0.667, 0.667), 0.943 from the origin.
             TyGeDoubleArray weights = {1.0, 0.5, 1.0};
             return std::make_unique<TyGeNurbCurve2d>(2, TyGeKnotVector(6, knots), points, weights);
         }},
    };
}

// Sample parameters across a bounded interval, ends included.
inline std::vector<double> sampleParams(const TyGeInterval& interval, int n = 9)
{
    std::vector<double> params;
    // The length is multiplied by i before the division, which keeps it in floating point; i / (n
    // - 1) alone would be an integer division and give 0 until the last step. For 0.3 to 2.9 and n
    // = 9 the step is 0.325 and i = 8 gives 2.9. n must be at least 2, as n = 1 divides by zero.
    for (int i = 0; i < n; ++i)
        params.push_back(interval.lowerBound() + interval.length() * i / (n - 1));
    return params;
}
