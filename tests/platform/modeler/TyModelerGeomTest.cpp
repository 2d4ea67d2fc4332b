// Line and circle recognition in NURBS curves: exact circles written as rational curves, a
// straight curve whose control points run back and forth, and curves that are neither.
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "modeler/TyModelerGeom.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The knot count has to be the point count plus the degree plus one: the full circle has 9 points
// of degree 2 and therefore 12 knots. Without a weight list the weights stay empty, as for the
// wave and the straight curves.
TyGeNurbCurve3d nurbs(int degree, std::initializer_list<double> knotList, std::initializer_list<TyGePoint3d> pointList,
                      std::initializer_list<double> weightList = {})
{
    TyArray<double> knots;
    for (double k : knotList)
        knots.append(k);
    TyGePoint3dArray points;
    for (const TyGePoint3d& p : pointList)
        points.append(p);
    TyGeDoubleArray weights;
    for (double w : weightList)
        weights.append(w);
    return TyGeNurbCurve3d(degree, TyGeKnotVector(knots), points, weights);
}

// This is cos 45°, the weight a quadratic rational curve needs at the middle control point of a
// quarter circle. With weight 1 there the quarter would be a parabola.
const double kW = std::sqrt(0.5);

// The unit circle about (2, 1, 0) as nine weighted control points, counterclockwise from (3, 1).
TyGeNurbCurve3d fullCircle()
{
    // The doubled inner knots split the curve into four quarters that meet at the points of weight
    // 1, which lie on the circle. The points of weight kW are the corners of the square around it.
    return nurbs(2, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1},
                 {{3, 1, 0}, {3, 2, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}},
                 {1, kW, 1, kW, 1, kW, 1, kW, 1});
}

// A quarter of radius 3 about the origin, clockwise from (0, 3) to (3, 0).
TyGeNurbCurve3d clockwiseQuarter()
{
    return nurbs(2, {0, 0, 0, 1, 1, 1}, {{0, 3, 0}, {3, 3, 0}, {3, 0, 0}}, {1, kW, 1});
}

TyGeNurbCurve3d wave()
{
    // The height is 6t(1-t)(1-2t), so the curve rises to one side of the x axis, crosses it at t =
    // 0.5 and ends on the other side. Neither a line nor an arc does that.
    return nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {2, -2, 0}, {3, 0, 0}});
}

TyGeNurbCurve3d straightBackAndForth()
{
    // The control points are evenly spaced on one line, so t = 0.5 gives (2, 2, 2) and the curve
    // never turns back.
    return nurbs(2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {2, 2, 2}, {4, 4, 4}});
}

}

TEST(ModelerFit, ACircularNurbsCurveIsFittedAsItsCircleOrArc)
{
    TyGeCircArc3d arc;
    ASSERT_TRUE(TyModeler::Geom::fitCircleOrArc(fullCircle(), arc, 8, false));
    EXPECT_TRUE(arc.center().isEqualTo(TyGePoint3d(2, 1, 0)));
    EXPECT_NEAR(arc.radius(), 1.0, 1e-12);
    ASSERT_TRUE(TyModeler::Geom::fitCircleOrArc(fullCircle(), arc, 32, true));
    EXPECT_TRUE(arc.isClosed());
    EXPECT_TRUE(arc.startPoint().isEqualTo(TyGePoint3d(3, 1, 0)));

    ASSERT_TRUE(TyModeler::Geom::fitCircleOrArc(clockwiseQuarter(), arc, 32, true));
    EXPECT_NEAR(arc.radius(), 3.0, 1e-12);
    // Only the difference of the angles is checked, so the direction from which the arc measures
    // them does not matter.
    EXPECT_NEAR(arc.endAng() - arc.startAng(), 0.5 * kPi, 1e-12);
    TyGeTol tight;
    tight.setEqualPoint(1e-12);
    EXPECT_TRUE(arc.startPoint().isEqualTo(TyGePoint3d(0, 3, 0), tight));
    EXPECT_TRUE(arc.endPoint().isEqualTo(TyGePoint3d(3, 0, 0), tight));
    // Seen from +Z the quarter runs clockwise, so a positive sweep from (0, 3) to (3, 0) needs the
    // normal -Z.
    EXPECT_TRUE(arc.normal().isEqualTo(-TyGeVector3d::kZAxis)) << "the arc runs as the curve does";
}

TEST(ModelerFit, OnlyAStraightCurveIsFittedAsALine)
{
    TyGeLineSeg3d line;
    ASSERT_TRUE(TyModeler::Geom::fitLine(straightBackAndForth(), line));
    EXPECT_TRUE(line.startPoint().isEqualTo(TyGePoint3d(0, 0, 0)));
    EXPECT_TRUE(line.endPoint().isEqualTo(TyGePoint3d(4, 4, 4)));

    // Here x(t) = 12t - 8t², which reaches 4.5 at t = 0.75 and then returns to 4. A segment from 0
    // to 4 would miss that overshoot, although all points lie on one line.
    const TyGeNurbCurve3d backtracking = nurbs(2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {6, 0, 0}, {4, 0, 0}});
    EXPECT_FALSE(TyModeler::Geom::fitLine(backtracking, line)) << "a control point beyond the end";
    EXPECT_FALSE(TyModeler::Geom::fitLine(wave(), line));
    EXPECT_FALSE(TyModeler::Geom::fitLine(fullCircle(), line));

    TyGeCircArc3d arc;
    EXPECT_FALSE(TyModeler::Geom::fitCircleOrArc(straightBackAndForth(), arc, 8, false));
    EXPECT_FALSE(TyModeler::Geom::fitCircleOrArc(wave(), arc, 8, false));
}
