// Whole regenerations of a drawing view: a result stream read by the result reader into the
// output sink over the view's geometry block, once and again.
#include "SinkTestSupport.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSortentsTable.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "output/TyDbViewRepLogical.h"
#include "output/TyHvDrawingViewOutput.h"
#include "viewutil/TyDbViewEditingState.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>

namespace {

using Edge = TyHvResultStreamWriter::Edge;
constexpr double kPi = std::numbers::pi;
// Body flag that lets hidden segments show: with it the hidden segment in the visibility test
// below comes out visible, without it invisible.
constexpr uint8_t kShowHiddenLines = 0x20;

// Reads a fixture byte for byte. Binary mode keeps line-end translation away from the data, and
// the stream buffer iterators skip no whitespace. A file that cannot be opened only records a
// failure with its name; the function then still returns an empty vector, and the test goes on
// with that.
std::vector<uint8_t> fixture(const std::string& name)
{
    std::ifstream file(std::string(TYHV_FIXTURES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Builds an edge of feature 1 with a single segment and no full curve. The edge stores the address
// of the curve, so the curve has to live until the stream is written; the tests keep theirs in
// locals.
Edge edgeOf(int32_t index, uint8_t engineType, const TyGeCurve3d* pSegment, bool visible, uint32_t featureBits = 0)
{
    Edge edge;
    edge.index = index;
    edge.engineType = engineType;
    edge.featureId = 1;
    edge.featureBits = featureBits;
    edge.segments = {{pSegment, visible}};
    return edge;
}

::testing::AssertionResult isNear(const TyGePoint3d& actual, const TyGePoint3d& expected)
{
    // A NaN coordinate also ends in the failure message, because no comparison with NaN is true.
    if (actual.distanceTo(expected) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Adds to SinkTest the checks that tie the block's entities to the logical tree: treeSegments
// gives what the tree holds, liveEntities what the block holds, and the tests compare the two.
class RegenerationTest : public SinkTest {
protected:
    // Every segment entity of the tree with the identity its edge gives it.
    std::vector<std::pair<TyDbObjectId, StoredEdgeId>> treeSegments()
    {
        // Walks bodies, features and edges by index until the getter returns null, so the tree has
        // to exist before the call. The expected identity is the edge id, the feature id, then the
        // high and the low half of the 64-bit body id: body 0x100000002 gives 1 and 2.
        std::vector<std::pair<TyDbObjectId, StoredEdgeId>> segments;
        for (int b = 0; TyDbBodyInstanceRep* pBody = tree()->getBodyInstanceRepByIndex(b); ++b) {
            for (int f = 0; TyDbFeatureRep* pFeature = pBody->getFeatureRepByIndex(f); ++f) {
                for (int e = 0; TyDbEdgeRep* pEdge = pFeature->getEdgeRepByIndex(e); ++e) {
                    TyDbEdgeSegmentArray edgeSegments;
                    pEdge->edgeSegments(edgeSegments);
                    for (const TyDbEdgeSegment& segment : edgeSegments)
                        segments.push_back({segment.first,
                                            {pEdge->id(), int32_t(pFeature->id()), int32_t(pBody->id() >> 32),
                                             int32_t(uint32_t(pBody->id()))}});
                }
            }
        }
        return segments;
    }

    // Ids of erased entities are filtered out of the block's listing here. A set makes the
    // comparisons independent of the order in the block.
    std::set<TyDbObjectId> liveEntities() const
    {
        std::set<TyDbObjectId> ids;
        for (const TyDbObjectId& id : blockEntities()) {
            if (!id.isErased())
                ids.insert(id);
        }
        return ids;
    }

    // The one entity a one-edge regeneration produced; null when it produced none.
    TyDbObjectId onlyEntity()
    {
        const std::set<TyDbObjectId> ids = liveEntities();
        // More than one entity fails here but does not stop the test, which then goes on with the
        // lowest id of the set.
        EXPECT_LE(ids.size(), 1u);
        return ids.empty() ? TyDbObjectId() : *ids.begin();
    }

    // Both flags belong to the view and not to the stream, so they hold for later regenerations
    // until they are set again.
    void setViewFlags(bool trailVisible, bool bendExtentVisible)
    {
        imp().setTrailVisibility(trailVisible);
        imp().setBendExtentVisibility(bendExtentVisible);
    }
};

// Runs the three fixtures through the same view one after another, so each case also shows that
// nothing of the fixture before it is left in the counts, the lengths or the tree.
TEST_F(RegenerationTest, FixturesGiveTheirCurvesLengthsExtentsAndTree)
{
    struct Case {
        std::string fileName;
        std::map<std::string, int> counts;
        double totalLength;
        TyGePoint3d minPoint;
        TyGePoint3d maxPoint;
        int edges;
    };
    // The lengths follow from the shapes in millimetres. Box: 4 * (100 + 200 + 300) = 2400.
    // Cylinder of radius 50 and height 200: two circles of 2 * pi * 50 and two lines of 200, so
    // 200 * pi + 400. Section: the outline 2 * (100 + 300) = 800, flat at y = 100.
    const Case cases[] = {
        {"box.hvr", {{"TyDbLine", 12}}, 2400.0, TyGePoint3d(0, 0, 0), TyGePoint3d(100, 200, 300), 12},
        {"cylinder.hvr", {{"TyDbArc", 4}, {"TyDbLine", 2}}, 200 * kPi + 400, TyGePoint3d(-50, -50, 0),
         TyGePoint3d(50, 50, 200), 4},
        // The section fill reaches no hatch manager and is dropped.
        {"section.hvr", {{"TyDbLine", 4}}, 800.0, TyGePoint3d(0, 100, 0), TyGePoint3d(100, 100, 300), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const Regeneration regeneration = regenerate(fixture(c.fileName));
        EXPECT_EQ(regeneration.readStatus, Tyrn::eOk);
        EXPECT_EQ(countsByClass(), c.counts);
        EXPECT_NEAR(totalCurveLength(), c.totalLength, 1e-9);
        EXPECT_FALSE(regeneration.extentsEmpty);
        EXPECT_TRUE(isNear(regeneration.minPoint, c.minPoint));
        EXPECT_TRUE(isNear(regeneration.maxPoint, c.maxPoint));

        // Edges and segments are counted apart because an edge can hold several segments: the
        // cylinder has 4 edges but 6 curves.
        int edgeCount = 0;
        for (int b = 0; TyDbBodyInstanceRep* pBody = tree()->getBodyInstanceRepByIndex(b); ++b)
            for (int f = 0; TyDbFeatureRep* pFeature = pBody->getFeatureRepByIndex(f); ++f)
                edgeCount += pFeature->edgeRepLength();
        EXPECT_EQ(edgeCount, c.edges);
        const auto segments = treeSegments();
        // One tree segment for each live entity: a curve in the block that the tree does not know
        // would make the numbers differ.
        EXPECT_EQ(segments.size(), liveEntities().size());
        for (const auto& [entityId, identity] : segments) {
            EXPECT_EQ(storedEdgeIdOf(entityId), identity);
            EXPECT_FALSE(storedEdgeTypeOf(entityId));
        }
    }
}

TEST_F(RegenerationTest, ExtentsAreTakenInTheViewFrameInDrawingUnits)
{
    // The box is 10 x 20 x 30 in engine centimetres. The quarter turn about z maps (x, y) to (-y,
    // x), which gives x from -20 to 0 and y from 0 to 10; the shift by (1, 2, 3) makes that
    // -19..1, 2..12 and 3..33, and the factor 10 to millimetres gives the corners below. The
    // rightmost factor acts first, so swapping the two would turn the shift as well.
    mViewTransform = TyGeMatrix3d::translation(TyGeVector3d(1, 2, 3)) * TyGeMatrix3d::rotation(kPi / 2, TyGeVector3d(0, 0, 1));
    const Regeneration metric = regenerate(fixture("box.hvr"));
    EXPECT_TRUE(isNear(metric.minPoint, TyGePoint3d(-190, 20, 30)));
    EXPECT_TRUE(isNear(metric.maxPoint, TyGePoint3d(10, 120, 330)));
    // The curves themselves stay in view model space.
    EXPECT_NEAR(totalCurveLength(), 2400.0, 1e-9);

    // Back to the identity, so that the next extents differ from the box's own corners by the unit
    // alone.
    mViewTransform = TyGeMatrix3d();
    ASSERT_EQ(db()->setMeasurement(TyDb::kEnglish), Tyrn::eOk);
    // Inches per centimetre, 1 / 2.54: the box's 10 becomes about 3.937 instead of the metric
    // drawing's 100.
    const double inches = 0.39370078740157477;
    const Regeneration imperial = regenerate(fixture("box.hvr"));
    EXPECT_TRUE(isNear(imperial.minPoint, TyGePoint3d(0, 0, 0)));
    EXPECT_TRUE(isNear(imperial.maxPoint, TyGePoint3d(10 * inches, 20 * inches, 30 * inches)));
}

// Regenerates one view three times: box, box again, cylinder. Reuse shows in the object ids, so
// those of the first run are kept in boxLines and compared with the later ones.
TEST_F(RegenerationTest, SecondRegenerationReusesEntitiesClassByClassAndErasesTheRest)
{
    const Regeneration first = regenerate(fixture("box.hvr"));
    const std::set<TyDbObjectId> boxLines = liveEntities();
    ASSERT_EQ(boxLines.size(), 12u);
    EXPECT_EQ(std::set<TyDbObjectId>(first.drawOrder.begin(), first.drawOrder.end()), boxLines);
    {
        // The braces end the access to the block record before the next regeneration. The table is
        // only looked up here, not made, so eKeyNotFound shows that the first regeneration leaves
        // no sort table.
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId(), TyDb::kForWrite);
        TyDbSortentsTable* pTable = nullptr;
        EXPECT_EQ(pBlock->getSortentsTable(pTable, TyDb::kForRead, false), Tyrn::eKeyNotFound);
    }

    const Regeneration second = regenerate(fixture("box.hvr"));
    EXPECT_EQ(liveEntities(), boxLines);
    // Counts ids without the erased filter of liveEntities, so that an entity appended and then
    // erased is not hidden by that filter.
    EXPECT_EQ(blockEntities().length(), 12);
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId(), TyDb::kForWrite);
        TyDbSortentsTable* pTable = nullptr;
        // After a regeneration over reused entities the table exists, and its order must be the
        // one the sink reports. The ASSERT stops the test before pTable could be used while still
        // null.
        ASSERT_EQ(pBlock->getSortentsTable(pTable, TyDb::kForRead, false), Tyrn::eOk);
        TyArray<TyDbObjectId> order;
        EXPECT_EQ(pTable->getFullDrawOrder(order), Tyrn::eOk);
        // pTable is a raw pointer to a table the call opened, so it is closed by hand; no scope
        // does that for it.
        pTable->close();
        EXPECT_EQ(order, second.drawOrder);
    }
    // A reused entity must carry the identity of its edge in the new tree, not one left from the
    // run before.
    for (const auto& [entityId, identity] : treeSegments())
        EXPECT_EQ(storedEdgeIdOf(entityId), identity);

    // The cylinder's two lines reuse box lines; its arcs are new; the other box lines go.
    regenerate(fixture("cylinder.hvr"));
    const std::set<TyDbObjectId> cylinder = liveEntities();
    EXPECT_EQ(countsByClass(), (std::map<std::string, int>{{"TyDbArc", 4}, {"TyDbLine", 2}}));
    int reused = 0;
    for (const TyDbObjectId& id : cylinder) {
        // Checked both ways: a line must come from the box and an arc must not, so a newly made
        // line fails as well as an arc with an old id.
        const bool wasBoxLine = boxLines.count(id) == 1;
        EXPECT_EQ(wasBoxLine, classNameOf(id) == "TyDbLine");
        reused += wasBoxLine ? 1 : 0;
    }
    EXPECT_EQ(reused, 2);
    for (const auto& [entityId, identity] : treeSegments())
        EXPECT_EQ(storedEdgeIdOf(entityId), identity);
    // The body ids come from the streams, 1 for the box and 7 for the cylinder; the box's body has
    // to leave the tree together with its surplus lines.
    EXPECT_EQ(tree()->getBodyInstanceRep(1), nullptr);
    EXPECT_NE(tree()->getBodyInstanceRep(7), nullptr);
}

TEST_F(RegenerationTest, EdgeIdentityIsStoredAsFourValuesAndOnlyTrailCurvesCarryTheirType)
{
    setViewFlags(true, true);
    const TyGeLineSeg3d line(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
    Edge model = edgeOf(3, 0, &line, true);
    model.featureId = 9;
    Edge trail = edgeOf(-7, 5, &line, true);
    trail.featureId = 9;
    // The body id has 1 in its high and 2 in its low 32 bits, so swapped halves would be noticed.
    regenerate(oneBodyStream((uint64_t(1) << 32) | 2, 0, {model, trail}));
    const auto segments = treeSegments();
    ASSERT_EQ(segments.size(), 2u);
    // The tree gives edge -7 first although the stream has edge 3 before it, so the expectations
    // follow the index and not the order of writing.
    EXPECT_EQ(storedEdgeIdOf(segments[0].first), (StoredEdgeId{-7, 9, 1, 2}));
    // Engine type 5 is stored as the view edge type 32, which is 1 << 5.
    EXPECT_EQ(storedEdgeTypeOf(segments[0].first), (std::vector<int32_t>{32}));
    EXPECT_EQ(storedEdgeIdOf(segments[1].first), (StoredEdgeId{3, 9, 1, 2}));
    EXPECT_FALSE(storedEdgeTypeOf(segments[1].first));

    // The halves are bit patterns: a body id with its top bit set reads back as negative.
    regenerate(oneBodyStream(0xFFFFFFFF00000005ull, 0, {model}));
    // The high half 0xFFFFFFFF becomes -1 and the low half stays 5. onlyEntity also requires that
    // the second entity of the run before is gone.
    EXPECT_EQ(storedEdgeIdOf(onlyEntity()), (StoredEdgeId{3, 9, -1, 5}));
}

TEST_F(RegenerationTest, EachCurveLiesOnTheLayerOfItsKindInColourByLayer)
{
    setViewFlags(true, true);
    const TyGeLineSeg3d line(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
    struct Case {
        uint8_t engineType;
        bool visible;
        const char16_t* layer;
    };
    // Visibility picks the layer as well as the type does: type 0 goes to VE_7 when visible and to
    // VE_3 when hidden, type 2 to VE_8 or VE_4. Type 6 is on VE_8 even when hidden.
    const Case cases[] = {
        {0, true, u"VE_7"}, {0, false, u"VE_3"}, {1, true, u"VE_8"},  {2, true, u"VE_8"}, {2, false, u"VE_4"},
        {3, true, u"VE_7"}, {5, true, u"VE_6"},  {6, false, u"VE_8"}, {7, true, u"VE_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "engine type " << int(c.engineType) << (c.visible ? " visible" : " hidden"));
        regenerate(oneBodyStream(1, 0, {edgeOf(0, c.engineType, &line, c.visible)}));
        const TyDbObjectId entityId = onlyEntity();
        EXPECT_EQ(layerNameOf(entityId), TyString(c.layer));
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        // 256 is the colour index for by-layer, so the layer alone decides the colour.
        EXPECT_EQ(pEntity->colorIndex(), 256);
    }
}

TEST_F(RegenerationTest, VisibilityFollowsSegmentBodyViewAndDetailBoundaryInThatOrder)
{
    const TyGeLineSeg3d line(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
    struct Case {
        const char* what;
        uint8_t engineType;
        bool visible;
        uint8_t bodyFlags;
        uint32_t featureBits;
        bool trailAndBendExtentsShown;
        int detailFullBoundary;   // -1: no detail definition
        bool editing;
        TyDb::Visibility expected;
    };
    const auto shown = TyDb::kVisible;
    const auto hidden = TyDb::kInvisible;
    // The boundary rule overrides the segment's own flag: a hidden segment on the boundary shows
    // when the boundary is shown in part, and a visible one is hidden when it is shown whole.
    // Editing brings back trails, bend extents and reference bodies that the view hides, but not a
    // segment that is itself hidden.
    const Case cases[] = {
        {"hidden segment", 0, false, 0, 0, true, -1, false, hidden},
        {"hidden segment of a body showing hidden lines", 0, false, kShowHiddenLines, 0, true, -1, false, shown},
        {"hidden segment on a detail boundary shown in part", 0, false, 0, 2, true, 0, false, shown},
        {"visible segment on a detail boundary shown whole", 0, true, 0, 2, true, 1, false, hidden},
        {"detail boundary bit without a detail definition", 0, false, 0, 2, true, -1, false, hidden},
        {"trail curve shown", 5, true, 0, 0, true, -1, false, shown},
        {"trail curve of a view hiding trails", 5, true, 0, 0, false, -1, false, hidden},
        {"bend extent of a view hiding them", 6, true, 0, 0, false, -1, false, hidden},
        {"trail curve while the view is edited", 5, true, 0, 0, false, -1, true, shown},
        {"bend extent while the view is edited", 6, true, 0, 0, false, -1, true, shown},
        {"hidden trail curve while the view is edited", 5, false, 0, 0, true, -1, true, hidden},
        {"reference body with reference lines off", 0, true, 1, 0, true, -1, false, hidden},
        {"reference body with reference lines off while edited", 0, true, 1, 0, true, -1, true, shown},
    };
    // Reference lines are off for the whole table; this matters to the rows with body flags 1, the
    // reference bodies.
    mLineType = TyDbViewProp::kAsOff;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setViewFlags(c.trailAndBendExtentsShown, c.trailAndBendExtentsShown);
        // The view lives through all rows, so a detail definition from an earlier row is removed
        // first; otherwise the row that needs none would still find it.
        TyDbImpViewRepTestPeer::setCutDefinitionIds(imp(), {});
        if (c.detailFullBoundary >= 0)
            giveViewDetailDefinition(c.detailFullBoundary == 1);
        // The editing state is tied to the life of this object. As a local of the loop body it is
        // still there during the regeneration and the check, and gone before the next row.
        std::optional<TyDbViewEditingState> editing;
        if (c.editing)
            editing.emplace();
        regenerate(oneBodyStream(1, c.bodyFlags, {edgeOf(0, c.engineType, &line, c.visible, c.featureBits)}));
        EXPECT_EQ(visibilityOf(onlyEntity()), c.expected);
    }
}

TEST_F(RegenerationTest, CurvesTheViewSuppressesStillCarryTheirDataButAddNoExtents)
{
    const TyGeLineSeg3d line(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 2, 3));
    struct Case {
        const char* what;
        uint8_t engineType;
        uint8_t bodyFlags;
        TyDbViewProp::LineType lineType;
    };
    // In each row the segment itself is visible and just the view's or the body's setting
    // suppresses the curve, so the empty extents can be put down to that setting.
    const Case cases[] = {
        {"reference body with reference lines off", 0, 1, TyDbViewProp::kAsOff},
        {"trail curve of a view hiding trails", 5, 0, TyDbViewProp::kAsParts},
        {"bend extent of a view hiding them", 6, 0, TyDbViewProp::kAsParts},
    };
    setViewFlags(false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mLineType = c.lineType;
        const Regeneration regeneration = regenerate(oneBodyStream(1, c.bodyFlags, {edgeOf(4, c.engineType, &line, true)}));
        EXPECT_TRUE(regeneration.extentsEmpty);
        // With empty extents the reported corner stays at the origin; the line's far end would
        // have been (10, 20, 30).
        EXPECT_TRUE(isNear(regeneration.maxPoint, TyGePoint3d::kOrigin));
        const TyDbObjectId entityId = onlyEntity();
        EXPECT_EQ(visibilityOf(entityId), TyDb::kInvisible);
        // Edge 4, feature 1 and body 1, whose high half is 0. An invisible entity is as traceable
        // to its edge as a visible one.
        EXPECT_EQ(storedEdgeIdOf(entityId), (StoredEdgeId{4, 1, 0, 1}));
        EXPECT_FALSE(layerNameOf(entityId).isEmpty());
        EXPECT_EQ(treeSegments().size(), 1u);
    }
}

TEST_F(RegenerationTest, PointEdgeOfALineSegmentIsAPointAtItsMiddleAndOfAnArcNothing)
{
    const TyGeLineSeg3d line(TyGePoint3d(0, 0, 0), TyGePoint3d(2, 4, 6));
    // Engine type 15 asks for a point. The middle of (0,0,0)-(2,4,6) is (1,2,3), which the factor
    // 10 to drawing millimetres turns into (10, 20, 30).
    const Regeneration regeneration = regenerate(oneBodyStream(1, 0, {edgeOf(0, 15, &line, true)}));
    const TyDbObjectId pointId = onlyEntity();
    ASSERT_EQ(classNameOf(pointId), "TyDbPoint");
    {
        TyDbObjectPointer<TyDbPoint> pPoint(pointId, TyDb::kForRead);
        EXPECT_TRUE(isNear(pPoint->position(), TyGePoint3d(10, 20, 30)));
    }
    EXPECT_TRUE(isNear(regeneration.minPoint, TyGePoint3d(10, 20, 30)));
    EXPECT_TRUE(isNear(regeneration.maxPoint, TyGePoint3d(10, 20, 30)));

    // The second regeneration moves the pooled point.
    const TyGeLineSeg3d other(TyGePoint3d(0, 0, 0), TyGePoint3d(0, 0, 2));
    regenerate(oneBodyStream(1, 0, {edgeOf(0, 15, &other, true)}));
    EXPECT_EQ(onlyEntity(), pointId);

    const TyGeCircArc3d arc(TyGePoint3d::kOrigin, TyGeVector3d(0, 0, 1), TyGeVector3d(1, 0, 0), 1.0, 0.0, 1.0);
    // The arc gives no point, so the point of the runs before finds no use and is erased, and the
    // draw order is empty.
    const Regeneration none = regenerate(oneBodyStream(1, 0, {edgeOf(0, 15, &arc, true)}));
    EXPECT_TRUE(onlyEntity().isNull());
    EXPECT_TRUE(none.drawOrder.isEmpty());
    // The edge is left without segments and pruned; its feature stays, empty, until the next
    // regeneration.
    const TyDbFeatureRep* pFeature = tree()->getBodyInstanceRep(1)->getFeatureRep(1);
    ASSERT_NE(pFeature, nullptr);
    EXPECT_EQ(pFeature->getEdgeRep(0), nullptr);
}

TEST_F(RegenerationTest, EdgeRepKeepsTheFullCurveOrTheFirstSegmentAndDropsAnEdgeWithoutSegments)
{
    const TyGeLineSeg3d full(TyGePoint3d(0, 0, 0), TyGePoint3d(3, 0, 0));
    // Lies strictly within the full curve, so the start point tells which curve an edge kept: 0
    // for the full curve, 1 * 10 = 10 for the first segment.
    const TyGeLineSeg3d piece(TyGePoint3d(1, 0, 0), TyGePoint3d(2, 0, 0));
    Edge withFull = edgeOf(0, 0, &piece, true);
    withFull.pFullCurve = &full;
    Edge withoutFull = edgeOf(1, 0, &piece, true);
    // This edge has no segments at all, so it does not stay in the tree and the length below is 2
    // and not 3.
    Edge empty;
    empty.index = 2;
    empty.featureId = 1;
    regenerate(oneBodyStream(1, 0, {withFull, withoutFull, empty}));
    TyDbFeatureRep* pFeature = tree()->getBodyInstanceRep(1)->getFeatureRep(1);
    ASSERT_NE(pFeature, nullptr);
    // The caller owns the curve that fullEdgeCurve returns, hence the unique_ptr. The test for
    // null comes first, so a missing curve fails the expectation without being used.
    auto startOf = [](const TyDbEdgeRep* pEdge) {
        const std::unique_ptr<TyGeCurve3d> curve(pEdge->fullEdgeCurve());
        TyGePoint3d start;
        EXPECT_TRUE(curve && curve->hasStartPoint(start));
        return start;
    };
    EXPECT_TRUE(isNear(startOf(pFeature->getEdgeRep(0)), TyGePoint3d(0, 0, 0)));
    EXPECT_TRUE(isNear(startOf(pFeature->getEdgeRep(1)), TyGePoint3d(10, 0, 0)));
    EXPECT_EQ(pFeature->getEdgeRep(2), nullptr);
    EXPECT_EQ(pFeature->edgeRepLength(), 2);
}

TEST_F(RegenerationTest, ThreadDataMovesWithTheBlockButNotItsDirection)
{
    const TyGeLineSeg3d line(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
    Edge thread = edgeOf(0, 2, &line, true);
    thread.thread.faceId = 12;
    // Point and direction are treated differently: the point scales from (1, 2, 3) to (10, 20,
    // 30), while the direction must keep its length of 1.
    thread.thread.axisPoint = TyGePoint3d(1, 2, 3);
    thread.thread.axisDirection = TyGeVector3d(0, 0, 1);
    regenerate(oneBodyStream(1, 0, {thread}));
    const TyDbEdgeRep* pEdge = tree()->getBodyInstanceRep(1)->getFeatureRep(1)->getEdgeRep(0);
    ASSERT_NE(pEdge, nullptr);
    ASSERT_NE(pEdge->getThreadInfo(), nullptr);
    EXPECT_EQ(pEdge->getThreadInfo()->mFaceId, 12u);
    EXPECT_TRUE(isNear(pEdge->getThreadInfo()->mAxisPoint, TyGePoint3d(10, 20, 30)));
    EXPECT_EQ(pEdge->getThreadInfo()->mAxisDirection, TyGeVector3d(0, 0, 1));
}

TEST_F(RegenerationTest, BodiesTheNextResultDoesNotNameLeaveTheTreeAndTheBlock)
{
    const TyGeLineSeg3d line(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
    const TyGeCircArc3d circle(TyGePoint3d::kOrigin, TyGeVector3d(0, 0, 1), 1.0);
    TyHvResultStreamWriter writer;
    writer.header({});
    for (uint64_t bodyId : {1u, 2u}) {
        TyHvResultStreamWriter::Body body;
        body.bodyId = bodyId;
        writer.body(body);
        // Without the cast the conditional has no common type, since neither curve class converts
        // to the other; with one side cast to the base, the other converts to it.
        writer.edge(edgeOf(0, 0, bodyId == 1 ? static_cast<const TyGeCurve3d*>(&line) : &circle, true));
        writer.endOfEdges();
    }
    writer.endOfBodies();
    regenerate(writer.bytes());
    EXPECT_EQ(countsByClass(), (std::map<std::string, int>{{"TyDbCircle", 1}, {"TyDbLine", 1}}));
    // Names body 1 alone. Body 2 goes together with its circle, and the line of body 1 is all that
    // is left in the block.
    regenerate(oneBodyStream(1, 0, {edgeOf(0, 0, &line, true)}));
    EXPECT_EQ(countsByClass(), (std::map<std::string, int>{{"TyDbLine", 1}}));
    EXPECT_NE(tree()->getBodyInstanceRep(1), nullptr);
    EXPECT_EQ(tree()->getBodyInstanceRep(2), nullptr);
}

TEST_F(RegenerationTest, ViewWithoutLogicalTreeGetsNoCurvesAndLeaksNoHandedOverCurve)
{
    const TyGeLineSeg3d line(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
    // Type 2 brings a thread and pFullCurve a full curve, the two objects that pass to the
    // receiver of outputEdge. Both are therefore in play on the path where no tree can take them
    // over.
    Edge thread = edgeOf(0, 2, &line, true);
    thread.pFullCurve = &line;
    // The false runs the view without its logical tree. That is no error for the reading, which
    // still goes to the end of the stream with eOk.
    const Regeneration regeneration = regenerate(oneBodyStream(1, 0, {thread}), false);
    EXPECT_EQ(regeneration.readStatus, Tyrn::eOk);
    EXPECT_TRUE(liveEntities().empty());
    EXPECT_TRUE(regeneration.extentsEmpty);
    EXPECT_EQ(imp().logical(), nullptr);
}

TEST_F(RegenerationTest, RegenerationClearsTheNoAssociativeSupportMark)
{
    // Set first, so that the false afterwards has to come from the regeneration.
    imp().setHasNoAssociativeSupport(true);
    regenerate(fixture("section.hvr"));
    EXPECT_FALSE(imp().hasNoAssociativeSupport());
}

}
