// Snap points and intersections of the curve entities, and the snap and geometry overrules the
// entry points consult first.
#include "TyDbTestFixture.h"

#include "db/TyDb.h"
#include "db/TyDbArc.h"
#include "db/TyDbCircle.h"
#include "db/TyDbGeometryOverrule.h"
#include "db/TyDbLine.h"
#include "db/TyDbOsnapOverrule.h"
#include "db/TyDbPoint.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePlane.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <numbers>
#include <vector>

// Answers one fixed point for lines that lie on the x axis, and passes everything else on.
class TyDbTestXAxisSnapOverrule : public TyDbOsnapOverrule {
public:
    TYRX_DECLARE_MEMBERS(TyDbTestXAxisSnapOverrule);
    bool isApplicable(const TyRxObject* pSubject) const override
    {
        // The cast gives null for anything but a line, and the && then stops before the pointer is
        // used. Only y is compared, and exactly, so both ends must have y equal to 0.0 whatever
        // their x and z.
        const TyDbLine* pLine = TyDbLine::cast(pSubject);
        return pLine && pLine->startPoint().y == 0.0 && pLine->endPoint().y == 0.0;
    }
    // Takes over only the form without an insertion matrix; the other form stays with the base
    // class, which the last test relies on. The point is one no test line contains, so its
    // presence proves that the overrule answered.
    Tyrn::ErrorStatus getOsnapPoints(const TyDbEntity*, int, TyGsMarker, const TyGePoint3d&, const TyGePoint3d&,
                                     const TyGeMatrix3d&, TyGePoint3dArray& snapPoints, TyArray<int>&) const override
    {
        snapPoints.append(TyGePoint3d(99, 99, 99));
        return Tyrn::eOk;
    }
};

// Answers no intersections at all for circles, with status 7.
class TyDbTestNoCircleIntersections : public TyDbGeometryOverrule {
public:
    TYRX_DECLARE_MEMBERS(TyDbTestNoCircleIntersections);
    // The overrule is registered for all curves, so this test is what narrows it to circles. The
    // subject is the entity the call is made on, not the argument.
    bool isApplicable(const TyRxObject* pSubject) const override { return TyDbCircle::cast(pSubject) != nullptr; }
    Tyrn::ErrorStatus intersectWith(const TyDbEntity*, const TyDbEntity*, TyDb::Intersect, TyGePoint3dArray&,
                                    TyGsMarker, TyGsMarker) const override
    {
        // Leaves the point array untouched and answers a status that the other cases here don't
        // expect, so the caller can tell this answer from an ordinary one.
        return Tyrn::ErrorStatus(7);
    }
};

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbTestXAxisSnapOverrule, TyDbOsnapOverrule)
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbTestNoCircleIntersections, TyDbGeometryOverrule)

namespace {

constexpr double kPi = std::numbers::pi;

bool hasPoint(const TyGePoint3dArray& points, const TyGePoint3d& expected)
{
    // Looks through the points in whatever order they come. It can't notice extra or repeated
    // points, so callers compare the number of points as well.
    TyGeTol tol;
    tol.setEqualPoint(1e-7);
    for (const TyGePoint3d& p : points) {
        if (p.isEqualTo(expected, tol))
            return true;
    }
    return false;
}

TyGePoint3dArray snapsOf(const TyDbEntity& entity, int mode, const TyGePoint3d& pick = TyGePoint3d(),
                         const TyGePoint3d& last = TyGePoint3d())
{
    TyGePoint3dArray points;
    TyArray<int> geomIds;
    // An entity with no snap point of the asked mode must still answer eOk and leave the array
    // empty. EXPECT lets the points be returned after a failed status, so the caller's own checks
    // still run.
    EXPECT_EQ(entity.getOsnapPoints(mode, 0, pick, last, TyGeMatrix3d(), points, geomIds), Tyrn::eOk);
    return points;
}

using CurveEditing = DbTest;

}

TEST_F(CurveEditing, CurvesAnswerTheSnapPointsOfTheirGeometry)
{
    // The cases hold references to these entities, so they are named objects that live as long as
    // the table.
    const TyDbLine line(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0));
    // Runs from 45 to 225 degrees at radius 2. Its ends are (r, r) and (-r, -r) with r = 2 cos 45
    // = sqrt 2, its middle is at 135 degrees, and of the four quadrants only those at 90 and 180
    // degrees lie in the sweep.
    const TyDbArc arc(TyGePoint3d(0, 0, 0), TyGeVector3d::kZAxis, 2.0, 0.25 * kPi, 1.25 * kPi);
    const TyDbCircle circle(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, 1.0);
    struct Case {
        const char* what;
        const TyDbEntity& entity;
        int mode;
        TyGePoint3d pick;
        std::vector<TyGePoint3d> expected;
    };
    const double r = std::sqrt(2.0);
    // Only the nearest cases depend on the pick point: (3, 4, 0) drops onto the line at (3, 0, 0),
    // and (9, 5, 0) is drawn towards the centre (5, 5, 0) until it meets the circle at (6, 5, 0).
    const Case cases[] = {
        {"line ends", line, 1, {}, {{0, 0, 0}, {10, 0, 0}}},
        {"line middle", line, 2, {}, {{5, 0, 0}}},
        {"line nearest", line, 10, {3, 4, 0}, {{3, 0, 0}}},
        {"line has no centre", line, 3, {}, {}},
        {"arc ends", arc, 1, {}, {{r, r, 0}, {-r, -r, 0}}},
        {"arc middle", arc, 2, {}, {{-r, r, 0}}},
        {"arc centre", arc, 3, {}, {{0, 0, 0}}},
        {"arc quadrants within its sweep", arc, 5, {}, {{0, 2, 0}, {-2, 0, 0}}},
        {"circle has no ends", circle, 1, {}, {}},
        {"circle quadrants", circle, 5, {}, {{6, 5, 0}, {5, 6, 0}, {4, 5, 0}, {5, 4, 0}}},
        {"circle nearest", circle, 10, {9, 5, 0}, {{6, 5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyGePoint3dArray points = snapsOf(c.entity, c.mode, c.pick);
        EXPECT_EQ(points.length(), int(c.expected.size()));
        for (const TyGePoint3d& expected : c.expected)
            EXPECT_TRUE(hasPoint(points, expected)) << expected.x << ", " << expected.y;
    }
    // This mode works from the last point instead of the pick point. The line from (5, 0, 0)
    // through the centre meets the circle at (5, 4, 0) and (5, 6, 0), and only the nearer one is
    // answered.
    const TyGePoint3dArray perpendicular = snapsOf(circle, 8, TyGePoint3d(), TyGePoint3d(5, 0, 0));
    ASSERT_EQ(perpendicular.length(), 1);
    EXPECT_TRUE(hasPoint(perpendicular, TyGePoint3d(5, 4, 0)));
}

TEST_F(CurveEditing, CurvesIntersectAsExtendedAndAsProjected)
{
    // The line covers x from 0 to 1 while the circle crosses the x axis at 5 - 2 = 3 and 5 + 2 =
    // 7, so they meet only when the line itself is extended. Extending the circle adds nothing, as
    // it is already whole.
    const TyDbLine shortLine(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
    const TyDbCircle circle(TyGePoint3d(5, 0, 0), TyGeVector3d::kZAxis, 2.0);
    const TyDbLine raised(TyGePoint3d(5, -5, 3), TyGePoint3d(5, 5, 3));
    const TyDbPoint point(TyGePoint3d(5, 0, 0));
    struct Case {
        const char* what;
        const TyDbEntity& first;
        const TyDbEntity& second;
        TyDb::Intersect intType;
        Tyrn::ErrorStatus status;
        std::vector<TyGePoint3d> expected;
    };
    const Case cases[] = {
        {"the short line stops before the circle", shortLine, circle, TyDb::kOnBothOperands, Tyrn::eOk, {}},
        {"extended, it passes through", shortLine, circle, TyDb::kExtendThis, Tyrn::eOk, {{3, 0, 0}, {7, 0, 0}}},
        {"only the argument extended", shortLine, circle, TyDb::kExtendArg, Tyrn::eOk, {}},
        {"a line above the circle's plane misses it", raised, circle, TyDb::kOnBothOperands, Tyrn::eOk, {}},
        {"a point is no curve", circle, point, TyDb::kOnBothOperands, Tyrn::eNotApplicable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyGePoint3dArray points;
        EXPECT_EQ(c.first.intersectWith(&c.second, c.intType, points), c.status);
        EXPECT_EQ(points.length(), int(c.expected.size()));
        for (const TyGePoint3d& expected : c.expected)
            EXPECT_TRUE(hasPoint(points, expected));
    }
    // The line at z = 3 misses the circle in space. Dropped onto the default plane it runs along x
    // = 5 from y = -5 to 5 and crosses the circle at y = 2 and -2.
    TyGePoint3dArray projected;
    EXPECT_EQ(raised.intersectWith(&circle, TyDb::kOnBothOperands, TyGePlane(), projected), Tyrn::eOk);
    ASSERT_EQ(projected.length(), 2);
    EXPECT_TRUE(hasPoint(projected, TyGePoint3d(5, 2, 0)));
    EXPECT_TRUE(hasPoint(projected, TyGePoint3d(5, -2, 0)));
    TyGePoint3dArray none;
    EXPECT_EQ(shortLine.intersectWith(nullptr, TyDb::kOnBothOperands, none), Tyrn::eInvalidInput);
}

TEST_F(CurveEditing, SnapAndGeometryOverrulesAnswerFirstWhereTheyApply)
{
    // The classes must be initialised and the hierarchy built before overrules of these classes
    // are made and registered.
    TyDbTestXAxisSnapOverrule::rxInit();
    TyDbTestNoCircleIntersections::rxInit();
    tyrxBuildClassHierarchy();
    {
        // The inner block ends the life of both overrules before their run-time classes are
        // deleted below.
        TyDbTestXAxisSnapOverrule snaps;
        TyDbTestNoCircleIntersections intersections;
        // Both are registered on the common base of lines and circles, so each is asked about
        // either kind and isApplicable alone decides which entities it answers for.
        ASSERT_EQ(TyRxOverrule::addOverrule(TyDbCurve::desc(), &snaps), Tyrn::eOk);
        ASSERT_EQ(TyRxOverrule::addOverrule(TyDbCurve::desc(), &intersections), Tyrn::eOk);
        const TyDbLine onAxis(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0));
        const TyDbLine offAxis(TyGePoint3d(0, 1, 0), TyGePoint3d(10, 1, 0));
        const TyDbCircle circle(TyGePoint3d(5, 0, 0), TyGeVector3d::kZAxis, 2.0);

        // Registration by itself changes nothing: until overruling is switched on, the line
        // answers its own two ends.
        EXPECT_EQ(snapsOf(onAxis, 1).length(), 2) << "overruling is off";
        TyRxOverrule::setIsOverruling(true);
        const TyGePoint3dArray overruled = snapsOf(onAxis, 1);
        ASSERT_EQ(overruled.length(), 1);
        EXPECT_TRUE(hasPoint(overruled, TyGePoint3d(99, 99, 99)));
        EXPECT_EQ(snapsOf(offAxis, 1).length(), 2) << "not applicable: the line's own snaps";
        TyGePoint3dArray withInsertion;
        TyArray<int> geomIds;
        EXPECT_EQ(onAxis.getOsnapPoints(1, 0, TyGePoint3d(), TyGePoint3d(), TyGeMatrix3d(), withInsertion, geomIds,
                                        TyGeMatrix3d()),
                  Tyrn::eOk);
        EXPECT_EQ(withInsertion.length(), 2) << "the overrule passes the form it does not take over on";

        TyGePoint3dArray points;
        // The entity the call is made on decides whether the overrule applies. Asked of the
        // circle, the overrule answers 7; asked of the line, the ordinary computation runs. The
        // array is still empty after the first call, so the two points come from the second.
        EXPECT_EQ(circle.intersectWith(&onAxis, TyDb::kOnBothOperands, points), Tyrn::ErrorStatus(7));
        EXPECT_EQ(onAxis.intersectWith(&circle, TyDb::kOnBothOperands, points), Tyrn::eOk);
        EXPECT_EQ(points.length(), 2);
        // The switch is static and not tied to these objects, so it is put back for the tests that
        // follow.
        TyRxOverrule::setIsOverruling(false);
    }
    deleteTyRxClass(TyDbTestXAxisSnapOverrule::desc());
    deleteTyRxClass(TyDbTestNoCircleIntersections::desc());
}
