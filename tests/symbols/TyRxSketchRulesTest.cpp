// The rules a section or detail definition must meet, the repairs that bring it back within
// them, its comparison with the last-evaluated copy, its curves and sub-entities, and the
// constraints that keep a rectangular detail boundary rectangular.
#include "TyHvSketchFixture.h"

#include "assoc/TyDbAssoc2dConstraintGroup.h"
#include "db/TyDbArc.h"
#include "db/TyDbCircle.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "symbols/TyRxImpSketchObject.h"
#include "symbols/TyRxSketchClasses.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<TyGePoint2d>;
using Status = TyRxSketchObject::TyHvSketchObjValidateStatus;

// A definition as the user left it: its points, closed flag and bulges.
struct Shape {
    // Not explicit and with defaults, so a table row can write a shape as bare braces: the points
    // first, then the closed flag and the bulges when the case needs them.
    Shape(Points points_, bool closed_ = false, std::vector<double> bulges_ = {})
        : points(std::move(points_)), closed(closed_), bulges(std::move(bulges_))
    {
    }
    Points points;
    bool closed;
    // Bulge i bends the segment that leaves vertex i, and 0 leaves it straight. The list may be
    // shorter than the points: {0.0, 0.5} on three vertices bends the second segment.
    std::vector<double> bulges;
};

// Reads the vertices in order and nothing else. Bulges and the closed flag don't show in the
// result, so a test that cares about them must check them another way, for instance through
// validate().
Points polylinePoints(const TyDbObjectId& id)
{
    TyDbObjectPointer<TyDbPolyline> pPolyline(id, TyDb::kForRead);
    Points points;
    for (unsigned int i = 0; i < pPolyline->numVerts(); ++i) {
        TyGePoint2d point;
        pPolyline->getPointAt(i, point);
        points.push_back(point);
    }
    return points;
}

// Gives the tests a symbol to attach sketches to. Validation refuses a sketch without one before
// its geometry can matter, so sketchOf() sets the symbol along with the definition.
class SketchRules : public TyHvSketchTest {
protected:
    void SetUp() override
    {
        TyHvSketchTest::SetUp();
        // A fatal assertion in the base SetUp() returns from that function alone, not from this
        // one. Without this check the line below would be added to a drawing that may not have
        // been set up.
        if (HasFatalFailure())
            return;
        // A plain line is enough here: the rules under test need a symbol's id, not a real section
        // or detail symbol.
        mSymbolId = addToLayout(new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0)));
    }

    // A new sketch of class T defining the symbol stand-in with a polyline of the shape.
    template <class T>
    T* sketchOf(const Shape& shape)
    {
        T* pSketch = manager().create<T>();
        pSketch->setSymbolObjId(mSymbolId);
        pSketch->setDefinitionEntityId(addPolyline(shape.points, shape.closed, shape.bulges));
        return pSketch;
    }

    TyDbObjectId mSymbolId;
};

// Keeps the order of the curves, so comparing the result with an expected list checks count, kind
// and order at once.
std::vector<TyGe::EntityId> kindsOf(const TyArray<TyGeCurve3d*>& curves)
{
    std::vector<TyGe::EntityId> kinds;
    for (const TyGeCurve3d* pCurve : curves)
        kinds.push_back(pCurve->type());
    return kinds;
}

// The curves that getGeometry() hands out belong to the caller. Emptying the array after deleting
// them leaves no dangling pointers and lets the same array be passed to the next getGeometry()
// call.
void deleteCurves(TyArray<TyGeCurve3d*>& curves)
{
    for (TyGeCurve3d* pCurve : curves)
        delete pCurve;
    curves.removeAll();
}

}

// ----- Section definitions

TEST_F(SketchRules, SectionDefinitionsAreCheckedAsOneOpenChainOfStraightSegments)
{
    struct Case {
        const char* what;
        Shape shape;
        Status expected;
    };
    // The crossing case goes from (10, 10) to (5, -5) and cuts the first segment at about (6.67,
    // 0). Doubling back runs along the first segment from x = 10 to x = 5, so it is an overlap and
    // not a crossing. Coming back to the start is refused although the closed flag is off: the
    // chain must be open in its geometry too.
    const Case cases[] = {
        {"two straight segments", {{{0, 0}, {10, 0}, {10, 10}}}, TyRxSketchObject::kSketchValid},
        {"an arc segment", {{{0, 0}, {10, 0}, {10, 10}}, false, {0.0, 0.5}}, TyRxSketchObject::kSketchHasArc},
        {"closed", {{{0, 0}, {10, 0}, {10, 10}}, true}, TyRxSketchObject::kSketchNotOpenChain},
        {"crossing itself", {{{0, 0}, {10, 0}, {10, 10}, {5, -5}}}, TyRxSketchObject::kSketchSelfIntersecting},
        {"doubling back over itself", {{{0, 0}, {10, 0}, {5, 0}}}, TyRxSketchObject::kSketchOverlapping},
        {"every vertex on the first", {{{3, 3}, {3, 3}, {3, 3}}}, TyRxSketchObject::kSketchDegenerate},
        {"a single vertex", {{{3, 3}}}, TyRxSketchObject::kSketchDegenerate},
        {"a zero-length segment is linked to its neighbour", {{{0, 0}, {10, 0}, {10, 0}, {10, 10}}},
         TyRxSketchObject::kSketchValid},
        {"coming back to its start", {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}, TyRxSketchObject::kSketchNotOpenChain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sketchOf<TyRxSectionSketch>(c.shape)->validate(), c.expected);
    }

    // These three sketches are built by hand, since sketchOf() would give them both a symbol and a
    // polyline. Each lacks one thing or has the wrong kind of entity, so the expected status can
    // have one cause.
    TyRxSectionSketch* pNoSymbol = manager().create<TyRxSectionSketch>();
    TyRxSectionSketch* pNoDefinition = manager().create<TyRxSectionSketch>();
    pNoDefinition->setSymbolObjId(mSymbolId);
    TyRxSectionSketch* pCircle = manager().create<TyRxSectionSketch>();
    pCircle->setSymbolObjId(mSymbolId);
    // The symbol is set and the definition exists, but it is no polyline: the kind of entity is
    // what gets refused.
    pCircle->setDefinitionEntityId(addToSketchBlock(new TyDbCircle(TyGePoint3d(0, 0, 0), TyGeVector3d::kZAxis, 5)));
    pNoSymbol->setDefinitionEntityId(addPolyline({{0, 0}, {10, 0}}, false));
    EXPECT_EQ(pNoDefinition->validate(), TyRxSketchObject::kSketchNoDefinition);
    EXPECT_EQ(pNoSymbol->validate(), TyRxSketchObject::kSketchNoSymbol);
    EXPECT_EQ(pCircle->validate(), TyRxSketchObject::kSketchWrongGeometry);
}

TEST_F(SketchRules, SectionRepairStraightensArcsDropsZeroSegmentsOrTakesBackTheCopy)
{
    struct Case {
        const char* what;
        Shape shape;
        // What the user did after the copy was taken: the definition now has these points.
        Points edited;
        bool expected;
        Points after;
    };
    // The points the sketch is defined with, and so those of its last-evaluated copy, in the cases
    // where the copy must come back.
    const Points copied = {{0, 0}, {10, 0}, {10, 10}};
    // The first case loses its repeated (10, 0), going from four vertices to three, and its bulge
    // of 0.3. The last two can't be mended by straightening or dropping segments, as no open chain
    // would be left of the user's outline, so the points of the copy replace the edited ones.
    const Case cases[] = {
        {"an arc and a zero-length segment", {{{0, 0}, {10, 0}, {10, 0}, {10, 10}}, false, {0.3, 0.0, 0.0}},
         {},
         true,
         {{0, 0}, {10, 0}, {10, 10}}},
        {"closed by the user", {copied, true}, {}, true, copied},
        {"coming back to its start: the copy comes back", {copied}, {{0, 0}, {10, 0}, {0, 0}}, true, copied},
        {"every vertex on one point: the copy comes back", {copied}, {{4, 4}, {4, 4}, {4, 4}}, true, copied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyRxSectionSketch* pSketch = sketchOf<TyRxSectionSketch>(c.shape);
        // The pointer lives in this block so that the polyline is closed again before repair() has
        // to open it. The loop moves existing vertices and adds none, so an edit must not list
        // more points than the shape has.
        if (!c.edited.empty()) {
            TyDbObjectPointer<TyDbPolyline> pPolyline(pSketch->definitionEntityId(), TyDb::kForWrite);
            for (unsigned int i = 0; i < c.edited.size(); ++i)
                pPolyline->setPointAt(i, c.edited[i]);
        }
        EXPECT_EQ(pSketch->repair(), c.expected);
        EXPECT_EQ(polylinePoints(pSketch->definitionEntityId()), c.after);
        // Also covers what the points can't show: a bulge left behind or a closed flag still set
        // would give another status here.
        EXPECT_EQ(pSketch->validate(), TyRxSketchObject::kSketchValid);
    }
}

TEST_F(SketchRules, ADefinitionDiffersFromItsCopyByCountNormalPointsOrBulges)
{
    struct Case {
        const char* what;
        void (*edit)(TyDbPolyline&);
        bool expected;
    };
    // The comparison has a tolerance: a shift of 1e-8 counts as no change, a shift of 2 units
    // does. An erased definition is reported as not different, so a caller can't use this answer
    // to find out that it is gone.
    const Case cases[] = {
        {"unchanged", [](TyDbPolyline&) {}, false},
        {"moved below the tolerance", [](TyDbPolyline& p) { p.setPointAt(1, TyGePoint2d(10 + 1e-8, 0)); }, false},
        {"a vertex moved", [](TyDbPolyline& p) { p.setPointAt(2, TyGePoint2d(10, 12)); }, true},
        {"a bulge", [](TyDbPolyline& p) { p.setBulgeAt(0, 0.2); }, true},
        {"a vertex more", [](TyDbPolyline& p) { p.addVertexAt(3, TyGePoint2d(0, 10)); }, true},
        {"turned over", [](TyDbPolyline& p) { p.setNormal(-TyGeVector3d::kZAxis); }, true},
        {"erased", [](TyDbPolyline& p) { p.erase(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyRxSectionSketch* pSection = sketchOf<TyRxSectionSketch>({{{0, 0}, {10, 0}, {10, 10}}});
        TyRxDetailSketch* pDetail = sketchOf<TyRxDetailSketch>({{{0, 0}, {10, 0}, {10, 10}}});
        // The two sketches have different types, so the casts give the braced list one common
        // type. Each polyline is closed at the end of its pass, before the comparisons below read
        // it.
        for (TyRxSymbolSketch* pSketch : {static_cast<TyRxSymbolSketch*>(pSection), static_cast<TyRxSymbolSketch*>(pDetail)}) {
            TyDbObjectPointer<TyDbPolyline> pPolyline(pSketch->definitionEntityId(), TyDb::kForWrite);
            c.edit(*pPolyline);
        }
        EXPECT_EQ(pSection->isDefinitionDifferentWithLastEvaluated(), c.expected);
        EXPECT_EQ(pDetail->isDefinitionDifferentWithLastEvaluated(), c.expected);
        // Taking a new copy fails in the erased case alone. In the others it succeeds and makes
        // the edited state the reference, which is why the next check finds no difference even
        // after a real edit.
        EXPECT_EQ(pSection->updateLastEvaluatedDefintionEntity() == Tyrn::eOk, !pSection->definitionEntityId().isErased());
        EXPECT_FALSE(pSection->isDefinitionDifferentWithLastEvaluated());
    }
}

TEST_F(SketchRules, SectionCurvesAndSubEntitiesFollowTheSegments)
{
    TyRxSectionSketch* pSketch = sketchOf<TyRxSectionSketch>({{{0, 0}, {10, 0}, {10, 10}}, false, {0.0, 0.4}});
    TyArray<TyGeCurve3d*> curves;
    EXPECT_EQ(pSketch->getGeometry(curves), Tyrn::eOk);
    EXPECT_EQ(kindsOf(curves), (std::vector<TyGe::EntityId>{TyGe::kLineSeg3d, TyGe::kCircArc3d}));
    // Both ends of the arc must lie on the vertices it joins, which shows that the bulge was
    // turned into an arc between the right points.
    EXPECT_TRUE(curves[1]->isOn(TyGePoint3d(10, 0, 0)));
    EXPECT_TRUE(curves[1]->isOn(TyGePoint3d(10, 10, 0)));
    deleteCurves(curves);
    // A single vertex has no segment. The call must fail and leave the array empty, which can be
    // checked because deleteCurves() emptied it just before.
    EXPECT_EQ(sketchOf<TyRxSectionSketch>({{{3, 3}}})->getGeometry(curves), Tyrn::eInvalidInput);
    EXPECT_TRUE(curves.isEmpty());

    // Vertex and edge indices count from 1, so segment k runs from vertex k to vertex k + 1.
    const auto vertex = [](int64_t k) { return TyDbSubentId(TyDb::kVertexSubentType, k); };
    const auto edge = [](int64_t k) { return TyDbSubentId(TyDb::kEdgeSubentType, k); };
    struct Case {
        const char* what;
        TyGePoint3d point;
        Tyrn::ErrorStatus status;
        TyDbSubentId vertex, otherVertex, edge;
    };
    // An inner vertex belongs to two segments and is reported as the end of the earlier one: (10,
    // 0, 0) gives vertex 2, edge 1 and, as the other vertex, the start of that edge. The start of
    // the chain has no other vertex. A point within a segment isn't matched at all, unlike on a
    // detail sketch.
    const Case cases[] = {
        {"the start", {0, 0, 0}, Tyrn::eOk, vertex(1), {}, edge(1)},
        {"the end of the first segment", {10, 0, 0}, Tyrn::eOk, vertex(2), vertex(1), edge(1)},
        {"the end of the last segment", {10, 10, 0}, Tyrn::eOk, vertex(3), vertex(2), edge(2)},
        {"the middle of a segment", {5, 0, 0}, Tyrn::eNotApplicable, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled with a value no case expects, so the checks prove that the call resets all three,
        // also when it answers eNotApplicable.
        TyDbSubentId foundVertex(TyDb::kFaceSubentType, 9), foundOther(TyDb::kFaceSubentType, 9),
            foundEdge(TyDb::kFaceSubentType, 9);
        auto& imp = *static_cast<TyRxImpSymbolSketch*>(pSketch->imp());
        EXPECT_EQ(imp.getSubentIdsAtPoint(c.point, foundVertex, foundOther, foundEdge), c.status);
        EXPECT_TRUE(foundVertex == c.vertex);
        EXPECT_TRUE(foundOther == c.otherVertex);
        EXPECT_TRUE(foundEdge == c.edge);
    }
    EXPECT_EQ(pSketch->createDefinitionConstraints(), Tyrn::eOk);
    EXPECT_TRUE(pSketch->getConstraintGroup().isNull()) << "a section sketch constrains nothing";
}

// ----- Detail definitions

namespace {

// Reaches the rectangle and circle rules directly on the implementation object. The cast is
// unchecked, and holds because the sketch passed in was created as a TyRxDetailSketch.
TyRxImpDetailSketch& detailImp(TyRxDetailSketch* pSketch)
{
    return *static_cast<TyRxImpDetailSketch*>(pSketch->imp());
}

// Turns the points about the origin, counterclockwise, by an angle in radians. With 0.5, (20, 0)
// goes to about (17.55, 9.59), so no side stays on an axis while lengths and right angles are
// kept.
Points rotated(const Points& points, double angle)
{
    Points turned;
    for (const TyGePoint2d& p : points)
        turned.emplace_back(p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle));
    return turned;
}

// Counterclockwise from the origin, with its first side along x. The start matters: edge numbers
// and the check against the viewport's axes both depend on which side comes first.
const Points kRectangle = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};

}

TEST_F(SketchRules, RectangularBoundariesNeedFourSidesAtRightAnglesAlongTheViewportAxes)
{
    struct Case {
        const char* what;
        Shape shape;
        Status expected;
    };
    // The fifth vertex at (0, 5) lies on the last side, so the outline is still a rectangle and
    // the count alone fails it. The slanted shape has equal, parallel opposite sides, but its
    // first two sides, (20, 0) and (5, 10), have a dot product of 100 instead of 0.
    const Case cases[] = {
        {"a rectangle along the axes", {kRectangle, true}, TyRxSketchObject::kSketchValid},
        // The base view looks at the front: its viewport's axes are the world's x and z.
        {"taller than wide", {{{0, 0}, {10, 0}, {10, 20}, {0, 20}}, true}, TyRxSketchObject::kSketchValid},
        {"its first side across the viewport's plane", {{{0, 0}, {0, 20}, {-10, 20}, {-10, 0}}, true},
         TyRxSketchObject::kSketchNotRectangle},
        {"turned against the viewport's axes", {rotated(kRectangle, 0.5), true}, TyRxSketchObject::kSketchNotRectangle},
        {"five vertices", {{{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 5}}, true}, TyRxSketchObject::kSketchNotFourVertices},
        {"open", {kRectangle, false}, TyRxSketchObject::kSketchNotClosed},
        {"a bulge", {kRectangle, true, {0, 0, 0.3, 0}}, TyRxSketchObject::kSketchHasBulge},
        {"no right angles", {{{0, 0}, {20, 0}, {25, 10}, {5, 10}}, true}, TyRxSketchObject::kSketchNotRectangle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(detailImp(sketchOf<TyRxDetailSketch>(c.shape)).validateRectangle(), c.expected);
    }
}

TEST_F(SketchRules, RectangleRepairKeepsFourVerticesAndClosesAndAnArcBecomesItsCircle)
{
    TyRxDetailSketch* pFive = sketchOf<TyRxDetailSketch>({{{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 5}}, false});
    // The first four vertices are kept, which drops (0, 5), and the open polyline is closed.
    EXPECT_TRUE(detailImp(pFive).repairRectangle());
    EXPECT_EQ(polylinePoints(pFive->definitionEntityId()), kRectangle);
    EXPECT_TRUE(TyDbObjectPointer<TyDbPolyline>(pFive->definitionEntityId(), TyDb::kForRead)->isClosed());

    struct Case {
        const char* what;
        Shape shape;
    };
    // The repair trims and closes but doesn't reshape: it adds no missing corner, doesn't
    // straighten a bulge as the section repair does, and doesn't turn a boundary back to the axes.
    const Case refused[] = {
        {"three vertices", {{{0, 0}, {20, 0}, {20, 10}}, true}},
        {"a bulge", {kRectangle, true, {0.2}}},
        {"a zero-length side", {{{0, 0}, {20, 0}, {20, 0}, {0, 10}}, true}},
        {"turned", {rotated(kRectangle, 0.5), true}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(detailImp(sketchOf<TyRxDetailSketch>(c.shape)).repairRectangle());
    }

    TyRxDetailSketch* pArc = manager().create<TyRxDetailSketch>();
    pArc->setSymbolObjId(mSymbolId);
    const TyDbObjectId arcId =
        addToSketchBlock(new TyDbArc(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, 3, 0.0, std::numbers::pi));
    pArc->setDefinitionEntityId(arcId);
    EXPECT_TRUE(detailImp(pArc).repairCircle());
    EXPECT_TRUE(arcId.isErased());
    // The repair puts a new entity in place of the arc, so the sketch must be asked for its
    // definition again: arcId now names an erased object.
    TyDbObjectPointer<TyDbCircle> pCircle(pArc->definitionEntityId(), TyDb::kForRead);
    ASSERT_EQ(pCircle.openStatus(), Tyrn::eOk);
    EXPECT_TRUE(pCircle->center().isEqualTo(TyGePoint3d(5, 5, 0)));
    EXPECT_DOUBLE_EQ(pCircle->radius(), 3.0);
    // The new circle must carry the sketch's tag, as it now stands in for the arc as the
    // definition.
    EXPECT_EQ(markOf(pArc->definitionEntityId()), pArc->sketchTag());
    // Closed by hand because the next repair has to look at this same circle.
    pCircle.close();
    EXPECT_FALSE(detailImp(pArc).repairCircle()) << "a circle is no arc";
}

TEST_F(SketchRules, TheRectangleIsConstrainedPerpendicularParallelAndHorizontalOnARecordedGroup)
{
    TyRxDetailSketch* pSketch = sketchOf<TyRxDetailSketch>({kRectangle, true});
    ASSERT_EQ(detailImp(pSketch).createRectangleConstraints(), Tyrn::eOk);
    const TyDbObjectId groupId = pSketch->getConstraintGroup();
    ASSERT_FALSE(groupId.isNull());
    // Asked again, the group holds all of it already: nothing more is recorded.
    ASSERT_EQ(detailImp(pSketch).createRectangleConstraints(), Tyrn::eOk);
    EXPECT_EQ(pSketch->getConstraintGroup(), groupId);

    TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(groupId, TyDb::kForRead);
    const auto e = [&](int64_t k) {
        return TyDbFullSubentPath(pSketch->definitionEntityId(), TyDbSubentId(TyDb::kEdgeSubentType, k));
    };
    // Edges 1 and 2 take part in several constraints, yet each edge is listed once.
    EXPECT_EQ(pGroup->constrainedGeometry(), (TyArray<TyDbFullSubentPath>{e(1), e(2), e(3), e(4)}));
    struct Expected {
        TyGeomConstraint::GeomConstraintType type;
        TyArray<TyDbFullSubentPath> geometry;
    };
    // With edge 1 perpendicular to edge 2 and both pairs of opposite sides parallel, all four
    // corners are right angles. The horizontal constraint settles the direction, while width,
    // height and position stay free. The order matters, as the checks below go by index.
    const Expected expected[] = {
        {TyGeomConstraint::kPerpendicular, {e(1), e(2)}},
        {TyGeomConstraint::kParallel, {e(1), e(3)}},
        {TyGeomConstraint::kParallel, {e(2), e(4)}},
        {TyGeomConstraint::kHorizontal, {e(2)}},
    };
    TyArray<TyGeomConstraint*> constraints;
    pGroup->getConstraints(constraints);
    // Fatal, because the loop and the last check index the array. The count also shows that the
    // second call recorded no duplicates.
    ASSERT_EQ(constraints.length(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(constraints[i]->constraintType(), expected[i].type);
        EXPECT_EQ(constraints[i]->geometry(), expected[i].geometry);
    }
    // Horizontal in the work plane's system: the viewport's coordinate system.
    TyGePoint3d origin;
    TyGeVector3d u, v;
    pGroup->getWorkPlane().getCoordSystem(origin, u, v);
    TyGeMatrix3d system;
    // The work plane gives two axes; their cross product completes a right-handed system to
    // compare with the one stored on the horizontal constraint.
    system.setCoordSystem(origin, u, v, u.crossProduct(v));
    EXPECT_TRUE(constraints[3]->coordSystem().isEqualTo(system));
}

TEST_F(SketchRules, DetailCurvesAndSubEntitiesOfRectanglesAndCircles)
{
    TyRxDetailSketch* pRectangle = sketchOf<TyRxDetailSketch>({kRectangle, true});
    TyRxDetailSketch* pCircle = manager().create<TyRxDetailSketch>();
    pCircle->setSymbolObjId(mSymbolId);
    pCircle->setDefinitionEntityId(addToSketchBlock(new TyDbCircle(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, 4)));
    TyArray<TyGeCurve3d*> curves;
    EXPECT_EQ(pRectangle->getGeometry(curves), Tyrn::eOk);
    EXPECT_EQ(curves.length(), 3) << "the closing side is not among the curves";
    deleteCurves(curves);
    EXPECT_EQ(pCircle->getGeometry(curves), Tyrn::eOk);
    // Fatal, as the cast on the next line is valid only for a circular arc.
    ASSERT_EQ(kindsOf(curves), (std::vector<TyGe::EntityId>{TyGe::kCircArc3d}));
    EXPECT_DOUBLE_EQ(static_cast<TyGeCircArc3d*>(curves[0])->radius(), 4.0);
    deleteCurves(curves);

    const auto vertex = [](int64_t k) { return TyDbSubentId(TyDb::kVertexSubentType, k); };
    const auto edge = [](int64_t k) { return TyDbSubentId(TyDb::kEdgeSubentType, k); };
    struct Case {
        const char* what;
        TyRxDetailSketch* pSketch;
        TyGePoint3d point;
        Tyrn::ErrorStatus status;
        TyDbSubentId vertex, edge;
    };
    // A circle answers at its centre as vertex 1 and along its line as edge 1. (9, 5) is 4 from
    // the centre, exactly the radius, while (9.5, 5) is 4.5 away and misses. The point (5, 5) is
    // that centre, but for the rectangle it lies on no side.
    const Case cases[] = {
        {"the first corner", pRectangle, {0, 0, 0}, Tyrn::eOk, vertex(1), edge(1)},
        // Each side is tried from its start vertex: its curve holds its end before the next
        // side's start vertex is looked at.
        {"the end of the first side", pRectangle, {20, 0, 0}, Tyrn::eOk, {}, edge(1)},
        {"the middle of a side", pRectangle, {20, 5, 0}, Tyrn::eOk, {}, edge(2)},
        {"inside", pRectangle, {5, 5, 0}, Tyrn::eNotApplicable, {}, {}},
        {"the centre", pCircle, {5, 5, 0}, Tyrn::eOk, vertex(1), edge(1)},
        {"on the circle", pCircle, {9, 5, 0}, Tyrn::eOk, {}, edge(1)},
        {"off the circle", pCircle, {9.5, 5, 0}, Tyrn::eNotApplicable, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other vertex starts with a value that must not survive, so the last check proves
        // that the call clears it, also where nothing is found.
        TyDbSubentId foundVertex, foundOther(TyDb::kFaceSubentType, 9), foundEdge;
        EXPECT_EQ(detailImp(c.pSketch).getSubentIdsAtPoint(c.point, foundVertex, foundOther, foundEdge), c.status);
        EXPECT_TRUE(foundVertex == c.vertex);
        EXPECT_TRUE(foundEdge == c.edge);
        EXPECT_TRUE(foundOther == TyDbSubentId()) << "detail sketches never name another vertex";
    }
}
