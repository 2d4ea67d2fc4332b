// Section lines and detail boundaries read for the projection side: the tags of a sketch's
// outline, the chain and validity rules of a section line, the cut curves of a view and its
// ancestors, and the curves and points of real symbols drawn on the plate's base view.
#include "SymbolGeometryTestSupport.h"
#include "TyHvSymbolBuilder.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbCircle.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "symbols/TyDbSectionSymbol.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtilSectionGeometry.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace TyHvViewGraph;

using SectionGeometry = SymbolGeometryTest;

// Copies the array into a std::vector, so that EXPECT_EQ compares length and order in one step and
// prints both sequences when they differ.
std::vector<int32_t> asVector(const TyArray<int32_t>& tags)
{
    return std::vector<int32_t>(tags.begin(), tags.end());
}

// Builds a polyline that belongs to the caller and to no database. Its vertices lie on a parabola,
// for example (0, 0), (10, 3), (20, 12), so no two coincide and no three are collinear. An outline
// of three vertices is therefore a real triangle once it is closed.
std::unique_ptr<TyDbPolyline> polyline(int vertices, bool closed)
{
    auto pPolyline = std::make_unique<TyDbPolyline>();
    for (int i = 0; i < vertices; ++i)
        pPolyline->addVertexAt(unsigned(i), TyGePoint2d(10.0 * i, 3.0 * i * i));
    // Closing sets a flag and repeats no vertex: three vertices have two edges while open and
    // three once closed, which is the difference the tag test measures.
    pPolyline->setClosed(closed);
    return pPolyline;
}

TEST_F(SectionGeometry, OutlineVerticesAreTaggedByTheirIdentifiersAndAnOpenOutlineHasOneEdgeFewer)
{
    const std::unique_ptr<TyDbPolyline> pOpen = polyline(3, false);
    const std::unique_ptr<TyDbPolyline> pClosed = polyline(3, true);
    const std::unique_ptr<TyDbPolyline> pOnePoint = polyline(1, false);
    TyDbCircle circle(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, 2.0);
    TyDbLine line(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
    struct Case {
        const char* what;
        // Borrowed: the entities are locals of the test, declared before the table so that they
        // outlive it.
        TyDbEntity* pEntity;
        Tyrn::ErrorStatus status;
        std::vector<int32_t> vertexTags, edgeTags;
    };
    // Tags count from 1. A closed outline has as many edge tags as vertex tags, an open one has
    // one fewer, but not less than one: a single open vertex still gives edge tag 1 where the
    // subtraction would give none.
    const Case cases[] = {
        {"circle", &circle, Tyrn::eOk, {1}, {1}},
        {"open polyline", pOpen.get(), Tyrn::eOk, {1, 2, 3}, {1, 2}},
        {"closed polyline", pClosed.get(), Tyrn::eOk, {1, 2, 3}, {1, 2, 3}},
        {"an open polyline of one vertex keeps its one edge tag", pOnePoint.get(), Tyrn::eOk, {1}, {1}},
        {"no entity", nullptr, Tyrn::eNullEntityPointer, {}, {}},
        {"a line is no outline", &line, Tyrn::eWrongObjectType, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The outputs start with stray values. The two failing rows expect empty lists, so this
        // shows that the arrays are cleared even when the entity is refused, and that the tags of
        // the good rows are not appended to old ones.
        TyArray<int32_t> vertexTags{7, 7};
        TyArray<int32_t> edgeTags{8};
        TyArray<int32_t> unused{9};
        EXPECT_EQ(TyDbViewRepUtil::getAllTagsForPolylineOrCircle(c.pEntity, vertexTags, edgeTags, &unused), c.status);
        EXPECT_EQ(asVector(vertexTags), c.vertexTags);
        EXPECT_EQ(asVector(edgeTags), c.edgeTags);
        // The optional fourth array is emptied like the others, but receives no tags for these
        // kinds of entity.
        EXPECT_TRUE(unused.isEmpty());
    }
}

// The function under test answers whether the chain is invalid, so `true` in the last column of
// the table means refused.
TEST(SegmentChain, OnlyOneSimpleChainInTheDrawingPlaneIsValid)
{
    struct Case {
        const char* what;
        TyArray<TyGePoint3d> points;
        bool closingAllowed;
        bool invalid;
    };
    // The crossing row goes from (10, 10) to (5, -5) and meets y = 0 at x = 6.67, inside the first
    // segment from 0 to 10. The two rows with a raised last point bracket the flatness tolerance:
    // 1e-3 is refused and 1e-7 passes. The closed triangle appears twice with the same points, so
    // that closingAllowed alone decides its outcome.
    const Case cases[] = {
        {"no points", {}, false, true},
        {"one point makes no segment", {{0, 0, 0}}, false, true},
        {"one segment", {{0, 0, 0}, {10, 0, 0}}, false, false},
        {"an L", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, false},
        {"crossing itself", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, -5, 0}}, false, true},
        {"back at its first point", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}, false, true},
        {"back at its first point where closing is allowed", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}, true,
         false},
        {"a point off the plane", {{0, 0, 0}, {10, 0, 0}, {10, 10, 1e-3}}, false, true},
        {"a point off the plane within 1e-6", {{0, 0, 0}, {10, 0, 0}, {10, 10, 1e-7}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TyDbViewRepUtil::isInvalidSegmentChain(c.points, c.closingAllowed), c.invalid);
    }
}

TEST_F(SectionGeometry, ASectionLineIsValidWhenItsCutRegionClosesIntoASimpleOutline)
{
    // Makes a section symbol that is not stored in the database. Without onBaseView its owning
    // view stays unset, which is how the table gets a symbol whose view cannot be opened.
    auto symbol = [this](const TyGePoint3dArray& points, bool left, bool onBaseView) {
        auto pSymbol = std::make_shared<TyDbSectionSymbol>();
        if (onBaseView)
            pSymbol->setOwningViewRep(viewId(kBase));
        EXPECT_EQ(pSymbol->setSectionPoints(points), Tyrn::eOk);
        pSymbol->setViewDirectionLeft(left);
        return pSymbol;
    };
    // `stepped` starts and ends in the same direction, whereas `folded` goes up x = 0 and comes
    // down x = 10, so its end segments run in opposite directions.
    const TyGePoint3dArray stepped = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {20, 5, 0}};
    const TyGePoint3dArray folded = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    // The direction flag decides how the extensions of this V lie. On the right of its travel the
    // end normals run (2, -1) from (0, 0) and (-2, -1) from (20, 0) and meet at (10, -5). On the
    // left they run (-2, 1) and (2, 1) and move apart.
    const TyGePoint3dArray v = {{0, 0, 0}, {10, 20, 0}, {20, 0, 0}};
    struct Case {
        const char* what;
        std::shared_ptr<TyDbSectionSymbol> pSymbol;
        bool fullDepth;
        // Leaves out the check of the region cut to the depth. The rules of the chain itself still
        // hold.
        bool skip;
        bool valid;
    };
    // The self-crossing line and the one that returns to its start are run with skip set, so their
    // refusal has to come from the chain rules and not from the depth region. The folded line is
    // run both ways: with the same points, only the skip flag turns its answer from false to true.
    const Case cases[] = {
        {"two points", symbol({{0, 0, 0}, {10, 0, 0}}, true, true), false, false, true},
        {"an L whose end normals are perpendicular", symbol({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true, true), false,
         false, true},
        {"crossing itself", symbol({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, -5, 0}}, true, true), false, true, false},
        {"back at its first point", symbol({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}, true, true), false, true,
         false},
        {"a stepped line cut to its depth", symbol(stepped, true, true), false, false, true},
        {"a line whose depth extensions fold back onto it", symbol(folded, true, true), false, false, false},
        {"the same line with the depth check skipped", symbol(folded, true, true), false, true, true},
        {"full depth, the extensions crossing: the outline closes at the crossing", symbol(v, false, true), true,
         false, true},
        {"full depth, the extensions apart: the outline runs through both", symbol(v, true, true), true, false, true},
        {"full depth on a view that does not open", symbol(v, false, false), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new record, so neither the full-depth flag nor the depth carries over
        // from the row before. The depth of 5 is set for the full-depth rows as well.
        TyDbViewRepInfo info;
        info.setDatabase(mpDatabase.get());
        info.setScale(1.0);
        info.setSectionFullDepth(c.fullDepth);
        info.setSectionDepth(5.0);
        EXPECT_EQ(TyDbViewRepUtil::isValidSectionLine(c.pSymbol.get(), &info, c.skip), c.valid);
    }
    // Nothing to check counts as valid. A caller must not read true as proof that a section line
    // was looked at: a missing record, or a symbol of another class, gives the same answer.
    EXPECT_TRUE(TyDbViewRepUtil::isValidSectionLine(nullptr, nullptr, false)) << "no record";
    TyDbViewRepInfo info;
    TyDbDetailSymbol detail;
    EXPECT_TRUE(TyDbViewRepUtil::isValidSectionLine(&detail, &info, false)) << "no section symbol";
}

// With a null symbol the function has to find the section line from the view id in the record. The
// test goes through three states of that view: no symbol, a straight one, and the same symbol
// folded.
TEST_F(SectionGeometry, WithoutASymbolGivenTheSectionLineOfTheRecordsViewIsChecked)
{
    TyDbViewRepInfo info;
    info.setDatabase(mpDatabase.get());
    info.setViewRepId(viewId(kSection));
    info.setScale(1.0);
    info.setSectionDepth(5.0);
    EXPECT_TRUE(TyDbViewRepUtil::isValidSectionLine(nullptr, &info, false)) << "the view has no section line yet";
    // The section view's symbol is the one its parent's sketches name for it; then folded back.
    TyHvSymbolBuilder::PlateSymbols symbols;
    // Asserted and not just expected, because the steps below open the symbol by the id returned
    // here.
    ASSERT_EQ(TyHvSymbolBuilder::addPlateSymbols(viewId(kBase), viewId(kSection), viewId(kDetail), symbols), Tyrn::eOk);
    // Makes sure that the lookup from the section view really finds the new symbol. Without this
    // the check below could pass for the wrong reason, since a view with no symbol is valid too.
    ASSERT_EQ(TyDbAssocViewRepActionBodyUtil::getViewSymbol(viewId(kSection)), symbols.section.symbolId);
    EXPECT_TRUE(TyDbViewRepUtil::isValidSectionLine(nullptr, &info, false)) << "a straight line of two points";
    {
        // The inner scope closes the symbol again before it is checked, so the write-open object
        // does not get in the way of the function that has to read it.
        TyDbObjectPointer<TyDbSectionSymbol> pSymbol(symbols.section.symbolId, TyDb::kForWrite);
        ASSERT_EQ(pSymbol->setSectionPoints({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}), Tyrn::eOk);
    }
    // These are the folded points of the test before: refused with the depth check, accepted when
    // it is skipped. The false answer also shows that the symbol in the database was read, as the
    // record itself has not changed.
    EXPECT_FALSE(TyDbViewRepUtil::isValidSectionLine(nullptr, &info, false));
    EXPECT_TRUE(TyDbViewRepUtil::isValidSectionLine(nullptr, &info, true));
}

// A record of a cut view with one cut curve, its camera looking along `direction`.
void describeCutView(TyDbViewRepInfo& info, TyDbDatabase* pDatabase, TyDbViewRep::ViewType type,
                     const TyDbObjectId& parentId, const TyGeCurve3d* pCutCurve, const TyGeVector3d& direction)
{
    info.setDatabase(pDatabase);
    info.setViewType(type);
    info.setParentViewRepId(parentId);
    info.setTarget(TyGePoint3d(0, 0, 0));
    // With the target at the origin, eye minus target gives the direction back at its full length.
    // That is why the cases expect {0, 0, 5} and not a unit vector.
    info.setEye(TyGePoint3d::kOrigin + direction);
    // Without a curve an empty list is still set, which stands for a section view that has no cut.
    // The const_cast only fits the pointer type of the list; the segments remain objects of the
    // calling test.
    TyArray<TyGeCurve3d*> curves;
    if (pCutCurve)
        curves.append(const_cast<TyGeCurve3d*>(pCutCurve));
    info.setCutCurves(curves);
}

// Measures over the curve's own parameter interval, so the result does not depend on how a segment
// or an arc is parametrised. The curve has to be bounded.
double lengthOf(const TyGeCurve3d& curve)
{
    TyGeInterval interval;
    curve.getInterval(interval);
    return curve.length(interval.lowerBound(), interval.upperBound());
}

TEST_F(SectionGeometry, TheCutCurvesOfAViewAndItsAncestorsComeOutermostFirstInEngineUnits)
{
    // The two cuts differ in length, 10 and 20, so a length alone tells whose curve came back and
    // in which place.
    const TyGeLineSeg3d ownCut(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0));
    const TyGeLineSeg3d parentCut(TyGePoint3d(0, 0, 0), TyGePoint3d(0, 20, 0));
    const TyDbObjectId parentId = viewId(kSection);
    // Answers for the parent only and gives its record no parent of its own, so the climb through
    // the ancestors ends there. The segment is captured by reference and has to live as long as
    // the loop below asks for it.
    mEvents.answers.fillViewRepInfo = [&](const TyDbObjectId& id, TyDbViewRepInfo& info) {
        if (id == parentId)
            describeCutView(info, mpDatabase.get(), TyDbViewRep::kSectionView, TyDbObjectId(), &parentCut, {1, 0, 0});
    };
    // Drawing units per engine unit. The cuts are given in drawing units, so each expected length
    // is divided by this factor.
    const double factor = TyDbViewRepUtil::getUnitConversionFactor(mpDatabase.get());
    struct Case {
        const char* what;
        TyDbViewRep::ViewType type;
        bool withCut;
        bool eventsInstalled;
        // The status the events interface returns when it is asked for the parent's record.
        Tyrn::ErrorStatus parentAnswer;
        std::vector<double> lengths;   // of each set's one curve, in order
        std::vector<TyGeVector3d> directions;
    };
    // Two contributions vary here. The view's own set is present for a section or detail view that
    // has cut curves, and absent for a base view. The parent's set is present when its record can
    // be had through the events interface. Where both exist the parent's comes first: 20 / factor,
    // then 10 / factor.
    const Case cases[] = {
        {"a section view of a section view: the parent's set first", TyDbViewRep::kSectionView, true, true,
         Tyrn::eOk, {20 / factor, 10 / factor}, {{1, 0, 0}, {0, 0, 5}}},
        {"a detail view of a section view", TyDbViewRep::kDetailView, true, true, Tyrn::eOk,
         {20 / factor, 10 / factor}, {{1, 0, 0}, {0, 0, 5}}},
        {"a base view has no cut of its own", TyDbViewRep::kBaseView, true, true, Tyrn::eOk, {20 / factor},
         {{1, 0, 0}}},
        {"a section view without cut curves", TyDbViewRep::kSectionView, false, true, Tyrn::eOk, {20 / factor},
         {{1, 0, 0}}},
        {"the parent's record cannot be had", TyDbViewRep::kSectionView, true, true, Tyrn::eNotApplicable,
         {10 / factor}, {{0, 0, 5}}},
        {"without an events interface", TyDbViewRep::kSectionView, true, false, Tyrn::eOk, {10 / factor},
         {{0, 0, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mEvents.answers.viewRepInfo = c.parentAnswer;
        TyHalvornEventReactorMgr::setHalvornEventReactor(c.eventsInstalled ? &mEvents : nullptr);
        TyDbViewRepInfo info;
        describeCutView(info, mpDatabase.get(), c.type, parentId, c.withCut ? &ownCut : nullptr, {0, 0, 5});
        TyArray<TyArray<TyGeCurve3d*>> sets;
        TyArray<TyGeVector3d> directions;
        // True is expected in all rows, including those where the parent's record is unavailable.
        // A missing ancestor shortens the lists and is not reported as a failure.
        EXPECT_TRUE(TyDbViewRepUtil::collectSectionSymbolInfoRecursive(&info, sets, directions));
        std::vector<double> lengths;
        for (const TyArray<TyGeCurve3d*>& set : sets) {
            ASSERT_EQ(set.length(), 1);
            lengths.push_back(lengthOf(*set[0]));
        }
        ASSERT_EQ(lengths.size(), c.lengths.size());
        for (size_t i = 0; i < lengths.size(); ++i)
            EXPECT_NEAR(lengths[i], c.lengths[i], 1e-9);
        // Directions run parallel to the sets: entry i is the direction that belongs to set i.
        EXPECT_EQ(std::vector<TyGeVector3d>(directions.begin(), directions.end()), c.directions);
        // The collected curves are the caller's to release, and this call does it for all sets at
        // once.
        TyDbViewRepUtil::cleanSectionSymbol(sets);
    }
}

TEST_F(SectionGeometry, ASectionLineGivesItsCurvesAndTheTagsOfItsOutline)
{
    // An L of two segments, 40 and 30 long. Three vertices and two edges are what the tags below
    // have to count.
    addSectionLine({{0, 0, 0}, {40, 0, 0}, {40, 30, 0}}, true, viewId(kSection));
    tybr::ViewSketchGeometries inModel;
    ASSERT_EQ(TyDbViewRepUtil::getSectionLineGeometry(viewId(kParent), viewId(kSection), inModel, false), Tyrn::eOk);
    ASSERT_EQ(inModel.curves.size(), 2u);
    EXPECT_EQ(inModel.vertexTags, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(inModel.edgeTags, (std::vector<int32_t>{1, 2}));

    // In view space the curves keep their shape at the engine's units.
    TyArray<TyGeCurve3d*> inView{nullptr};
    ASSERT_EQ(TyDbViewRepUtil::getSectionLineGeometry(viewId(kParent), viewId(kSection), inView, true), Tyrn::eOk);
    ASSERT_EQ(inView.length(), 3) << "appended to what the array held";
    const double factor = TyDbViewRepUtil::getUnitConversionFactor(mpDatabase.get());
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(lengthOf(*inView[i + 1]), lengthOf(*inModel.curves[size_t(i)]) / factor, 1e-9);
    // The geometry structure does not free its curves, so they are deleted one by one. The plain
    // array goes through cleanSectionCurves, which also has to cope with the null entry at its
    // front.
    for (TyGeCurve3d* pCurve : inModel.curves)
        delete pCurve;
    TyDbViewRepUtil::cleanSectionCurves(inView);
}

TEST_F(SectionGeometry, ADetailBoundaryGivesItsCurvesAndItsCentreAndDefiningPoint)
{
    addDetailBoundary(TyDbDetailSymbol::kCircular, {120, 60, 0}, 20.0, viewId(kDetail));
    TyArray<TyGeCurve3d*> curves;
    ASSERT_EQ(TyDbViewRepUtil::getDetailBoundaryGeometry(viewId(kParent), viewId(kDetail), curves, false), Tyrn::eOk);
    ASSERT_EQ(curves.length(), 1);
    // The type is asserted first because the static_cast on the next line checks nothing.
    ASSERT_EQ(curves[0]->type(), TyGe::kCircArc3d);
    // Taken as a copy, so that the curve can be released at once while its centre and radius are
    // still needed below.
    const TyGeCircArc3d circle = *static_cast<TyGeCircArc3d*>(curves[0]);
    TyDbViewRepUtil::cleanSectionCurves(curves);
    TyArray<TyGePoint3d> points;
    ASSERT_EQ(TyDbViewRepUtil::getDetailBoundaryGeometry(viewId(kParent), viewId(kDetail), points, false), Tyrn::eOk);
    ASSERT_EQ(points.length(), 2);
    EXPECT_EQ(points[0], circle.center());
    // The defining point may lie anywhere on the circle: its distance from the centre is checked,
    // not its position.
    EXPECT_NEAR(points[1].distanceTo(circle.center()), circle.radius(), 1e-9);
    TyArray<TyGePoint3d> inView;
    ASSERT_EQ(TyDbViewRepUtil::getDetailBoundaryGeometry(viewId(kParent), viewId(kDetail), inView, true), Tyrn::eOk);
    ASSERT_EQ(inView.length(), 2);
    // The move to view space shifts the points, so only their distance is compared, which has to
    // be the radius in engine units.
    EXPECT_NEAR(inView[0].distanceTo(inView[1]),
                circle.radius() / TyDbViewRepUtil::getUnitConversionFactor(mpDatabase.get()), 1e-9);
}

TEST_F(SectionGeometry, ARectangularDetailBoundaryIsCentredOnItsCornersThroughOneOfThem)
{
    addDetailBoundary(TyDbDetailSymbol::kRectangular, {120, 60, 0}, 20.0, viewId(kDetail));
    TyArray<TyGeCurve3d*> curves;
    ASSERT_EQ(TyDbViewRepUtil::getDetailBoundaryGeometry(viewId(kParent), viewId(kDetail), curves, false), Tyrn::eOk);
    // The sides from the first vertex round to the fourth.
    ASSERT_EQ(curves.length(), 3);
    // Three sides give four corners: the start of each side and the end of the last one.
    std::vector<TyGePoint3d> corners(4);
    for (int i = 0; i < 3; ++i)
        curves[i]->hasStartPoint(corners[size_t(i)]);
    curves[2]->hasEndPoint(corners[3]);
    TyDbViewRepUtil::cleanSectionCurves(curves);
    // The mean of the four corners is the centre of the rectangle, whichever corner the outline
    // starts from.
    TyGeVector3d sum;
    for (const TyGePoint3d& corner : corners)
        sum += corner.asVector();
    TyArray<TyGePoint3d> points;
    ASSERT_EQ(TyDbViewRepUtil::getDetailBoundaryGeometry(viewId(kParent), viewId(kDetail), points, false), Tyrn::eOk);
    ASSERT_EQ(points.length(), 2);
    EXPECT_TRUE(points[0].isEqualTo(TyGePoint3d::kOrigin + sum / 4.0, TyGeTol()));
    EXPECT_NE(std::find(corners.begin(), corners.end(), points[1]), corners.end());
}

TEST_F(SectionGeometry, ASymbolThatIsNotThereIsMissing)
{
    // Both symbols exist before the loop starts, so the failures come from the pair of views that
    // is asked for and not from an empty drawing.
    addSectionLine({{0, 0, 0}, {40, 0, 0}}, true, viewId(kSection));
    addDetailBoundary(TyDbDetailSymbol::kCircular, {120, 60, 0}, 20.0, viewId(kDetail));
    struct Case {
        const char* what;
        TyDbObjectId parentId, childId;
        bool detail;
    };
    // The two rows in the middle ask for the wrong kind of symbol. The child does have one, but a
    // section line is not accepted as a detail boundary, nor the other way round.
    const Case cases[] = {
        {"no parent view", TyDbObjectId(), viewId(kSection), false},
        {"a child without a symbol sketch", viewId(kParent), viewId(kLeft), false},
        {"a section view asked for its detail boundary", viewId(kParent), viewId(kSection), true},
        {"a detail view asked for its section line", viewId(kParent), viewId(kDetail), false},
        {"a parent view without sketches", viewId(kBase), viewId(kSection), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyArray<TyGeCurve3d*> curves;
        TyArray<TyGePoint3d> points;
        tybr::ViewSketchGeometries geometries;
        if (c.detail) {
            EXPECT_EQ(TyDbViewRepUtil::getDetailBoundaryGeometry(c.parentId, c.childId, curves, false),
                      Tyrn::eInvalidInput);
            EXPECT_EQ(TyDbViewRepUtil::getDetailBoundaryGeometry(c.parentId, c.childId, points, false),
                      Tyrn::eInvalidInput);
        } else {
            EXPECT_EQ(TyDbViewRepUtil::getSectionLineGeometry(c.parentId, c.childId, geometries, false),
                      Tyrn::eInvalidInput);
        }
        // A failed call leaves no partial result: curves, points and tags are still empty, so the
        // caller has nothing to release.
        EXPECT_TRUE(curves.isEmpty());
        EXPECT_TRUE(points.isEmpty());
        EXPECT_TRUE(geometries.curves.empty());
        EXPECT_TRUE(geometries.vertexTags.empty());
    }
}

TEST_F(SectionGeometry, ACrossHatchIsPossibleInASectionViewAndBelowOne)
{
    struct Case {
        const char* what;
        TyDbViewRep::ViewType type;
        TyDbObjectId parentId;
        bool mayHave;
    };
    // Having a parent is not enough: the third row names the detail view as parent and is refused.
    // The last row gives the id of an existing object that is not a view, which has to answer
    // false and not fail.
    const Case cases[] = {
        {"a section view", TyDbViewRep::kSectionView, TyDbObjectId(), true},
        {"a view below a section view", TyDbViewRep::kDetailView, viewId(kSection), true},
        {"a detail view of the base view", TyDbViewRep::kDetailView, viewId(kDetail), false},
        {"a base view", TyDbViewRep::kBaseView, TyDbObjectId(), false},
        {"a parent that is no view", TyDbViewRep::kDetailView, mGraph[kBase].borderId, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record has neither a database nor a view id of its own: type and parent id are all
        // the answer needs.
        TyDbViewRepInfo info;
        info.setViewType(c.type);
        info.setParentViewRepId(c.parentId);
        EXPECT_EQ(TyDbViewRepUtil::mayHaveCrossHatch(&info), c.mayHave);
    }
    EXPECT_FALSE(TyDbViewRepUtil::mayHaveCrossHatch(nullptr));
}

TEST_F(SectionGeometry, OnlyAViewWithADescendantOtherThanADetailViewHasOne)
{
    EXPECT_TRUE(TyDbViewRepUtil::hasChildViewButNotDetail(viewId(kBase)));
    EXPECT_FALSE(TyDbViewRepUtil::hasChildViewButNotDetail(viewId(kSection)));
    EXPECT_FALSE(TyDbViewRepUtil::hasChildViewButNotDetail(viewId(kDetail)));
    // A null id answers false like a view without children; the caller need not test for it first.
    EXPECT_FALSE(TyDbViewRepUtil::hasChildViewButNotDetail(TyDbObjectId()));
}

}

namespace {

using namespace TyHvViewGraph;

TEST_F(SectionGeometry, ThePlatesSymbolsGiveTheGeometryOfTheirViews)
{
    TyHvSymbolBuilder::PlateSymbols symbols;
    ASSERT_EQ(TyHvSymbolBuilder::addPlateSymbols(viewId(kBase), viewId(kSection), viewId(kDetail), symbols), Tyrn::eOk);
    TyArray<TyGePoint3d> points;
    // The same query as in the detail tests above, now on the symbols that the builder places on
    // the base view, and in view space.
    ASSERT_EQ(TyDbViewRepUtil::getDetailBoundaryGeometry(viewId(kBase), viewId(kDetail), points, true), Tyrn::eOk);
    ASSERT_EQ(points.length(), 2);
    // The front view is drawn at 1:1: the boundary's radius in engine units.
    EXPECT_NEAR(points[0].distanceTo(points[1]),
                TyHvSymbolBuilder::kDetailRadius / TyDbViewRepUtil::getUnitConversionFactor(mpDatabase.get()), 1e-9);
    tybr::ViewSketchGeometries section;
    EXPECT_EQ(TyDbViewRepUtil::getSectionLineGeometry(viewId(kBase), viewId(kSection), section, true), Tyrn::eOk);
    EXPECT_EQ(section.curves.size(), 1u);
    EXPECT_EQ(section.vertexTags, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(section.edgeTags, (std::vector<int32_t>{1}));
    // As above, the curves in the structure belong to the caller.
    for (TyGeCurve3d* pCurve : section.curves)
        delete pCurve;
}

}
