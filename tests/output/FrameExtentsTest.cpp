// The view's extents are the boxes of its curves moved into the view's frame, to the bit: the
// extents size the view's viewport, which is stored. Arc shapes repeat, more of them than the
// sink keeps, under bodies that share the linear part of their placement and bodies that do not.
#include "SinkTestSupport.h"

#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "output/TyHvDrawingViewOutput.h"
#include "output/TyHvResultReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using tybr::DVO::BodyHatch;
using tybr::DVO::BodyInstanceInfo;
using tybr::DVO::EdgeInfo;

// The segments of a result as the reader hands them over, with the placement of their body.
class SegmentRecorder : public tybr::DVO::DrawingViewOutputInterface {
public:
    // A segment owns a copy of its curve and keeps the placement of the body it came under, so it
    // can be evaluated after the reader has finished.
    struct Segment {
        TyGeMatrix3d bodyTransform;
        std::unique_ptr<TyGeCurve3d> pCurve;
    };

    // Remembered here because outputEdge is not given the body; each segment recorded afterwards
    // takes this placement until the next body begins.
    void beginBodyInstance(const BodyInstanceInfo& info) override { mBodyTransform = info.mTransform; }
    void endBodyInstance() override {}
    void outputEdge(EdgeInfo& edge) override
    {
        for (const EdgeInfo::Segment& segment : edge.mSegments)
            mSegments.push_back({mBodyTransform, std::unique_ptr<TyGeCurve3d>(static_cast<TyGeCurve3d*>(segment.first->copy()))});
        // The receiver disposes of the full curve and the thread info. The pointers are cleared so
        // that the edge does not keep addresses of deleted objects.
        delete edge.mpFullCurve;
        delete edge.mpThreadInfo;
        edge.mpFullCurve = nullptr;
        edge.mpThreadInfo = nullptr;
    }
    void outputBodyHatch(const BodyHatch&) override {}

    const std::vector<Segment>& segments() const { return mSegments; }

private:
    TyGeMatrix3d mBodyTransform;
    std::vector<Segment> mSegments;
};

// Comparing the bits is stricter than ==, which takes 0.0 and -0.0 for equal.
bool sameBits(const TyGePoint3d& a, const TyGePoint3d& b)
{
    return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x)
        && std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y)
        && std::bit_cast<uint64_t>(a.z) == std::bit_cast<uint64_t>(b.z);
}

}

class FrameExtentsTest : public SinkTest {};

TEST_F(FrameExtentsTest, ExtentsAreTheBoxesOfTheCurvesMovedIntoTheFrameToTheBit)
{
    const TyGeVector3d oblique = TyGeVector3d(1, 2, 3).normal();
    // Twelve different arcs: every third lies in a plane normal to Z and the others are oblique,
    // every fourth is a full turn and the others span 2.5 radians. Arc 0 has radius 0.5 and runs
    // from 0 to 2 pi; arc 1 is oblique, has radius 0.75 and runs from 0.2 to 2.7.
    std::vector<TyGeCircArc3d> arcs;
    for (int i = 0; i < 12; ++i)
        arcs.emplace_back(TyGePoint3d(3 * i, -i, 0.5 * i), i % 3 == 0 ? TyGeVector3d::kZAxis : oblique,
                          i % 3 == 0 ? TyGeVector3d::kXAxis : oblique.perpVector(), 0.5 + 0.25 * i, 0.2 * i,
                          i % 4 == 0 ? 0.2 * i + 2 * std::numbers::pi : 0.2 * i + 2.5);
    const TyGeLineSeg3d line(TyGePoint3d(-4, 1, 2), TyGePoint3d(6, -3, 0.25));
    const TyGeEllipArc3d ellipse(TyGePoint3d(2, 2, 2), oblique, oblique.perpVector(), 3.0, 1.0, 0.5, 4.0);

    TyHvResultStreamWriter writer;
    TyHvResultStreamWriter::Header header;
    header.upVector = TyGeVector3d(0, 0, 1);
    header.eye = TyGePoint3d(0, -10, 0);
    writer.header(header);
    // The first two placements only translate and so share their linear part. The third also
    // rotates, so a box worked out for an arc under the others does not fit it.
    const TyGeMatrix3d placements[] = {
        TyGeMatrix3d::translation(TyGeVector3d(3, -2, 1)),
        TyGeMatrix3d::translation(TyGeVector3d(50, 0, -7)),
        TyGeMatrix3d::rotation(0.4, TyGeVector3d(1, 1, 0)) * TyGeMatrix3d::translation(TyGeVector3d(-9, 4, 2)),
    };
    uint64_t bodyId = 1;
    for (const TyGeMatrix3d& placement : placements) {
        TyHvResultStreamWriter::Body body;
        body.bodyId = bodyId++;
        body.transform = placement;
        writer.body(body);
        int index = 0;
        // The second round brings each arc back after the eleven others have passed. The index
        // runs on through both rounds, 0 to 23, and the ellipse takes 24, so no index repeats
        // within a body.
        for (int round = 0; round < 2; ++round) {
            for (const TyGeCircArc3d& arc : arcs) {
                TyHvResultStreamWriter::Edge edge;
                edge.index = index++;
                edge.segments = {{&arc, true}, {&line, false}};
                writer.edge(edge);
            }
        }
        TyHvResultStreamWriter::Edge other;
        other.index = index;
        other.segments = {{&ellipse, true}};
        writer.edge(other);
        writer.endOfEdges();
    }
    writer.endOfBodies();
    const std::vector<uint8_t> stream = writer.bytes();

    mViewTransform = TyGeMatrix3d::translation(TyGeVector3d(1, 2, 3)) * TyGeMatrix3d::rotation(0.3, TyGeVector3d(0.2, 1, 0.5));
    const Regeneration regeneration = regenerate(stream);

    // The frame transform as the view's frame is defined: into drawing units (millimetres) after
    // the body's placement and the view transform.
    SegmentRecorder recorder;
    // The same bytes are read a second time, past the sink, to get the curves from which the
    // expected extents are worked out.
    tybr::DVO::ResultReader reader(stream.data(), stream.size(), &recorder);
    reader.readAll();
    // Three bodies, each with two rounds of 12 arc edges of two segments and one ellipse: 3 * (2 *
    // 2 * 12 + 1) = 147.
    ASSERT_EQ(recorder.segments().size(), 3u * (2 * 2 * arcs.size() + 1));
    const TyGeMatrix3d scaling = TyGeMatrix3d::scaling(10.0);
    TyGePoint3d low;
    TyGePoint3d high;
    bool empty = true;
    for (const SegmentRecorder::Segment& segment : recorder.segments()) {
        std::unique_ptr<TyGeCurve3d> pMoved(static_cast<TyGeCurve3d*>(segment.pCurve->copy()));
        // The parentheses matter: floating-point products are not associative, so another grouping
        // could change the last bits. The curve is moved before its box is taken, because moving a
        // finished box through a rotation would generally give a larger one.
        pMoved->transformBy(scaling * (mViewTransform * segment.bodyTransform));
        const TyGeBoundBlock3d box = pMoved->orthoBoundBlock();
        // The first box is taken as it is; merging it with the initial points would pull those
        // into the extents.
        if (empty) {
            low = box.minPoint();
            high = box.maxPoint();
            empty = false;
            continue;
        }
        const TyGePoint3d& a = box.minPoint();
        const TyGePoint3d& b = box.maxPoint();
        low.set(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
        high.set(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
    }
    EXPECT_FALSE(regeneration.extentsEmpty);
    EXPECT_TRUE(sameBits(regeneration.minPoint, low));
    EXPECT_TRUE(sameBits(regeneration.maxPoint, high));
}
