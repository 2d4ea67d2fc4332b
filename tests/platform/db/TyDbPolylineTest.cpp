// The lightweight polyline: its segments (straight, bulged, coincident), edits refused without a
// change, moves by similarities only, both filings whole or not at all (in a drawing and
// embedded, outside any database), its drawing and the sub-entities its markers name.
#include "TyDbTestFixture.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbExtents.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "db/TyDbRecordingDraw.h"
#include "db/TyDbSubentId.h"
#include "ge/TyGeMatrix3d.h"
#include "gi/TyGiWorldDraw.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Checks a polyline through its public calls, mostly on one shape, the closed frame from
// archedFrame(). polylineOf() builds polylines from a vertex list, and samplesOf() turns a curve
// into points, so that moved, saved or reread polylines can be compared point by point. Where
// nothing may change, the binary record taken before a call is compared with the one taken after
// it. RecordingDraw takes the place of a drawing target and keeps the strokes it receives. The
// helpers use EXPECT checks, so a failure inside them is reported but the test goes on with what
// they return.
struct PlacedVertex {
    TyGePoint2d point;
    double bulge = 0.0;
};

// A polyline outside any database through the vertices.
std::unique_ptr<TyDbPolyline> polylineOf(const std::vector<PlacedVertex>& vertices, bool closed)
{
    auto pPolyline = std::make_unique<TyDbPolyline>();
    // Inserting at numVerts() appends, so the vertices keep the order of the list.
    for (const PlacedVertex& vertex : vertices)
        EXPECT_EQ(pPolyline->addVertexAt(pPolyline->numVerts(), vertex.point, vertex.bulge), Tyrn::eOk);
    pPolyline->setClosed(closed);
    return pPolyline;
}

// A 2 x 1 rectangle whose top edge is a half circle bulging upwards, at elevation 3.
std::unique_ptr<TyDbPolyline> archedFrame()
{
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 gives 4 * atan(1) = pi. It
    // belongs to the segment that starts at its vertex: segment 2 runs from (2, 1) to (0, 1) as a
    // half circle of radius 1 about (1, 1).
    auto pPolyline = polylineOf({{{0, 0}}, {{2, 0}}, {{2, 1}, 1.0}, {{0, 1}}}, true);
    EXPECT_EQ(pPolyline->setElevation(3.0), Tyrn::eOk);
    return pPolyline;
}

// The whole part of a parameter picks the segment and the fraction the place along it: 2.5 on the
// frame is the middle of segment 2, its arc. If the call fails, the test is marked failed and the
// point is returned all the same.
TyGePoint3d pointAt(const TyDbPolyline& polyline, double param)
{
    TyGePoint3d point;
    EXPECT_EQ(polyline.getPointAtParam(param, point), Tyrn::eOk);
    return point;
}

// Points of the polyline spread over its parameter range, arcs included.
std::vector<TyGePoint3d> samplesOf(const TyDbPolyline& polyline)
{
    double end = 0.0;
    EXPECT_EQ(polyline.getEndParam(end), Tyrn::eOk);
    std::vector<TyGePoint3d> points;
    // A step of 0.25 is exact in binary, so the sum meets the end parameter without drift and the
    // end point is included. The frame, with end 4.0, gives 17 points, three of them inside the
    // arc.
    for (double param = 0.0; param <= end; param += 0.25)
        points.push_back(pointAt(polyline, param));
    return points;
}

// Records the polyline primitives drawn into it.
class RecordingDraw : public TyDbRecordingDraw {
public:
    struct Stroke {
        std::vector<TyGePoint3d> points;
        TyGsMarker marker;
    };

    // Handing itself out as the geometry brings the primitives that worldDraw() emits back to
    // polyline() below.
    TyGiGeometry& geometry() override { return *this; }
    bool draw(TyDbEntity*) override { return false; }
    bool polyline(uint32_t count, const TyGePoint3d* pPoints, const TyGeVector3d*, TyGsMarker marker) override
    {
        // The points are copied, so a stroke does not depend on the caller's buffer after the
        // call. Strokes are appended in call order, which lets a test find a segment by its index.
        strokes.push_back({std::vector<TyGePoint3d>(pPoints, pPoints + count), marker});
        return false;
    }

    std::vector<Stroke> strokes;
};

}

class LightweightPolylineTest : public DbTest {};

TEST_F(LightweightPolylineTest, SegmentsFollowTheirBulgesInThePolylinesPlane)
{
    const auto pFrame = archedFrame();
    EXPECT_EQ(pFrame->segType(0), TyDbPolyline::kLine);
    EXPECT_EQ(pFrame->segType(2), TyDbPolyline::kArc);
    // Four vertices in a closed polyline make segments 0 to 3; index 4 is one past the last and is
    // answered with kEmpty instead of an error.
    EXPECT_EQ(pFrame->segType(4), TyDbPolyline::kEmpty);
    double end = 0.0;
    ASSERT_EQ(pFrame->getEndParam(end), Tyrn::eOk);
    // One parameter unit for each segment, the closing one included; the same four vertices left
    // open would make only three segments.
    EXPECT_DOUBLE_EQ(end, 4.0);
    // A positive bulge turns counter-clockwise: from (2, 1) to (0, 1) over the top.
    EXPECT_TRUE(pointAt(*pFrame, 2.5).isEqualTo({1, 2, 3}));
    // Halfway along the closing segment, from (0, 1) back to (0, 0).
    EXPECT_TRUE(pointAt(*pFrame, 3.5).isEqualTo({0, 0.5, 3}));
    TyDbExtents extents;
    ASSERT_EQ(pFrame->getGeomExtents(extents), Tyrn::eOk);
    EXPECT_TRUE(extents.minPoint().isEqualTo({0, 0, 3}));
    // The top is the apex of the arc, centre height 1 plus radius 1. A box around the vertices
    // alone would stop at y = 1.
    EXPECT_TRUE(extents.maxPoint().isEqualTo({2, 2, 3}));

    struct Case {
        const char* name;
        std::vector<PlacedVertex> vertices;
        bool closed;
        std::vector<TyDbPolyline::SegType> types;
    };
    // The types are listed from index 0 upwards. In an open polyline the last vertex starts no
    // segment, hence kEmpty at index 1 of "open". In the last case the third vertex lies on the
    // first, so the closing segment has no length and is kCoincident, while the two before it are
    // lines although they cover each other.
    const Case cases[] = {
        {"empty", {}, false, {TyDbPolyline::kEmpty}},
        {"one vertex", {{{1, 1}}}, true, {TyDbPolyline::kPoint, TyDbPolyline::kEmpty}},
        {"open", {{{0, 0}, -0.5}, {{1, 0}}}, false, {TyDbPolyline::kArc, TyDbPolyline::kEmpty}},
        {"closed back over itself", {{{0, 0}}, {{1, 0}}, {{0, 0}}}, true,
         {TyDbPolyline::kLine, TyDbPolyline::kLine, TyDbPolyline::kCoincident}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pPolyline = polylineOf(c.vertices, c.closed);
        for (unsigned int i = 0; i < c.types.size(); ++i)
            EXPECT_EQ(pPolyline->segType(i), c.types[i]) << i;
    }
    // A polyline without vertices has no curve to give; the pointer starts null and must still be
    // null after the refusal.
    TyGeCurve3d* pCurve = nullptr;
    EXPECT_EQ(TyDbPolyline().getGeCurve(pCurve), Tyrn::eNotApplicable);
    EXPECT_EQ(pCurve, nullptr);
}

TEST_F(LightweightPolylineTest, ARefusedEditChangesNothing)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        Tyrn::ErrorStatus (*edit)(TyDbPolyline&);
        Tyrn::ErrorStatus expected;
    };
    // The frame has vertices 0 to 3. Inserting at 4 would append, so 5 is the first index refused
    // there, while for removing and moving 4 is already out of range. The width case pairs a valid
    // start with a negative end, so storing the start before checking the end would show. Scaling
    // by (1, 2, 1) would turn the half circle into half an ellipse, which a bulge cannot express.
    const Case cases[] = {
        {"insert beyond the end", [](TyDbPolyline& p) { return p.addVertexAt(5, {0, 0}); }, Tyrn::eInvalidIndex},
        {"insert a point not finite",
         [](TyDbPolyline& p) { return p.addVertexAt(0, {std::numeric_limits<double>::infinity(), 0}); },
         Tyrn::eInvalidInput},
        {"remove no vertex", [](TyDbPolyline& p) { return p.removeVertexAt(4); }, Tyrn::eInvalidIndex},
        {"move no vertex", [](TyDbPolyline& p) { return p.setPointAt(4, {0, 0}); }, Tyrn::eInvalidIndex},
        {"bulge not finite",
         [](TyDbPolyline& p) { return p.setBulgeAt(0, std::numeric_limits<double>::quiet_NaN()); },
         Tyrn::eInvalidInput},
        {"negative width", [](TyDbPolyline& p) { return p.setWidthsAt(0, 1.0, -1.0); }, Tyrn::eInvalidInput},
        {"zero normal", [](TyDbPolyline& p) { return p.setNormal({0, 0, 0}); }, Tyrn::eInvalidInput},
        {"elevation not finite",
         [](TyDbPolyline& p) { return p.setElevation(std::numeric_limits<double>::quiet_NaN()); },
         Tyrn::eInvalidInput},
        {"non-uniform scaling",
         [](TyDbPolyline& p) { return p.transformBy(TyGeMatrix3d::scaling(TyGeScale3d(1, 2, 1))); },
         Tyrn::eInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pFrame = archedFrame();
        // The whole record is compared, so a change to a property that the edit was not aimed at
        // is caught too.
        const std::vector<uint8_t> before = TyHvWholeRecord::binaryRecordOf(pFrame.get());
        EXPECT_EQ(c.edit(*pFrame), c.expected);
        EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pFrame.get()), before);
    }
}

TEST_F(LightweightPolylineTest, ASimilarityMovesEveryPointOfTheCurveAndScalesTheWidths)
{
    // Scaling x by -1 alone is still a similarity: lengths and widths stay, but the sense of
    // turning flips, and the arc must end up on the reflected side.
    const TyGeMatrix3d mirror = TyGeMatrix3d::scaling(TyGeScale3d(-1, 1, 1), {5, 0, 0});
    struct Case {
        const char* name;
        TyGeMatrix3d transform;
        // What the transform does to lengths: under the uniform scaling by 2, widths 0.5 and 0.25
        // become 1.0 and 0.5.
        double widthFactor;
    };
    const Case cases[] = {
        {"translation", TyGeMatrix3d::translation({3, -4, 5}), 1.0},
        {"turn about z", TyGeMatrix3d::rotation(std::numbers::pi / 3, TyGeVector3d::kZAxis, {1, 1, 0}), 1.0},
        {"turn out of the plane", TyGeMatrix3d::rotation(std::numbers::pi / 2, TyGeVector3d::kXAxis), 1.0},
        {"uniform scaling", TyGeMatrix3d::scaling(2.0, {1, 0, 0}), 2.0},
        {"mirror", mirror, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pFrame = archedFrame();
        ASSERT_EQ(pFrame->setWidthsAt(1, 0.5, 0.25), Tyrn::eOk);
        // The expected points are the old samples put through the matrix one by one. They are
        // compared with samples of the moved polyline at the same parameters, so the transform
        // must keep the parameter of each place as well as the shape.
        std::vector<TyGePoint3d> expected = samplesOf(*pFrame);
        for (TyGePoint3d& point : expected)
            point.transformBy(c.transform);
        ASSERT_EQ(pFrame->transformBy(c.transform), Tyrn::eOk);
        const std::vector<TyGePoint3d> moved = samplesOf(*pFrame);
        ASSERT_EQ(moved.size(), expected.size());
        // The tolerance allows for rounding in the matrix and the arc; a turn by pi / 3 has no
        // exact binary form.
        for (size_t i = 0; i < moved.size(); ++i)
            EXPECT_LT(moved[i].distanceTo(expected[i]), 1e-9) << i;
        double startWidth = 0.0;
        double endWidth = 0.0;
        ASSERT_EQ(pFrame->getWidthsAt(1, startWidth, endWidth), Tyrn::eOk);
        EXPECT_DOUBLE_EQ(startWidth, 0.5 * c.widthFactor);
        EXPECT_DOUBLE_EQ(endWidth, 0.25 * c.widthFactor);
    }
}

TEST_F(LightweightPolylineTest, APolylineInADrawingIsSavedAndReopenedInBothForms)
{
    auto pFrame = archedFrame();
    // A normal off the z axis, and not of unit length, so the samples match after reopening only
    // if the plane was filed as well.
    ASSERT_EQ(pFrame->setNormal({0, 1, 1}), Tyrn::eOk);
    ASSERT_EQ(pFrame->setWidthsAt(3, 0.5, 0.0), Tyrn::eOk);
    // Sampled after the last edit and before release(), which leaves pFrame empty.
    const std::vector<TyGePoint3d> expected = samplesOf(*pFrame);
    addToModelSpace(db(), pFrame.release());
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = pathOf(asText ? "polyline.tdx" : "polyline.tyd");
        ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
        // Declared before the object pointers of this pass, so those close their objects before
        // the database is destroyed.
        TyDbDatabase reopened(false, true);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        TyDbObjectPointer<TyDbBlockTable> pBlocks(reopened.blockTableId(), TyDb::kForRead);
        TyDbObjectId modelSpaceId;
        pBlocks->getAt(kTyDbModelSpace, modelSpaceId);
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(modelSpaceId, TyDb::kForRead);
        const TyDbObjectIdArray ids = pModelSpace->entityIds();
        // The frame is the only entity in model space, so ids[0] below must be the polyline.
        ASSERT_EQ(ids.length(), 1);
        TyDbObjectPointer<TyDbPolyline> pPolyline(ids[0], TyDb::kForRead);
        ASSERT_EQ(pPolyline.openStatus(), Tyrn::eOk);
        EXPECT_TRUE(pPolyline->isClosed());
        EXPECT_EQ(samplesOf(*pPolyline.object()), expected);
        // The starting values differ from the expected 0.5 and 0.0, so a getter that succeeds
        // without writing them is noticed.
        double startWidth = 0.0;
        double endWidth = 1.0;
        ASSERT_EQ(pPolyline->getWidthsAt(3, startWidth, endWidth), Tyrn::eOk);
        EXPECT_DOUBLE_EQ(startWidth, 0.5);
        EXPECT_DOUBLE_EQ(endWidth, 0.0);
    }
}

TEST_F(LightweightPolylineTest, AnEmbeddedPolylineReadsItsRecordWholeOrNotAtAll)
{
    const auto pFrame = archedFrame();
    const std::vector<uint8_t> binary = TyHvWholeRecord::binaryRecordOf(pFrame.get());
    const TyString text = TyHvWholeRecord::textRecordOf(pFrame.get());
    {
        // Each form gets a fresh target, so the curve found after the text reads cannot be left
        // over from the binary ones.
        TyDbPolyline target;
        TyHvWholeRecord::expectEveryCutRefused(&target, binary);
        EXPECT_EQ(samplesOf(target), samplesOf(*pFrame));
    }
    TyDbPolyline target;
    TyHvWholeRecord::expectEveryFailingReadAnswered(&target, text);
    EXPECT_EQ(samplesOf(target), samplesOf(*pFrame));
}

TEST_F(LightweightPolylineTest, StoredDataThePolylineCannotHoldIsRefused)
{
    struct Case {
        const char* name;
        bool zeroNormal;
        double width;
        int32_t count;
    };
    // Each row spoils one value and leaves the others acceptable. The large count claims 1 << 28 =
    // 268435456 vertices while the data of a single one follows.
    const Case cases[] = {
        {"zero normal", true, 0.0, 1},
        {"negative width", false, -2.0, 1},
        {"count beyond the data", false, 0.0, 1 << 28},
        {"negative count", false, 0.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TyDbPolyline stored;
        TyDbMemoryDwgFiler data(db());
        // The qualified call files the base class part only. The polyline's own part is written by
        // hand below, because the setters refuse a zero normal and a negative width and so could
        // not produce such data.
        stored.TyDbEntity::dwgOutFields(&data);
        data.writeInt16(1);
        data.writeBool(false);
        data.writeDouble(0.0);
        data.writeVector3d(c.zeroNormal ? TyGeVector3d(0, 0, 0) : TyGeVector3d::kZAxis);
        data.writeInt32(c.count);
        data.writePoint2d({1, 1});
        data.writeDouble(0.0);
        data.writeDouble(c.width);
        data.writeDouble(0.0);
        // Writing leaves the filer at the end of the data; the read has to start from the
        // beginning.
        data.rewind();
        // The target already holds a full frame, so a read that clears or overwrites members
        // before it finds the bad value would change the record.
        const auto pTarget = archedFrame();
        const std::vector<uint8_t> before = TyHvWholeRecord::binaryRecordOf(pTarget.get());
        EXPECT_EQ(pTarget->dwgInFields(&data), Tyrn::eInvalidInput);
        EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pTarget.get()), before);
    }
}

TEST_F(LightweightPolylineTest, EachSegmentIsDrawnWithTheMarkerThatNamesIt)
{
    const auto pFrame = archedFrame();
    RecordingDraw draw;
    EXPECT_TRUE(pFrame->worldDraw(&draw));
    ASSERT_EQ(draw.strokes.size(), 4u);
    // Markers count from 1: segment i is drawn with marker i + 1.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(draw.strokes[i].marker, TyGsMarker(i + 1));
    EXPECT_EQ(draw.strokes[0].points, (std::vector<TyGePoint3d>{{0, 0, 3}, {2, 0, 3}}));
    const std::vector<TyGePoint3d>& arc = draw.strokes[2].points;
    // The arc arrives as a chain of points, each at distance 1 from the centre (1, 1, 3). Its last
    // point must be the vertex where the closing segment starts, so that the outline has no gap.
    ASSERT_GT(arc.size(), 8u);
    for (const TyGePoint3d& point : arc)
        EXPECT_NEAR(point.distanceTo({1, 1, 3}), 1.0, 1e-9);
    EXPECT_TRUE(arc.back().isEqualTo({0, 1, 3}));
}

TEST_F(LightweightPolylineTest, MarkersAndSubEntityPathsNameEdgesAndVertices)
{
    // Four vertices left open give three edges, and sub-entity indices count from 1. That is why
    // edge 4 is refused below while vertex 4 is accepted.
    const auto pFrame = polylineOf({{{0, 0}}, {{2, 0}}, {{2, 1}}, {{0, 1}}}, false);
    struct Case {
        TyDb::SubentType type;
        int64_t index;
        Tyrn::ErrorStatus expected;
        TyGsMarker marker;
    };
    // A vertex is answered with the marker of the segment that starts at it, so vertex 2 gives
    // marker 2. Index 0 names nothing.
    const Case cases[] = {
        {TyDb::kEdgeSubentType, 1, Tyrn::eOk, 1},
        {TyDb::kEdgeSubentType, 3, Tyrn::eOk, 3},
        {TyDb::kEdgeSubentType, 4, Tyrn::eInvalidInput, 0},
        {TyDb::kEdgeSubentType, 0, Tyrn::eInvalidInput, 0},
        {TyDb::kVertexSubentType, 2, Tyrn::eOk, 2},
        // The last vertex of an open polyline ends the last segment.
        {TyDb::kVertexSubentType, 4, Tyrn::eOk, 3},
        {TyDb::kVertexSubentType, 5, Tyrn::eInvalidInput, 0},
        {TyDb::kFaceSubentType, 1, Tyrn::eInvalidInput, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.index);
        TyArray<TyGsMarker> markers;
        EXPECT_EQ(pFrame->getGsMarkersAtSubentPath(TyDbFullSubentPath(TyDbObjectId(), TyDbSubentId(c.type, c.index)),
                                                   markers),
                  c.expected);
        if (c.expected == Tyrn::eOk)
            EXPECT_EQ(markers, TyArray<TyGsMarker>{c.marker});
        else
            EXPECT_TRUE(markers.isEmpty());
    }

    // Closed, the three vertices make three edges, so marker 3 names the closing one and marker 4
    // is the first refused.
    const TyDbObjectId polylineId = addToModelSpace(db(), polylineOf({{{0, 0}}, {{2, 0}}, {{2, 1}}}, true).release());
    TyDbObjectPointer<TyDbPolyline> pPolyline(polylineId, TyDb::kForRead);
    TyArray<TyDbFullSubentPath> paths;
    // With an empty stack the path consists of the polyline's own id.
    ASSERT_EQ(pPolyline->getSubentPathsAtGsMarker(TyDb::kEdgeSubentType, 3, TyGePoint3d(), TyGeMatrix3d(), paths, {}),
              Tyrn::eOk);
    ASSERT_EQ(paths.length(), 1);
    EXPECT_EQ(paths[0], TyDbFullSubentPath(polylineId, TyDbSubentId(TyDb::kEdgeSubentType, 3)));
    // A stack that is passed in goes into the path as it stands; the block table's id serves here
    // only as a second entry.
    const TyDbObjectIdArray stack{polylineId, db()->blockTableId()};
    ASSERT_EQ(pPolyline->getSubentPathsAtGsMarker(TyDb::kVertexSubentType, 1, TyGePoint3d(), TyGeMatrix3d(), paths,
                                                  stack),
              Tyrn::eOk);
    // The call adds to the array it is given: the edge path found before stays at index 0.
    ASSERT_EQ(paths.length(), 2);
    EXPECT_EQ(paths[1], TyDbFullSubentPath(stack, TyDbSubentId(TyDb::kVertexSubentType, 1)));
    EXPECT_EQ(pPolyline->getSubentPathsAtGsMarker(TyDb::kEdgeSubentType, 4, TyGePoint3d(), TyGeMatrix3d(), paths, {}),
              Tyrn::eInvalidInput);
    EXPECT_EQ(pPolyline->getSubentPathsAtGsMarker(TyDb::kClassSubentType, 1, TyGePoint3d(), TyGeMatrix3d(), paths,
                                                  {}),
              Tyrn::eInvalidInput);
    // The two refused calls added nothing and removed nothing.
    EXPECT_EQ(paths.length(), 2);
}

TEST_F(LightweightPolylineTest, TheClassIsACurveOfTheHost)
{
    EXPECT_EQ(TyDbPolyline::desc()->myParent(), TyDbCurve::desc());
    // Wrapped in TyString so that the names are compared as text.
    EXPECT_EQ(TyString(TyDbPolyline::desc()->dxfName()), TyString(u"LWPOLYLINE"));
}
