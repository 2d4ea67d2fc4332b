// The section-line geometry check fed with drawing objects: lines, lightweight and 2D
// polylines, what each answers, which segments it leaves in the checker, and a refused object
// leaving the checker as it was.
#include "TyHvHost.h"

#include "db/TyDb2dPolyline.h"
#include "db/TyDb2dVertex.h"
#include "db/TyDbCircle.h"
#include "db/TyDbLine.h"
#include "db/TyDbPolyline.h"
#include "symbols/TyDbViewSymbolGeomChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Points = std::vector<TyGePoint3d>;
using Status = TyRxSketchObject::TyHvSketchObjValidateStatus;
using Make = std::function<std::unique_ptr<TyDbObject>()>;

// Starts the host before each test and stops it after; the objects and checkers are locals of the
// test bodies, so they are gone before TearDown runs.
class ViewSymbolGeomCheckerObjectTest : public ::testing::Test {
protected:
    void SetUp() override { TyHvHost::start(); }
    void TearDown() override { TyHvHost::stop(); }
};

// A lightweight polyline through the points (x, y) with a bulge per point (0 where none is
// given), at the elevation, with the normal.
Make polyline(const Points& points, bool closed = false, const std::vector<double>& bulges = {},
              double elevation = 0.0, const TyGeVector3d& normal = TyGeVector3d::kZAxis)
{
    // The lambda captures its arguments by copy, so a maker kept in a table outlives the temporary
    // point lists it was built from. Each call builds a new object.
    return [=]() -> std::unique_ptr<TyDbObject> {
        auto pPolyline = std::make_unique<TyDbPolyline>();
        // Only x and y go into a vertex; the height comes from the elevation alone, so a z given
        // in the points is dropped. A bulge list shorter than the points is filled up with 0:
        // {0.5} with two points gives 0.5 at vertex 0 and 0 at vertex 1.
        for (size_t i = 0; i < points.size(); ++i)
            pPolyline->addVertexAt(unsigned(i), TyGePoint2d(points[i].x, points[i].y), i < bulges.size() ? bulges[i] : 0.0);
        pPolyline->setClosed(closed);
        pPolyline->setNormal(normal);
        pPolyline->setElevation(elevation);
        return pPolyline;
    };
}

// A 2D polyline through the points; the vertices at the indices in `controls` are spline
// control vertices.
Make polyline2d(const Points& points, const std::vector<size_t>& controls = {}, double elevation = 0.0,
                const TyGeVector3d& normal = TyGeVector3d::kZAxis, bool closed = false)
{
    return [=]() -> std::unique_ptr<TyDbObject> {
        auto pPolyline = std::make_unique<TyDb2dPolyline>();
        for (size_t i = 0; i < points.size(); ++i) {
            // Nothing here deletes the vertex: after appendVertex the polyline is relied on to
            // look after it.
            auto* pVertex = new TyDb2dVertex(points[i]);
            // The indices count from 0, so {1} with three points marks the middle one.
            if (std::find(controls.begin(), controls.end(), i) != controls.end())
                pVertex->setVertexType(TyDb::k2dSplineCtlVertex);
            pPolyline->appendVertex(pVertex);
        }
        pPolyline->setNormal(normal);
        pPolyline->setElevation(elevation);
        // An open polyline is left as constructed; makeClosed is called only when asked for.
        if (closed)
            pPolyline->makeClosed();
        return pPolyline;
    };
}

Make line(const TyGePoint3d& start, const TyGePoint3d& end)
{
    return [=]() -> std::unique_ptr<TyDbObject> { return std::make_unique<TyDbLine>(start, end); };
}

// The answer of getPolyline is dropped, since the tests here compare only the points. They are
// copied into a std::vector so that they compare directly with the expected lists in the tables.
Points chainOf(const TyDbViewSymbolGeomChecker& checker)
{
    TyArray<TyGePoint3d> points;
    checker.getPolyline(points);
    return Points(points.begin(), points.end());
}

}

// Each case gives one object to a checker of its own and compares both the status and the chain
// left behind. For a refused object that chain has to be empty, even where its first segments were
// acceptable on their own.
TEST_F(ViewSymbolGeomCheckerObjectTest, EachKindOfObjectGivesItsSegmentsOrTheReasonItIsRefused)
{
    // Leans 45 degrees from the z axis and is not of unit length.
    const TyGeVector3d tilted(1, 0, 1);
    // `closedAllowed` goes to the checker's constructor, not to the object; whether the object
    // itself is closed is settled by its maker.
    struct Case {
        const char* what;
        Make make;
        bool closedAllowed;
        Status expected;
        Points chain;   // what the checker holds afterwards
    };
    // The plane test is tight: an end at z = 1e-5 is already refused. It also covers a polyline
    // that yields no segment, as one vertex at elevation 2 is refused while one at 0 is valid with
    // an empty chain. An allowed closed polyline hands back its three corners without repeating
    // the first. In the crossing case the last segment, (10, 10) to (5, -5), reaches y = 0 at x =
    // 6.67, inside the first one; in the doubling-back case it returns along the first from x = 10
    // to 5.
    const Case cases[] = {
        {"a line", line({0, 0, 0}, {10, 0, 0}), false, TyRxSketchObject::kSketchValid, {{0, 0, 0}, {10, 0, 0}}},
        {"a line with an end off the plane", line({0, 0, 0}, {10, 0, 1e-5}), false,
         TyRxSketchObject::kSketchWrongGeometry, {}},
        {"a polyline of three points in a row", polyline({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}), false,
         TyRxSketchObject::kSketchValid, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}},
        {"a polyline without vertices", polyline({}), false, TyRxSketchObject::kSketchValid, {}},
        {"a polyline of one vertex", polyline({{3, 4, 0}}), false, TyRxSketchObject::kSketchValid, {}},
        {"a polyline of one vertex off the plane", polyline({{3, 4, 0}}, false, {}, 2.0), false,
         TyRxSketchObject::kSketchWrongGeometry, {}},
        {"a polyline whose normal is not the z axis", polyline({{0, 0, 0}, {10, 0, 0}}, false, {}, 0.0, tilted), false,
         TyRxSketchObject::kSketchWrongGeometry, {}},
        {"a closed polyline where closed chains are refused",
         polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true), false, TyRxSketchObject::kSketchNotOpenChain, {}},
        {"a closed polyline where closed chains are allowed",
         polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true), true, TyRxSketchObject::kSketchValid,
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"a polyline with an arc", polyline({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}, false, {0.0, 0.5}), false,
         TyRxSketchObject::kSketchHasArc, {}},
        {"a polyline off the plane", polyline({{0, 0, 0}, {10, 0, 0}}, false, {}, 1.0), false,
         TyRxSketchObject::kSketchWrongGeometry, {}},
        {"an arc prevails over a polyline off the plane", polyline({{0, 0, 0}, {10, 0, 0}}, false, {0.5}, 1.0), false,
         TyRxSketchObject::kSketchHasArc, {}},
        {"a polyline doubling back over itself", polyline({{0, 0, 0}, {10, 0, 0}, {5, 0, 0}}), false,
         TyRxSketchObject::kSketchOverlapping, {}},
        {"a polyline crossing itself", polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, -5, 0}}), false,
         TyRxSketchObject::kSketchSelfIntersecting, {}},
        {"a 2D polyline", polyline2d({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}), false, TyRxSketchObject::kSketchValid,
         {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}},
        {"a 2D polyline passes over its spline control vertices",
         polyline2d({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, {1}), false, TyRxSketchObject::kSketchValid,
         {{0, 0, 0}, {10, 0, 0}}},
        {"a 2D polyline off elevation 0", polyline2d({{0, 0, 0}, {10, 0, 0}}, {}, 0.5), false,
         TyRxSketchObject::kSketchWrongGeometry, {}},
        {"a 2D polyline whose normal is not the z axis", polyline2d({{0, 0, 0}, {10, 0, 0}}, {}, 0.0, tilted), false,
         TyRxSketchObject::kSketchWrongGeometry, {}},
        {"a closed 2D polyline where closed chains are refused",
         polyline2d({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {}, 0.0, TyGeVector3d::kZAxis, true), false,
         TyRxSketchObject::kSketchNotOpenChain, {}},
        {"a circle adds nothing",
         [] { return std::unique_ptr<TyDbObject>(new TyDbCircle({0, 0, 0}, TyGeVector3d::kZAxis, 5.0)); }, false,
         TyRxSketchObject::kSketchValid, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TyDbObject> pObject = c.make();
        // A new checker per case, since segments left from the case before would be tested against
        // this one's.
        TyDbViewSymbolGeomChecker checker(c.closedAllowed);
        EXPECT_EQ(checker.addSegment(pObject.get()), c.expected);
        // Checked for refused objects too, where a leftover segment would show as a chain that is
        // not empty.
        EXPECT_EQ(chainOf(checker), c.chain);
    }
}

// A polyline is taken whole or not at all: when a later segment is refused, the earlier ones go
// and the links they made to existing segments are undone.
TEST_F(ViewSymbolGeomCheckerObjectTest, ARefusedObjectLeavesTheCheckerAsItWas)
{
    TyDbViewSymbolGeomChecker checker(false);
    TyDbLine first({0, 0, 0}, {10, 0, 0});
    // The rest of the test builds on this segment, so a failure here ends it.
    ASSERT_EQ(checker.addSegment(&first), TyRxSketchObject::kSketchValid);
    // Its first segment joins the line's end before its last one crosses the line.
    const std::unique_ptr<TyDbObject> pCrossing = polyline({{10, 0, 0}, {10, 10, 0}, {5, -5, 0}})();
    // The polyline's second segment runs from (10, 10) to (5, -5) and crosses the line at about
    // (6.67, 0). By then its first segment, (10, 0) to (10, 10), has passed the checks.
    EXPECT_EQ(checker.addSegment(pCrossing.get()), TyRxSketchObject::kSketchSelfIntersecting);
    ASSERT_EQ(checker.segments().length(), 1);
    // The line's end at (10, 0) must be free again; a link left here would refer to a segment the
    // checker no longer holds.
    EXPECT_EQ(checker.segments()[0]->pEndLink, nullptr);
    TyDbLine next({10, 0, 0}, {10, 10, 0});
    // This is the same stretch as the refused polyline's first segment, so a remnant of that one
    // would lie along it and get it refused.
    EXPECT_EQ(checker.addSegment(&next), TyRxSketchObject::kSketchValid);
    EXPECT_EQ(chainOf(checker), (Points{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
}

// The list form answers only true or false, not the reason. Rollback covers just the object that
// is refused: what came before it in the list stays in the checker.
TEST_F(ViewSymbolGeomCheckerObjectTest, ObjectsAreTakenInOrderUntilOneIsRefused)
{
    struct Case {
        const char* what;
        std::vector<Make> makes;
        bool expected;
        Points chain;
    };
    // An empty list counts as success. In the last case the bulge of 0.5 on the polyline's first
    // vertex makes it an arc, so the answer is false and the chain is still the first line, (0, 0)
    // to (10, 0).
    const Case cases[] = {
        {"none", {}, true, {}},
        {"a line and a polyline going on from it",
         {line({0, 0, 0}, {10, 0, 0}), polyline({{10, 0, 0}, {10, 10, 0}, {20, 10, 0}})}, true,
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}},
        {"a polyline with an arc after a line",
         {line({0, 0, 0}, {10, 0, 0}), polyline({{10, 0, 0}, {10, 10, 0}}, false, {0.5}),
          line({20, 0, 0}, {30, 0, 0})},
         false, {{0, 0, 0}, {10, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // `objects` owns and `pointers` only borrows. When the vector grows it moves the
        // unique_ptrs, not the objects, so the pointers already collected stay valid.
        std::vector<std::unique_ptr<TyDbObject>> objects;
        TyArray<TyDbObject*> pointers;
        for (const Make& make : c.makes) {
            objects.push_back(make());
            pointers.append(objects.back().get());
        }
        TyDbViewSymbolGeomChecker checker(false);
        EXPECT_EQ(checker.addSegments(pointers), c.expected);
        EXPECT_EQ(chainOf(checker), c.chain);
    }
}
