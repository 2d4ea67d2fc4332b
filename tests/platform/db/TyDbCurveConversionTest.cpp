// Geometry-library curves made into curve entities of the right class and back.
#include "TyDbTestFixture.h"

#include "db/TyDb3dPolyline.h"
#include "db/TyDbArc.h"
#include "db/TyDbCircle.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbLine.h"
#include "db/TyDbSpline.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeInterval.h"
#include "ge/TyGeKnotVector.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePolyline3d.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The new entity is in no drawing, so the caller has to delete it; the unique_ptr sees to that.
// After a failed conversion it may be null, which callers check before use.
std::unique_ptr<TyDbCurve> convert(const TyGeCurve3d& geCurve, const TyGeVector3d* pNormal = nullptr)
{
    TyDbCurve* pCurve = nullptr;
    EXPECT_EQ(tydbConvertGelibCurveToTyDbCurve(geCurve, pCurve, pNormal), Tyrn::eOk);
    return std::unique_ptr<TyDbCurve>(pCurve);
}

// Points of the geometry curve and of the entity at the same fractions of their intervals.
void expectSamePoints(const TyGeCurve3d& geCurve, const TyDbCurve& curve)
{
    TyGeInterval interval;
    geCurve.getInterval(interval);
    double start = 0.0;
    double end = 0.0;
    ASSERT_EQ(curve.getStartParam(start), Tyrn::eOk);
    ASSERT_EQ(curve.getEndParam(end), Tyrn::eOk);
    // The two sides may number their parameters differently, an arc by its angles for instance, so
    // points are compared at equal fractions of each interval. At 0.3 of an interval from 0.5 to
    // 2.0 the parameter is 0.95.
    for (double fraction : {0.0, 0.3, 0.7, 1.0}) {
        TyGePoint3d point;
        ASSERT_EQ(curve.getPointAtParam(start + fraction * (end - start), point), Tyrn::eOk);
        const TyGePoint3d expected = geCurve.evalPoint(interval.lowerBound() + fraction * interval.length());
        EXPECT_NEAR(point.distanceTo(expected), 0.0, 1e-9) << "at fraction " << fraction;
    }
}

}

class CurveConversionTest : public DbTest {};

TEST_F(CurveConversionTest, EachGeometryCurveBecomesAnEntityOfItsClassThroughTheSamePoints)
{
    const TyGeLineSeg3d segment({0, 0, 0}, {3, 4, 0});
    const TyGeCircArc3d circle({1, 1, 1}, {0, 0, 1}, 2.0);
    const TyGeCircArc3d arc({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 2.0, 0.5, 2.0);
    const TyGeEllipArc3d ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3.0, 1.0, 0.2, 2.5);
    const TyGeNurbCurve3d nurbs(2, TyGeKnotVector(TyArray<double>{0, 0, 0, 1, 1, 1}),
                                TyGePoint3dArray{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    const TyGePolyline3d polyline(TyGePoint3dArray{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}});
    // The geometry is held by reference, so the curves above must live as long as the table.
    const struct {
        const TyGeCurve3d& mGe;
        TyRxClass* mClass;
    } cases[] = {
        {segment, TyDbLine::desc()},    {circle, TyDbCircle::desc()}, {arc, TyDbArc::desc()},
        {ellipse, TyDbEllipse::desc()}, {nurbs, TyDbSpline::desc()},  {polyline, TyDb3dPolyline::desc()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TyString(c.mClass->name()).utf8());
        const std::unique_ptr<TyDbCurve> pCurve = convert(c.mGe);
        ASSERT_NE(pCurve, nullptr);
        EXPECT_EQ(pCurve->isA(), c.mClass);
        // Conversion only makes the entity; adding it to a drawing is left to the caller.
        EXPECT_TRUE(pCurve->objectId().isNull());
        expectSamePoints(c.mGe, *pCurve);

        TyGeCurve3d* pBack = nullptr;
        ASSERT_EQ(tydbConvertTyDbCurveToGelibCurve(pCurve.get(), pBack), Tyrn::eOk);
        const std::unique_ptr<TyGeCurve3d> pOwned(pBack);
        // The way back is compared with the entity, which has just been matched to the original
        // curve, so the round trip is covered within the two tolerances.
        expectSamePoints(*pBack, *pCurve);
    }
}

TEST_F(CurveConversionTest, AnOpenArcsAnglesAreThoseOfItsEndsInThePerpendicularVectorFrame)
{
    // Normal y: the frame is x = X, y = -Z. The arc starts at (0, 0, -2) and ends at (-2, 0, 0).
    const TyGeCircArc3d geArc({0, 0, 0}, {0, 1, 0}, {0, 0, -1}, 2.0, 0.0, kPi / 2);
    const std::unique_ptr<TyDbCurve> pCurve = convert(geArc);
    const TyDbArc* pArc = TyDbArc::cast(pCurve.get());
    ASSERT_NE(pArc, nullptr);
    // The geometry arc runs from 0 to pi/2 about its own reference vector, -Z. In the entity's
    // frame -Z is the y axis, so the start lies at pi/2 and the end, at -X, at pi. Copying the
    // parameters unchanged would turn the arc by a quarter.
    EXPECT_NEAR(pArc->startAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(pArc->endAngle(), kPi, 1e-12);
}

TEST_F(CurveConversionTest, AnOppositeNormalKeepsTheArcsPoints)
{
    const TyGeCircArc3d geArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0.0, kPi / 2);
    // Seen from below, the counterclockwise arc from (1, 0, 0) to (0, 1, 0) runs clockwise. Entity
    // arcs run counterclockwise about their normal, so the same points are kept by swapping the
    // ends.
    const TyGeVector3d down(0, 0, -1);
    const std::unique_ptr<TyDbCurve> pCurve = convert(geArc, &down);
    const TyDbArc* pArc = TyDbArc::cast(pCurve.get());
    ASSERT_NE(pArc, nullptr);
    EXPECT_EQ(pArc->normal(), down);
    TyGePoint3d start;
    TyGePoint3d end;
    pArc->getStartPoint(start);
    pArc->getEndPoint(end);
    EXPECT_EQ(start, TyGePoint3d(0, 1, 0));
    EXPECT_EQ(end, TyGePoint3d(1, 0, 0));
}

TEST_F(CurveConversionTest, AClosedEllipticalArcBecomesAWholeEllipseWithItsLongerAxisMajor)
{
    // The first radius, 1 along X, is the shorter, so the axes change places: the major axis
    // becomes 4 along Y and the ratio 1 / 4 = 0.25. The normal must stay +Z through the exchange.
    const TyGeEllipArc3d geEllipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, 4.0, 0.0, 2 * kPi);
    const std::unique_ptr<TyDbCurve> pCurve = convert(geEllipse);
    const TyDbEllipse* pEllipse = TyDbEllipse::cast(pCurve.get());
    ASSERT_NE(pEllipse, nullptr);
    EXPECT_TRUE(pEllipse->isClosed());
    EXPECT_EQ(pEllipse->majorAxis(), TyGeVector3d(0, 4, 0));
    EXPECT_DOUBLE_EQ(pEllipse->radiusRatio(), 0.25);
    EXPECT_EQ(pEllipse->normal(), TyGeVector3d(0, 0, 1));
}

TEST_F(CurveConversionTest, OtherCurvesAndEmptyGeometryAreRefused)
{
    const TyGeLine3d infinite({0, 0, 0}, {1, 0, 0});
    const TyGePolyline3d empty;
    // One curve of a kind with no entity to match, and one of a kind that converts but has no
    // points.
    const TyGeCurve3d* refused[] = {&infinite, &empty};
    for (const TyGeCurve3d* pGe : refused) {
        // A deliberately non-null value that is never dereferenced. It shows that a refused
        // conversion sets the output to null instead of leaving it untouched.
        TyDbCurve* pCurve = reinterpret_cast<TyDbCurve*>(&pGe);
        EXPECT_EQ(tydbConvertGelibCurveToTyDbCurve(*pGe, pCurve), Tyrn::eInvalidInput);
        EXPECT_EQ(pCurve, nullptr);
    }
    TyGeCurve3d* pBack = nullptr;
    EXPECT_EQ(tydbConvertTyDbCurveToGelibCurve(nullptr, pBack), Tyrn::eNullEntityPointer);
}
