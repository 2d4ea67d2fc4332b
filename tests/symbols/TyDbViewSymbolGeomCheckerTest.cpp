// The section-line geometry check: which segments it takes, how it links them, and the chain
// it hands back.
#include "symbols/TyDbViewSymbolGeomChecker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Points = std::vector<TyGePoint3d>;
using Status = TyRxSketchObject::TyHvSketchObjValidateStatus;

// `formed` receives the answer of getPolyline, kept apart from the points because the two can
// differ: a chain that is not whole may still hand back some points.
Points chainOf(const TyDbViewSymbolGeomChecker& checker, bool& formed)
{
    TyArray<TyGePoint3d> points;
    formed = checker.getPolyline(points);
    return Points(points.begin(), points.end());
}

}

// Tests the overload that takes two end points, with one earlier segment and one added. Sharing an
// end is allowed; an end inside the other segment, a crossing or a common stretch is not.
TEST(ViewSymbolGeomChecker, ASegmentMayMeetEarlierOnesOnlyAtSharedEnds)
{
    struct Case {
        const char* what;
        Points earlier;   // the end points of one earlier segment
        Points added;
        Status expected;
    };
    // Touching is tested both ways round, with the end on the earlier segment and on the added
    // one. The overlap case shares x = 5 to 10. Crossings are judged in x and y only: the segment
    // at z = 3 passes above (5, 0) and still counts as self-intersecting. A zero-length segment on
    // a shared end is valid and is stored like the others.
    const Case cases[] = {
        {"joined end to start", {{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}, TyRxSketchObject::kSketchValid},
        {"apart", {{0, 0, 0}, {10, 0, 0}}, {{0, 5, 0}, {10, 5, 0}}, TyRxSketchObject::kSketchValid},
        {"crossing", {{0, 0, 0}, {10, 0, 0}}, {{5, -5, 0}, {5, 5, 0}}, TyRxSketchObject::kSketchSelfIntersecting},
        {"ending inside the other", {{0, 0, 0}, {10, 0, 0}}, {{5, 0, 0}, {5, 5, 0}},
         TyRxSketchObject::kSketchSelfIntersecting},
        {"the other ending inside it", {{5, 0, 0}, {5, 5, 0}}, {{0, 0, 0}, {10, 0, 0}},
         TyRxSketchObject::kSketchSelfIntersecting},
        {"along a stretch of the other", {{0, 0, 0}, {10, 0, 0}}, {{5, 0, 0}, {15, 0, 0}},
         TyRxSketchObject::kSketchOverlapping},
        {"collinear, touching at an end", {{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {20, 0, 0}},
         TyRxSketchObject::kSketchValid},
        {"crossing seen from above, apart in z", {{0, 0, 0}, {10, 0, 0}}, {{5, -5, 3}, {5, 5, 3}},
         TyRxSketchObject::kSketchSelfIntersecting},
        {"of zero length on the other's end", {{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 0, 0}},
         TyRxSketchObject::kSketchValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbViewSymbolGeomChecker checker(false);
        // The first segment has nothing to meet, so it must be valid; otherwise the second status
        // would tell nothing.
        ASSERT_EQ(checker.addSegment(c.earlier[0], c.earlier[1]), TyRxSketchObject::kSketchValid);
        EXPECT_EQ(checker.addSegment(c.added[0], c.added[1]), c.expected);
        // A valid segment makes two; a refused one must not be stored, which leaves the earlier
        // one alone.
        EXPECT_EQ(checker.segments().length(), c.expected == TyRxSketchObject::kSketchValid ? 2 : 1);
    }
}

// Links follow from matching ends, not from the order or direction in which segments are added.
// The chain is then read from an end that has no neighbour.
TEST(ViewSymbolGeomChecker, SegmentsLinkIntoOneChainFromAFreeEnd)
{
    struct Case {
        const char* what;
        bool closedAllowed;
        std::vector<Points> segments;
        bool formed;
        Points chain;
    };
    // A segment drawn from (10, 10) to (10, 0) is read in reverse when the chain reaches it at
    // (10, 0). In the out-of-order case the third segment bridges the first two, giving four
    // points. With two pieces the answer is false, yet the first piece is handed back. A loop that
    // is not allowed gives no points, while an allowed one repeats its start as the fourth point.
    const Case cases[] = {
        {"in order", false, {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}}, true,
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"the second drawn backwards", false, {{{0, 0, 0}, {10, 0, 0}}, {{10, 10, 0}, {10, 0, 0}}}, true,
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"added out of order", false,
         {{{10, 0, 0}, {10, 10, 0}}, {{20, 10, 0}, {30, 10, 0}}, {{10, 10, 0}, {20, 10, 0}}}, true,
         {{10, 0, 0}, {10, 10, 0}, {20, 10, 0}, {30, 10, 0}}},
        {"two pieces", false, {{{0, 0, 0}, {10, 0, 0}}, {{0, 5, 0}, {10, 5, 0}}}, false, {{0, 0, 0}, {10, 0, 0}}},
        {"a closed loop refused", false,
         {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}, {{10, 10, 0}, {0, 0, 0}}}, false, {}},
        {"a closed loop allowed ends where it starts", true,
         {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}, {{10, 10, 0}, {0, 0, 0}}}, true,
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}},
        {"nothing", false, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbViewSymbolGeomChecker checker(c.closedAllowed);
        // Each segment must be accepted, also those of the loop that is refused: its closing
        // segment is valid here, and only getPolyline answers false.
        for (const Points& segment : c.segments)
            ASSERT_EQ(checker.addSegment(segment[0], segment[1]), TyRxSketchObject::kSketchValid);
        bool formed = false;
        const Points chain = chainOf(checker, formed);
        EXPECT_EQ(formed, c.formed);
        EXPECT_EQ(chain, c.chain);
    }
}

// The overload for a point list answers with a bool. Unlike the one for two end points, it refuses
// a point off the plane.
TEST(ViewSymbolGeomChecker, PointListsStayInTheDrawingPlane)
{
    struct Case {
        const char* what;
        Points points;
        bool expected;
    };
    // An empty list is accepted. The last case fails because (10, 10) to (5, -5) crosses the first
    // segment at about x = 6.67.
    const Case cases[] = {
        {"empty", {}, true},
        {"a zig-zag", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}, true},
        {"a point above the plane", {{0, 0, 0}, {10, 0, 1e-5}}, false},
        {"crossing itself", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, -5, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbViewSymbolGeomChecker checker(false);
        TyArray<TyGePoint3d> points;
        for (const TyGePoint3d& point : c.points)
            points.append(point);
        EXPECT_EQ(checker.addSegments(points), c.expected);
    }
}
