// The geometry of section and detail symbols that the sketches, the view action and the sibling
// modules share: the side a section view looks to, the line it is kept on and moves along, the
// points of a detail boundary given as curves, the first symbols placed beside a view, and the
// sketch block's network evaluated on its own and handed back to the drawing's top-level network.
#include "SymbolGeometryTestSupport.h"

#include "assoc/TyDbAssoc2dConstraintGroup.h"
#include "assoc/TyDbAssocManager.h"
#include "assoc/TyDbAssocNetwork.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeKnotVector.h"
#include "ge/TyGeLinearEnt2d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyDbViewSketchBlockTableRecordEvaluationCallback.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"
#include "viewutil/TyDbViewRepUtilSketchGeometry.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyDbViewRepUtilViewFollowing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TyHvViewGraph;

// Checks the geometry helpers of TyDbViewRepUtil, first on bare points and curves, then on symbols
// and views of a drawing, and last on the evaluation of the sketch block's network. The early
// tests run tables of cases, with inputs beside expected outputs, and start the output variables
// at values that would show up if a call left them alone. The tests on the network register a
// TopLevelWatch as a global evaluation callback, evaluate the block, remove the watch and read
// what it saw. The watch must be removed before it goes out of scope, because it is registered by
// pointer.
constexpr double kPi = 3.141592653589793;

// The expected sides match the sign of the z part of (p - pivot) x (r - pivot): positive is left
// in third angle. From below the x axis, (0, -1) x (1, 0) gives 0 * 0 - (-1) * 1 = 1, so left;
// from above it, (0, 1) x (1, -1) gives -1, so right.
TEST(SectionViewSide, RLeftOfPAsSeenFromThePivotIsTheLeftSideInThirdAngleProjection)
{
    struct Case {
        const char* what;
        TyGePoint3d p, pivot, r;
        // The answer for third-angle projection. First-angle projection must give the opposite, so
        // one flag serves both checks.
        bool thirdAngle;
    };
    const Case cases[] = {
        {"a quarter turn counter-clockwise", {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, true},
        {"a quarter turn clockwise", {1, 0, 0}, {0, 0, 0}, {0, -1, 0}, false},
        {"about a pivot off the origin", {6, 5, 0}, {5, 5, 0}, {5, 6, 0}, true},
        {"from below the x axis to above it", {0, -1, 0}, {0, 0, 0}, {1, 0, 0}, true},
        {"from above the x axis to below it", {0, 1, 0}, {0, 0, 0}, {1, -1, 0}, false},
        {"heights play no part", {1, 0, 7}, {0, 0, -2}, {0, 1, -3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TyDbViewRepUtil::isSectionViewDirectionLeft(c.p, c.pivot, c.r,
                                                              TyDbViewRepStandard::kThirdAngleProjection),
                  c.thirdAngle);
        EXPECT_EQ(TyDbViewRepUtil::isSectionViewDirectionLeft(c.p, c.pivot, c.r,
                                                              TyDbViewRepStandard::kFirstAngleProjection),
                  !c.thirdAngle);
    }
}

// The two candidates are the lines through q perpendicular to u and to w, and p picks the nearer.
// With p at (1, 5), the normal of u = (1, 0) is the y axis, at distance 1, and the normal of w =
// (0, 1) is the x axis, at distance 5, so the first wins. The expected directions are u and w
// turned a quarter clockwise: (1, 0) becomes (0, -1) and (0, 1) becomes (1, 0).
TEST(SectionViewConstraintLine, TheLineThroughQNearerToPIsChosenTheFirstOnATie)
{
    struct Case {
        const char* what;
        TyGePoint3d p;
        TyGeVector3d u, w;
        bool first;
        TyGeVector3d direction;
    };
    const Case cases[] = {
        {"nearer to the normal of u", {1, 5, 0}, {1, 0, 0}, {0, 1, 0}, true, {0, -1, 0}},
        {"nearer to the normal of w", {5, 1, 0}, {1, 0, 0}, {0, 1, 0}, false, {1, 0, 0}},
        {"as near to both", {3, 3, 0}, {1, 0, 0}, {0, 1, 0}, true, {0, -1, 0}},
        {"the heights of u and w are dropped", {1, 5, 0}, {1, 0, 9}, {0, 1, -4}, true, {0, -1, 0}},
    };
    const TyGePoint3d q(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the wrong answer, so a call that never sets it fails the check.
        bool first = !c.first;
        TyGeLine3d line;
        TyDbViewRepUtil::getSectionViewConstraintToLine(c.p, q, c.u, c.w, first, line);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(line.pointOnLine(), q);
        EXPECT_TRUE(line.direction().isEqualTo(c.direction));
    }
}

// A closed polyline spline through the points, degree 1.
std::unique_ptr<TyGeCurve3d> polylineSpline(const TyGePoint3dArray& points)
{
    // A curve of degree 1 through n points needs n + 2 knots, with both end knots doubled so that
    // it starts and ends on the end points. Five points give 0, 0, 1, 2, 3, 4, 4. The curve is
    // closed only if the caller repeats the first point as the last.
    TyArray<double> knots;
    knots.append(0.0);
    for (int i = 0; i < points.length(); ++i)
        knots.append(double(i));
    knots.append(double(points.length() - 1));
    return std::make_unique<TyGeNurbCurve3d>(1, TyGeKnotVector(knots), points);
}

// The first point returned is the centre and the second a point that fixes the size. For straight
// sides the centre lies midway between the start and the opposite corner: (0, 0) and (10, 6) give
// (5, 3), with the start as the defining point. An arc gives its own centre and its start point,
// so radius 2 from a quarter turn on starts at (0, 2).
TEST(DetailBoundaryPoints, TheCentreAndADefiningPointComeFromEachShapeOfBoundary)
{
    struct Case {
        const char* what;
        // Shared ownership because the table is built from initializer lists, which copy their
        // elements; a unique_ptr could not be copied.
        std::vector<std::shared_ptr<TyGeCurve3d>> curves;
        bool found;
        tybr::ViewEnums::EDetailViewFenceType fence;
        TyGePoint3d centre, defining;
    };
    const auto line = [](TyGePoint3d a, TyGePoint3d b) { return std::make_shared<TyGeLineSeg3d>(a, b); };
    const Case cases[] = {
        {"no curves", {}, false, tybr::ViewEnums::eRectangularFence, {}, {}},
        {"the sides of a rectangle",
         {line({0, 0, 0}, {10, 0, 0}), line({10, 0, 0}, {10, 6, 0}), line({10, 6, 0}, {0, 6, 0})},
         true, tybr::ViewEnums::eRectangularFence, {5, 3, 0}, {0, 0, 0}},
        {"two sides that come back to the start",
         {line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {0, 0, 0})}, false, tybr::ViewEnums::eRectangularFence, {}, {}},
        {"a full circle: its centre and its start",
         {std::make_shared<TyGeCircArc3d>(TyGePoint3d(2, 3, 0), TyGeVector3d::kZAxis, 4.0)}, true,
         tybr::ViewEnums::eCircularFence, {2, 3, 0}, {6, 3, 0}},
        {"a circular arc",
         {std::make_shared<TyGeCircArc3d>(TyGePoint3d(0, 0, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0,
                                          kPi / 2, kPi)},
         true, tybr::ViewEnums::eCircularFence, {0, 0, 0}, {0, 2, 0}},
        {"a closed spline of five points",
         {polylineSpline({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 0, 0}})}, true,
         tybr::ViewEnums::eRectangularFence, {2, 1, 0}, {0, 0, 0}},
        {"a closed spline of four points", {polylineSpline({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, 0, 0}})}, false,
         tybr::ViewEnums::eRectangularFence, {}, {}},
        {"an open spline of five points",
         {polylineSpline({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 1, 0}})}, false,
         tybr::ViewEnums::eRectangularFence, {}, {}},
        {"a single line", {line({0, 0, 0}, {1, 1, 0})}, false, tybr::ViewEnums::eRectangularFence, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Holds plain pointers only; the case goes on owning the curves, which must live until the
        // call returns.
        TyArray<TyGeCurve3d*> curves;
        for (const auto& pCurve : c.curves)
            curves.append(pCurve.get());
        // The stray point must be gone afterwards in both outcomes: a boundary that is found
        // replaces it, and one that is not leaves the array empty.
        TyArray<TyGePoint3d> points{{9, 9, 9}};
        auto fence = tybr::ViewEnums::EDetailViewFenceType(0);
        EXPECT_EQ(TyDbViewRepUtil::getBoundaryPointsFromCurve(curves, points, fence), c.found);
        // Checked before the branch on found, so the failing cases are held to their fence type as
        // well.
        EXPECT_EQ(fence, c.fence);
        if (!c.found) {
            EXPECT_TRUE(points.isEmpty());
            continue;
        }
        ASSERT_EQ(points.length(), 2);
        EXPECT_EQ(points[0], c.centre);
        EXPECT_EQ(points[1], c.defining);
    }
}

using SymbolGeometry = SymbolGeometryTest;

// Unlike getBoundaryPointsFromCurve, these helpers add to the array they are given. Both take
// their start from getPointOutofView, so that point is asked for first and the rest is measured
// from it: the detail's second point is one unit on in x and y, the section line's end one unit on
// in x only.
TEST_F(SymbolGeometry, TheFirstSymbolsBesideAViewStartAtThePointOutsideItsBorder)
{
    TyGePoint3d outside;
    ASSERT_EQ(TyDbViewRepUtil::getPointOutofView(viewId(kBase), outside), Tyrn::eOk);
    TyArray<TyGePoint3d> points{{-1, -2, -3}};
    ASSERT_EQ(TyDbViewRepUtil::getDetailBoundaryPointsOutofView(viewId(kBase), points), Tyrn::eOk);
    ASSERT_EQ(points.length(), 3) << "the points already there stay";
    EXPECT_EQ(points[0], TyGePoint3d(-1, -2, -3));
    EXPECT_EQ(points[1], outside);
    EXPECT_EQ(points[2], TyGePoint3d(outside.x + 1.0, outside.y + 1.0, 0.0));

    TyArray<TyGeCurve3d*> curves;
    ASSERT_EQ(TyDbViewRepUtil::getSectionLineOutofView(viewId(kBase), curves), Tyrn::eOk);
    ASSERT_EQ(curves.length(), 1);
    // Takes ownership of the curve handed out, so that it is deleted when the test ends. The casts
    // below rely on the type check that follows.
    const std::unique_ptr<TyGeCurve3d> pLine(curves[0]);
    ASSERT_EQ(pLine->type(), TyGe::kLineSeg3d);
    EXPECT_EQ(static_cast<TyGeLineSeg3d*>(pLine.get())->startPoint(), outside);
    EXPECT_EQ(static_cast<TyGeLineSeg3d*>(pLine.get())->endPoint(), TyGePoint3d(outside.x + 1.0, outside.y, 0.0));

    // Without a view both helpers fail, and must leave the caller's arrays just as they were.
    TyArray<TyGePoint3d> untouched{{1, 1, 1}};
    TyArray<TyGeCurve3d*> none;
    EXPECT_EQ(TyDbViewRepUtil::getDetailBoundaryPointsOutofView(TyDbObjectId(), untouched), Tyrn::eNotApplicable);
    EXPECT_EQ(TyDbViewRepUtil::getSectionLineOutofView(TyDbObjectId(), none), Tyrn::eNotApplicable);
    EXPECT_EQ(untouched.length(), 1);
    EXPECT_TRUE(none.isEmpty());
}

// The direction is the end segment, taken from the end vertex inward, turned a quarter
// counter-clockwise and not scaled to unit length. The first end of the bent line runs (40, 0),
// giving (0, 40). Its last end runs from (40, 30) back to (40, 0), which is (0, -30), giving (30,
// 0).
TEST_F(SymbolGeometry, TheNormalAtAnEndOfASectionLineIsPerpendicularToItsEndSegment)
{
    const TyDbObjectId bent = addSectionLine({{0, 0, 0}, {40, 0, 0}, {40, 30, 0}}, false, viewId(kSection));
    // The two ends are judged apart. The first two vertices coincide, so that end has no
    // direction, but the last runs from (40, 30) back to (5, 5), which is (-35, -25), and turns
    // into (25, -35).
    const TyDbObjectId coincident = addSectionLine({{5, 5, 0}, {5, 5, 0}, {40, 30, 0}}, false, TyDbObjectId());
    const TyDbObjectId empty = addToLayout(new TyDbSectionSymbol);
    struct Case {
        const char* what;
        TyDbObjectId symbolId;
        bool first;
        bool found;
        TyGeVector2d direction;
    };
    const Case cases[] = {
        {"first end", bent, true, true, {0, 40}},
        {"last end", bent, false, true, {30, 0}},
        {"first two vertices at one point", coincident, true, false, {}},
        {"the last end of that line still has a length", coincident, false, true, {25, -35}},
        {"a line without points", empty, true, false, {}},
        {"no symbol", TyDbObjectId(), true, false, {}},
        {"a view is no section line", viewId(kBase), true, false, {}},
    };
    // Lies on neither section line, to show that the normal goes through the point passed in and
    // not through the end vertex.
    const TyGePoint2d through(7, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyGeLine2d line;
        EXPECT_EQ(TyDbViewRepUtil::getSectionSymbolEndNormalLine(through, c.symbolId, c.first, line), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(line.pointOnLine(), through);
        EXPECT_EQ(line.direction(), c.direction);
    }
}

// The view starts at (100, 100) and moves 10 along the normal of the end it is kept to, which is
// +y for the first end and +x for the last. Looking right, the first end moves it forward to (100,
// 110) and the last end backward to (90, 100). Looking left reverses both, to (100, 90) and (110,
// 100).
TEST_F(SymbolGeometry, ASectionViewMovesToTheSideOfItsViewingDirectionAtTheEndItIsKeptTo)
{
    bool firstAngle = false;
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kSection].borderId, TyDb::kForRead);
        ASSERT_EQ(pBorder.openStatus(), Tyrn::eOk);
        firstAngle = pBorder->isFirstAngleProjection();
    }
    // The positions in the table hold for third-angle projection, so the test stops here if the
    // views are drawn otherwise.
    ASSERT_FALSE(firstAngle) << "the plate's views are drawn in third-angle projection";
    const TyDbObjectId right = addSectionLine({{0, 0, 0}, {40, 0, 0}, {40, 30, 0}}, false, viewId(kSection));
    const TyDbObjectId left = addSectionLine({{0, 0, 0}, {40, 0, 0}, {40, 30, 0}}, true, viewId(kSection));
    struct Case {
        const char* what;
        TyDbObjectId symbolId;
        bool firstSegment;
        TyGePoint2d position;
    };
    const Case cases[] = {
        {"looking right, kept to the first segment", right, true, {100, 110}},
        {"looking right, kept to the last segment: the other way round", right, false, {90, 100}},
        {"looking left, kept to the first segment", left, true, {100, 90}},
        {"looking left, kept to the last segment", left, false, {110, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectId definitionId;
        {
            TyDbObjectPointer<TyDbViewRep> pView(viewId(kSection), TyDb::kForRead);
            definitionId = TyDbImpViewRep::of(pView.object())->cutDefinition(TyDbViewRepSectionDefinition::desc());
        }
        {
            // All the cases share the one section definition of the view, so the segment must be
            // set anew for each of them. The braces end the life of the write pointer before the
            // move is asked for.
            TyDbObjectPointer<TyDbViewRepSectionDefinition> pDefinition(definitionId, TyDb::kForWrite);
            ASSERT_EQ(pDefinition.openStatus(), Tyrn::eOk);
            pDefinition->setConstrainTo(c.firstSegment ? tybr::ViewEnums::eConstrainToFirstSegment
                                                       : tybr::ViewEnums::ESectionConstrainTo(2));
        }
        TyGePoint2d position;
        ASSERT_TRUE(TyDbViewRepUtil::getSectionViewMoveLine(viewId(kSection), mGraph[kSection].borderId, c.symbolId,
                                                            {100, 100}, 10.0, position));
        EXPECT_EQ(position, c.position);
    }
    // One point serves the three failing calls and is compared once at the end, so none of them
    // may write to it. The first two differ from calls that succeeded in the loop by a null id
    // alone.
    TyGePoint2d untouched(1, 2);
    EXPECT_FALSE(TyDbViewRepUtil::getSectionViewMoveLine(viewId(kSection), TyDbObjectId(), right, {100, 100}, 10.0,
                                                         untouched));
    EXPECT_FALSE(TyDbViewRepUtil::getSectionViewMoveLine(viewId(kSection), mGraph[kSection].borderId,
                                                         TyDbObjectId(), {100, 100}, 10.0, untouched));
    EXPECT_FALSE(TyDbViewRepUtil::getSectionViewMoveLine(viewId(kBase), mGraph[kBase].borderId, right, {100, 100},
                                                         10.0, untouched))
        << "a view that is no section view is kept to no segment";
    EXPECT_EQ(untouched, TyGePoint2d(1, 2));
}

// Notes, for every constraint group evaluated, whether the drawing's top-level network held the
// sketch block's network at that moment.
class TopLevelWatch : public TyDbAssocEvaluationCallback {
public:
    TopLevelWatch(TyDbDatabase* pDatabase, const TyDbObjectId& networkId)
        : mpDatabase(pDatabase), mNetworkId(networkId)
    {
    }
    // Called for the actions of other kinds too. The cast gives null for those, and they leave no
    // entry.
    void beginActionEvaluation(TyDbAssocAction* pAction) override
    {
        if (!TyDbAssoc2dConstraintGroup::cast(pAction))
            return;
        TyDbObjectPointer<TyDbAssocNetwork> pTopLevel(TyDbAssocNetwork::getInstanceFromDatabase(mpDatabase, false),
                                                      TyDb::kForRead);
        // A top-level network that cannot be opened counts as not holding the network, so "group
        // alone" by itself does not prove that it was there. The test also checks with
        // heldByTopLevel before and after the evaluation.
        const bool held = pTopLevel.openStatus() == Tyrn::eOk && pTopLevel->getActions().contains(mNetworkId);
        mSeen.push_back(held ? "group held" : "group alone");
    }

    // One entry for each constraint group whose evaluation began, in order. Empty means that none
    // did.
    std::vector<std::string> mSeen;

private:
    // Not owned; the database must outlive the watch.
    TyDbDatabase* mpDatabase;
    TyDbObjectId mNetworkId;
};

// The same question as the watch asks, but put from outside an evaluation. A failed open gives
// false.
bool heldByTopLevel(TyDbDatabase* pDatabase, const TyDbObjectId& networkId)
{
    TyDbObjectPointer<TyDbAssocNetwork> pTopLevel(TyDbAssocNetwork::getInstanceFromDatabase(pDatabase, false),
                                                  TyDb::kForRead);
    return pTopLevel.openStatus() == Tyrn::eOk && pTopLevel->getActions().contains(networkId);
}

// Goes from the manager's block reference to the block it shows. The id is null when the reference
// cannot be opened.
TyDbObjectId sketchBlockOf(const TyRxSketchManager& manager)
{
    TyDbObjectPointer<TyDbBlockReference> pReference(manager.sketchBlockReference(), TyDb::kForRead);
    return pReference.openStatus() == Tyrn::eOk ? pReference->blockTableRecord() : TyDbObjectId();
}

// Runs from the least to the most: no callback, a block without a network, then a block whose
// network holds a constraint group. In the last case the network has to leave the top-level
// network for the time of the evaluation and be back in it afterwards.
TEST_F(SymbolGeometry, TheSketchBlockIsEvaluatedAloneWithItsConstraintGroupsAndHandedBack)
{
    const TyDbObjectId blockId = sketchBlockOf(parentManager());
    ASSERT_FALSE(blockId.isNull());
    EXPECT_EQ(TyDbViewRepUtil::evaluateViewSketchBlockTableRecord(nullptr), Tyrn::eNotApplicable);
    {
        SCOPED_TRACE("a sketch block without a network of its own");
        // Makes sure that the symbols of the fixture have not given the block a network yet.
        // Having nothing to evaluate is then a success and not an error.
        ASSERT_TRUE(TyDbAssocNetwork::getInstanceFromObject(blockId, false, true).isNull());
        TopLevelWatch watch(mpDatabase.get(), TyDbObjectId());
        ASSERT_EQ(TyDbAssocManager::addGlobalEvaluationCallback(&watch, 100), Tyrn::eOk);
        TyDbViewSketchBlockTableRecordEvaluationCallback callback(&parentManager(), blockId,
                                                                  kModifyObjectsAssocEvaluationMode);
        // An EXPECT and not an ASSERT, because a failing ASSERT would return at once and leave the
        // watch registered after its life has ended.
        EXPECT_EQ(TyDbViewRepUtil::evaluateViewSketchBlockTableRecord(&callback), Tyrn::eOk);
        TyDbAssocManager::removeGlobalEvaluationCallback(&watch);
        EXPECT_TRUE(watch.mSeen.empty());
    }
    // A rectangular detail boundary keeps its sketch square with a constraint group of the
    // sketch block's network.
    const TyDbObjectId boundaryId =
        addDetailBoundary(TyDbDetailSymbol::kRectangular, {120, 60, 0}, 20.0, viewId(kDetail));
    const TyDbObjectId groupId = sketchOf(boundaryId)->getConstraintGroup();
    ASSERT_FALSE(groupId.isNull());
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(blockId, false, true);
    ASSERT_FALSE(networkId.isNull());
    // The evaluation needs this: for a network that the top-level network does not hold it returns
    // eNotInList, as the next test shows.
    ASSERT_TRUE(heldByTopLevel(mpDatabase.get(), networkId));
    {
        // Marks the group as up to date, so that it has no reason of its own to be evaluated; the
        // entry in the watch can then only come from the call marking it again.
        TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(groupId, TyDb::kForWrite);
        pGroup->setStatus(kIsUpToDateAssocStatus, false, false);
    }
    TopLevelWatch watch(mpDatabase.get(), networkId);
    ASSERT_EQ(TyDbAssocManager::addGlobalEvaluationCallback(&watch, 100), Tyrn::eOk);
    TyDbViewSketchBlockTableRecordEvaluationCallback callback(&parentManager(), blockId,
                                                              kModifyObjectsAssocEvaluationMode);
    EXPECT_EQ(TyDbViewRepUtil::evaluateViewSketchBlockTableRecord(&callback), Tyrn::eOk);
    TyDbAssocManager::removeGlobalEvaluationCallback(&watch);
    // Compares the whole list, so a second evaluation of the group would fail here too.
    EXPECT_EQ(watch.mSeen, (std::vector<std::string>{"group alone"}))
        << "the up-to-date group is marked for evaluation, and evaluated outside the top-level network";
    EXPECT_TRUE(heldByTopLevel(mpDatabase.get(), networkId)) << "the network is handed back";
    TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(groupId, TyDb::kForRead);
    // The status was set to this same value before the call, so it says something only together
    // with the watch's entry: the group was evaluated and came out up to date.
    EXPECT_EQ(pGroup->status(), kIsUpToDateAssocStatus);
}

// Refusing has to leave things as they are: no group is evaluated, and the network is not put into
// the top-level network on the way out.
TEST_F(SymbolGeometry, ANetworkTheTopLevelNetworkDoesNotHoldIsNotEvaluated)
{
    const TyDbObjectId boundaryId =
        addDetailBoundary(TyDbDetailSymbol::kRectangular, {120, 60, 0}, 20.0, viewId(kDetail));
    // Without a group the watch would stay empty whatever happened, and its check below would show
    // nothing.
    ASSERT_FALSE(sketchOf(boundaryId)->getConstraintGroup().isNull());
    const TyDbObjectId blockId = sketchBlockOf(parentManager());
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(blockId, false, true);
    {
        TyDbObjectPointer<TyDbAssocNetwork> pTopLevel(TyDbAssocNetwork::getInstanceFromDatabase(mpDatabase.get(), false),
                                                      TyDb::kForWrite);
        // Takes the network out by hand, which is the one difference from the evaluation that
        // succeeds in the test above. The write pointer ends with the braces, before the
        // evaluation starts.
        ASSERT_EQ(pTopLevel->removeAction(networkId, false), Tyrn::eOk);
    }
    TopLevelWatch watch(mpDatabase.get(), networkId);
    ASSERT_EQ(TyDbAssocManager::addGlobalEvaluationCallback(&watch, 100), Tyrn::eOk);
    TyDbViewSketchBlockTableRecordEvaluationCallback callback(&parentManager(), blockId,
                                                              kModifyObjectsAssocEvaluationMode);
    // A block with no network at all gives eOk; one whose network is out of place gives this
    // error, so a caller can tell the two apart.
    EXPECT_EQ(TyDbViewRepUtil::evaluateViewSketchBlockTableRecord(&callback), Tyrn::eNotInList);
    TyDbAssocManager::removeGlobalEvaluationCallback(&watch);
    EXPECT_TRUE(watch.mSeen.empty());
    EXPECT_FALSE(heldByTopLevel(mpDatabase.get(), networkId));
}

}
