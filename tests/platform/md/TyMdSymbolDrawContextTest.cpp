// The draw contexts of section lines and detail boundaries over the geometric model their
// headers give: bulged segments as lines and arcs, arc data, midpoints and the bulge through
// three points; label offsets, arrows and extents of a section line; the identifier placement,
// radius and model-edge border of a detail boundary; and what each draws.
#include "db/TyDbExtents.h"
#include "db/TyDbRecordingDraw.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCurve3d.h"
#include "md/TyDbDetailSymbolDrawContext.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionSymbolDrawContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Context = TyDbDezirOzoSymbolDrawContext;

// Pins down the geometry of the symbol draw contexts with hand-computed numbers. The static curve
// helpers are tested first, on arcs and then on straight or degenerate segments. The section and
// detail tests then set up a context, let it compute offsets or extents, and draw it into a
// recording draw whose primitives are filtered by kind and compared. Coordinates are compared to
// within 1e-9, since the expected values involve square roots and tangents. The contexts are built
// with null pointers except where a test passes an extents object to be filled.
void expectNear(const TyGePoint3d& actual, const TyGePoint3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

void expectNear(const TyGeVector3d& actual, const TyGeVector3d& expected)
{
    // Adding both vectors to the origin turns them into points, so the point overload does the
    // comparison. The type of the first argument picks the overload, which lets callers write the
    // expected value as a braced list.
    expectNear(TyGePoint3d::kOrigin + actual, TyGePoint3d::kOrigin + expected);
}

TEST(SymbolDrawContext, BulgedSegmentsHaveTheirArcsMidpointsAndBulgesBack)
{
    struct Case {
        const char* name;
        TyGePoint3d p0;
        TyGePoint3d p1;
        double bulge;
        TyGePoint3d mid;
        TyGePoint3d center;
        double radius;
    };
    // A bulge is the tangent of a quarter of the included angle, so 90 degrees gives tan(22.5
    // degrees), which is tan(pi / 8). A half circle gives tan(45 degrees) = 1.
    const double quarter = std::tan(std::numbers::pi / 8);
    // The two half circles share their end points and differ only in the sign of the bulge, which
    // moves the midpoint from (0, 1) to (0, -1). The quarter circle has radius 2, so its midpoint
    // at 45 degrees is (sqrt 2, sqrt 2).
    const Case cases[] = {
        {"half circle counterclockwise", {1, 0, 0}, {-1, 0, 0}, 1.0, {0, 1, 0}, {0, 0, 0}, 1.0},
        {"half circle clockwise", {1, 0, 0}, {-1, 0, 0}, -1.0, {0, -1, 0}, {0, 0, 0}, 1.0},
        {"quarter circle", {2, 0, 0}, {0, 2, 0}, quarter, {std::numbers::sqrt2, std::numbers::sqrt2, 0}, {0, 0, 0},
         2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TyGePoint3d mid;
        ASSERT_EQ(Context::getArcMidPoint(c.bulge, c.p0, c.p1, mid), Tyrn::eOk);
        expectNear(mid, c.mid);
        TyGePoint3d center;
        double radius = 0.0;
        double start = 0.0;
        double end = 0.0;
        bool counterClockwise = false;
        ASSERT_TRUE(Context::getArcData(c.bulge, c.p0, c.p1, center, radius, start, end, counterClockwise));
        expectNear(center, c.center);
        EXPECT_NEAR(radius, c.radius, 1e-9);
        // The sign of the bulge carries the direction: positive runs counterclockwise from p0 to
        // p1.
        EXPECT_EQ(counterClockwise, c.bulge > 0);
        double bulge = 0.0;
        // This closes the round trip: the expected midpoint, passed between the two ends, has to
        // give back the bulge the case started from, sign included.
        ASSERT_EQ(Context::getNewBulge(c.p0, c.mid, c.p1, bulge), Tyrn::eOk);
        EXPECT_NEAR(bulge, c.bulge, 1e-9);
        // The curve comes back as a raw pointer that the caller has to delete, hence the
        // unique_ptr.
        const std::unique_ptr<TyGeCurve3d> pCurve(Context::getCurve(c.p0, c.p1, c.bulge));
        ASSERT_NE(pCurve, nullptr);
        EXPECT_EQ(pCurve->type(), TyGe::kCircArc3d);
        TyGePoint3dArray samples;
        // Three samples each lying one radius from the centre tie the curve to the expected
        // circle, beyond its mere type.
        pCurve->getSamplePoints(3, samples);
        ASSERT_EQ(samples.length(), 3);
        for (const TyGePoint3d& sample : samples)
            EXPECT_NEAR(sample.distanceTo(c.center), c.radius, 1e-9);
    }
}

TEST(SymbolDrawContext, StraightAndDegenerateSegments)
{
    // A bulge of 1e-7 is small enough to count as straight, so the result is a line segment and
    // not an arc of huge radius.
    const std::unique_ptr<TyGeCurve3d> pLine(Context::getCurve({0, 0, 0}, {3, 4, 0}, 1e-7));
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(pLine->type(), TyGe::kLineSeg3d);
    // Coincident ends define no segment, and the answer is a null pointer even though the bulge is
    // 1.
    EXPECT_EQ(Context::getCurve({1, 1, 0}, {1, 1, 0}, 1.0), nullptr);
    // The odd start value shows that the call really writes the midpoint. With bulge 0 it is the
    // middle of the chord, (2, 0, 0).
    TyGePoint3d mid(9, 9, 9);
    ASSERT_EQ(Context::getArcMidPoint(0.0, {0, 0, 0}, {4, 0, 0}, mid), Tyrn::eOk);
    expectNear(mid, {2, 0, 0});
    EXPECT_EQ(Context::getArcMidPoint(1.0, {1, 1, 0}, {1, 1, 0}, mid), Tyrn::eInvalidInput);
    TyGePoint3d center;
    double radius = 7.0;
    double start = 0.0;
    double end = 0.0;
    bool counterClockwise = false;
    // A straight segment has no arc data: the call returns false and the radius keeps its preset
    // 7.
    EXPECT_FALSE(Context::getArcData(0.0, {0, 0, 0}, {1, 0, 0}, center, radius, start, end, counterClockwise));
    EXPECT_EQ(radius, 7.0);
    double bulge = 5.0;
    // Three points on one line are refused rather than answered with bulge 0, and the output keeps
    // its preset 5.
    EXPECT_EQ(Context::getNewBulge({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, bulge), Tyrn::eInvalidInput);
    EXPECT_EQ(bulge, 5.0);
}

using Primitive = TyDbRecordingDraw::Primitive;

// Keeps the order in which the primitives were drawn, so the tests can address them by index
// within one kind.
std::vector<Primitive> primitivesOf(const TyDbRecordingDraw& draw, Primitive::Kind kind)
{
    std::vector<Primitive> found;
    for (const Primitive& primitive : draw.primitives()) {
        if (primitive.kind == kind)
            found.push_back(primitive);
    }
    return found;
}

// Gives each point the label name A and leaves offset, flags and bulge at their defaults. The
// tests rely on the zero default offset to tell which labels a reset has touched.
TyArray<TyDbSectionLineVertexData> sectionPoints(std::initializer_list<TyGePoint3d> points)
{
    TyArray<TyDbSectionLineVertexData> vertices;
    for (const TyGePoint3d& point : points) {
        TyDbSectionLineVertexData vertex;
        vertex.mPosition = point;
        vertex.mLabelName = u"A";
        vertices.append(vertex);
    }
    return vertices;
}

TEST(SymbolDrawContext, SectionLabelOffsetsFollowTheViewDirectionAndKeepMovedLabels)
{
    // An L of two legs, (0, 0) to (20, 0) to (20, 10), scale 2.
    TyDbSectionSymbolDrawContext context(nullptr, nullptr, nullptr);
    TyArray<TyDbSectionLineVertexData> points = sectionPoints({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}});
    // The last label carries a hand-made offset and the moved flag, the one state in which a reset
    // may have to leave a label alone.
    points[2].mLabelOffset.set(1, 1, 0);
    points[2].mFlags = TyDbSectionLineVertexData::kLabelMovedByUser;
    context.setVertices(points);
    context.setScale(2.0);
    struct Case {
        const char* name;
        uint32_t flags;
        bool all;
        TyGeVector3d first;
        TyGeVector3d inner;
        TyGeVector3d last;
        uint8_t lastFlags;
    };
    // The inner label sits on the diagonal between the normals of its two legs, at distance 10,
    // which is 5 times the scale of 2. Each component is therefore 10 / sqrt 2.
    const double inner = 10.0 / std::numbers::sqrt2;
    // End labels stand 13 times the scale away, so 26 here, perpendicular to their leg. Right of a
    // leg running along +x is -y, giving (0, -26); right of the last leg along +y is +x, giving
    // (26, 0). Looking left mirrors the signs. Without the all flag the moved label keeps (1, 1)
    // and its flag; with it the offset is recomputed and the flag drops to 0.
    const Case cases[] = {
        {"to the right, moved label kept", 0, false, {0, -26, 0}, {inner, -inner, 0}, {1, 1, 0}, 1},
        {"to the right, every label", 0, true, {0, -26, 0}, {inner, -inner, 0}, {26, 0, 0}, 0},
        {"to the left", TyDbSectionSymbolDrawContext::kViewDirectionLeft, true, {0, 26, 0}, {-inner, inner, 0},
         {-26, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vertices are set again for each case because the reset changes those held by the
        // context, including the moved flag the next case may depend on.
        context.setVertices(points);
        context.setFlags(c.flags);
        context.resetAnnotOffsets(c.all, -1);
        expectNear(context.vertices()[0].mLabelOffset, c.first);
        expectNear(context.vertices()[1].mLabelOffset, c.inner);
        expectNear(context.vertices()[2].mLabelOffset, c.last);
        EXPECT_EQ(context.vertices()[2].mFlags, c.lastFlags);
    }
    // One index only.
    context.setVertices(points);
    context.setFlags(0);
    // Index 2 limits the reset to the last vertex, so the first keeps its zero offset, whereas -1
    // above covers the whole line.
    context.resetAnnotOffsets(true, 2);
    expectNear(context.vertices()[0].mLabelOffset, {0, 0, 0});
    expectNear(context.vertices()[2].mLabelOffset, {26, 0, 0});
}

TEST(SymbolDrawContext, ASectionLineDrawsItsSegmentsArrowsAndLabelsAndMeasuresThem)
{
    TyDbExtents extents;
    TyDbSectionSymbolDrawContext context(nullptr, nullptr, &extents);
    // No scale is set here, and the labels land 13 below the line, half of the 26 seen at scale 2.
    context.setVertices(sectionPoints({{0, 0, 0}, {20, 0, 0}}));
    context.resetAnnotOffsets(true, -1);
    TyDbRecordingDraw draw;
    EXPECT_TRUE(context.draw(&draw));
    const std::vector<Primitive> lines = primitivesOf(draw, Primitive::kPolyline);
    ASSERT_EQ(lines.size(), 5u);
    // Both arrows reach 8 units below their end of the line, on the viewing side.
    expectNear(lines[1].points[1], {0, -8, 0});
    expectNear(lines[3].points[1], {20, -8, 0});
    const std::vector<Primitive> texts = primitivesOf(draw, Primitive::kText);
    ASSERT_EQ(texts.size(), 2u);
    // The recorded text point is the upper left corner. A label 3.5 wide and 5 high centred on (0,
    // -13) starts at (-1.75, -10.5).
    expectNear(texts[0].points[0], {-1.75, -10.5, 0});
    context.computeGeomExtents(false);
    // The box runs from the left edge of the first label to the right edge of the second, 20 +
    // 1.75 = 21.75, and from the label bottoms at -13 - 2.5 = -15.5 up to -8. The section line
    // itself at y 0 lies outside it.
    expectNear(extents.minPoint(), {-1.75, -15.5, 0});
    expectNear(extents.maxPoint(), {21.75, -8, 0});
}

TEST(SymbolDrawContext, ADetailIdentifierIsPlacedByBoundaryAndPlacement)
{
    TyDbDetailSymbolDrawContext context(nullptr, nullptr, nullptr);
    context.setSize(20, 10);
    EXPECT_DOUBLE_EQ(context.radius(), 10.0);
    // Outside a circle the identifier goes 5 beyond the radius of 10, at 45 degrees, so both
    // components are 15 / sqrt 2.
    const double diagonal = 15.0 / std::numbers::sqrt2;
    struct Case {
        const char* name;
        int boundary;
        int placement;
        TyGeVector3d offset;
    };
    // The rectangle is 20 by 10, so its half sizes are 10 and 5. Outside, 2.5 is added to each,
    // giving (12.5, 7.5). On the boundary the identifier sits at the top middle: (0, 10) for the
    // circle and (0, 5) for the rectangle.
    const Case cases[] = {
        {"circle, outside", TyDbDetailSymbolDrawContext::kCircularBoundary, TyDbDetailViewStyle::kOutsideBoundary,
         {diagonal, diagonal, 0}},
        {"circle, on the boundary", TyDbDetailSymbolDrawContext::kCircularBoundary, TyDbDetailViewStyle::kOnBoundary,
         {0, 10, 0}},
        {"rectangle, outside with leader", TyDbDetailSymbolDrawContext::kRectangularBoundary,
         TyDbDetailViewStyle::kOutsideBoundaryWithLeader, {12.5, 7.5, 0}},
        {"rectangle, breaking the boundary", TyDbDetailSymbolDrawContext::kRectangularBoundary,
         TyDbDetailViewStyle::kOnBoundaryWithBreak, {0, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.setBoundaryType(c.boundary);
        context.setIdentifierPlacement(c.placement);
        context.resetIdentifierOffset();
        expectNear(context.identifierOffset(), c.offset);
    }
}

TEST(SymbolDrawContext, TheModelEdgeBorderNeedsItsOriginAndItsBorderBit)
{
    TyDbDetailSymbolDrawContext context(nullptr, nullptr, nullptr);
    context.setBoundaryType(TyDbDetailSymbolDrawContext::kRectangularBoundary);
    context.setSize(20, 10);
    context.setModelEdgeOrigin({100, 50, 0});
    context.setScaleRatio(2.0);
    TyDbExtents extents;
    context.setFlags(TyDbDetailSymbolDrawContext::kModelEdgeBorder);
    // The border bit alone is not enough: without the bit for a known origin the call answers
    // eNotApplicable, although an origin has been set.
    EXPECT_EQ(context.modelEdgeBorderExtents(extents), Tyrn::eNotApplicable);
    context.setFlags(TyDbDetailSymbolDrawContext::kModelEdgeOriginKnown | TyDbDetailSymbolDrawContext::kModelEdgeBorder
                     | TyDbDetailSymbolDrawContext::kModelEdgeConnectionLine);
    ASSERT_EQ(context.modelEdgeBorderExtents(extents), Tyrn::eOk);
    // At ratio 2 the half sizes 10 and 5 become 20 and 10, and the border adds 2 on each side.
    // Around (100, 50) that gives 100 - 22 = 78 and 50 - 12 = 38, with 122 and 62 opposite.
    expectNear(extents.minPoint(), {78, 38, 0});
    expectNear(extents.maxPoint(), {122, 62, 0});
    context.setIdentifier(u"B");
    TyDbRecordingDraw draw;
    EXPECT_TRUE(context.draw(&draw));
    // The rectangle, the border and the connection line; the identifier.
    const std::vector<Primitive> lines = primitivesOf(draw, Primitive::kPolyline);
    ASSERT_EQ(lines.size(), 3u);
    // Five points make a closed rectangle, the first corner being repeated at the end.
    EXPECT_EQ(lines[0].points.size(), 5u);
    // The connection line ends at the model edge origin.
    expectNear(lines[2].points[1], {100, 50, 0});
    const std::vector<Primitive> texts = primitivesOf(draw, Primitive::kText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, TyString(u"B"));
    // A circle takes half the larger side as its radius.
    context.setBoundaryType(TyDbDetailSymbolDrawContext::kCircularBoundary);
    // A second recorder keeps the circle apart from the primitives of the rectangle drawn before.
    TyDbRecordingDraw circleDraw;
    context.draw(&circleDraw);
    const std::vector<Primitive> circles = primitivesOf(circleDraw, Primitive::kCircle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_DOUBLE_EQ(circles[0].radius, 10.0);
}

}
