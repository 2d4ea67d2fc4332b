// Regenerations of a view while memory runs out at one point after another: the sink and the
// reader answer the failure, no curve of the geometry block is left without the identity of its
// edge, the logical tree names only live, tagged entities, nothing leaks, and a regeneration
// afterwards gives the whole result again.
#include "SinkTestSupport.h"
#include "TyHvFailingAllocation.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "output/TyDbViewRepLogical.h"
#include "output/TyDbViewRepOutput.h"
#include "output/TyHvResultReader.h"
#include "pal/TyHeap.h"

#include <numbers>

namespace Malloc = Korvella::Quillon::PAL::Malloc;

namespace {

// Two bodies with line, arc, trail and thread edges: every kind of rep, both extended-data
// applications and thread data are made.
std::vector<uint8_t> mixedResult()
{
    static const TyGeLineSeg3d lines[] = {
        TyGeLineSeg3d(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0)),
        TyGeLineSeg3d(TyGePoint3d(1, 0, 0), TyGePoint3d(1, 1, 0)),
        TyGeLineSeg3d(TyGePoint3d(1, 1, 0), TyGePoint3d(0, 1, 0)),
    };
    static const TyGeCircArc3d circle(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, 2.0);
    static const TyGeCircArc3d front(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0,
                                     std::numbers::pi, 2 * std::numbers::pi);
    static const TyGeCircArc3d back(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, 0.0,
                                    std::numbers::pi);
    TyHvResultStreamWriter writer;
    writer.header(TyHvResultStreamWriter::Header());
    for (uint64_t bodyId : {uint64_t(7), (uint64_t(3) << 32) + 9}) {
        TyHvResultStreamWriter::Body body;
        body.bodyId = bodyId;
        body.occPath = {1, bodyId};
        writer.body(body);
        for (int i = 0; i < 6; ++i) {
            TyHvResultStreamWriter::Edge edge;
            edge.index = i;
            edge.featureId = uint32_t(i / 2);
            edge.segments = {{&lines[i % 3], true}};
            if (i == 1) {
                edge.pFullCurve = &circle;
                edge.segments = {{&front, true}, {&back, false}};
            } else if (i == 3) {
                edge.engineType = 5;
            } else if (i == 4) {
                edge.engineType = 3;
                edge.thread.faceId = 4;
                edge.thread.pairs = {{1, 2}};
            }
            writer.edge(edge);
        }
        writer.endOfEdges();
    }
    writer.endOfBodies();
    return writer.bytes();
}

constexpr int kCurvesOfMixedResult = 14;

class RegenerationFailureTest : public SinkTest {
protected:
    struct Answer {
        Tyrn::ErrorStatus read = Tyrn::eOk;
        Tyrn::ErrorStatus sink = Tyrn::eOk;
        bool failed() const { return read != Tyrn::eOk || sink != Tyrn::eOk; }
    };

    // One regeneration as the view drives it, with the view's has-no-associative-support flag
    // set, so that clearing it is part of the regeneration's end.
    Answer regenerateAnswering(const std::vector<uint8_t>& stream)
    {
        imp().setHasNoAssociativeSupport(true);
        Answer answer;
        TyDbBlockTableRecord* pBlock = nullptr;
        if (tydbOpenObject(pBlock, blockId(), TyDb::kForWrite) != Tyrn::eOk)
            return {Tyrn::eNotOpenForWrite, Tyrn::eNotOpenForWrite};
        {
            TyDbViewRepOutput sink(&imp(), nullptr, pBlock);
            sink.setReferenceLineType(TyDbViewProp::kAsParts);
            tybr::DVO::ResultReader reader(stream.data(), stream.size(), &sink);
            reader.readAll();
            sink.applyDrawOrder();
            answer = {reader.status(), sink.status()};
            pBlock->close();
        }
        return answer;
    }

    // An empty block and tree, as before a view's first regeneration.
    void startAfresh()
    {
        for (const TyDbObjectId& id : blockEntities()) {
            TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForWrite);
            if (pEntity.openStatus() == Tyrn::eOk)
                pEntity->erase();
        }
        tree()->clearBodyInstanceReps();
    }

    int liveCurves() const
    {
        int count = 0;
        for (const TyDbObjectId& id : blockEntities())
            count += id.isErased() ? 0 : 1;
        return count;
    }

    int curvesWithoutIdentity() const
    {
        int count = 0;
        for (const TyDbObjectId& id : blockEntities()) {
            if (!id.isErased() && !storedEdgeIdOf(id))
                ++count;
        }
        return count;
    }

    // Segments of the tree whose entity is gone or carries another edge's identity.
    int treeSegmentsAstray()
    {
        int astray = 0;
        for (int b = 0; TyDbBodyInstanceRep* pBody = tree()->getBodyInstanceRepByIndex(b); ++b) {
            for (int f = 0; TyDbFeatureRep* pFeature = pBody->getFeatureRepByIndex(f); ++f) {
                for (int e = 0; TyDbEdgeRep* pEdge = pFeature->getEdgeRepByIndex(e); ++e) {
                    TyDbEdgeSegmentArray segments;
                    pEdge->edgeSegments(segments);
                    const StoredEdgeId expected{pEdge->id(), int32_t(pFeature->id()), int32_t(pBody->id() >> 32),
                                                int32_t(uint32_t(pBody->id()))};
                    for (const TyDbEdgeSegment& segment : segments) {
                        if (segment.first.isErased() || storedEdgeIdOf(segment.first) != expected)
                            ++astray;
                    }
                }
            }
        }
        return astray;
    }

    // Fails each allocation of a regeneration in turn: every one of operator new's, or with
    // `ofTheHeap` every one of the platform heap's.
    void sweep(bool intoEmptyBlock, bool ofTheHeap)
    {
        const std::vector<uint8_t> stream = mixedResult();
        const auto allocationsSoFar = [&] {
            return ofTheHeap ? Malloc::tyAllocationCount() : TyHvFailingAllocation::count();
        };
        const auto failAt = [&](uint64_t n) {
            if (ofTheHeap)
                Malloc::tyFailAllocationAt(n);
            else
                TyHvFailingAllocation::failAt(n);
        };
        if (intoEmptyBlock)
            startAfresh();
        const uint64_t before = allocationsSoFar();
        ASSERT_FALSE(regenerateAnswering(stream).failed());
        const uint64_t allocations = allocationsSoFar() - before;
        ASSERT_GT(allocations, 0u);
        for (uint64_t n = 1; n <= allocations; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + (ofTheHeap ? " of the heap" : ""));
            if (intoEmptyBlock)
                startAfresh();
            failAt(n);
            const Answer answer = regenerateAnswering(stream);
            failAt(0);
            EXPECT_EQ(curvesWithoutIdentity(), 0);
            EXPECT_EQ(treeSegmentsAstray(), 0);
            if (!answer.failed()) {
                EXPECT_EQ(liveCurves(), kCurvesOfMixedResult);
            }
            ASSERT_FALSE(regenerateAnswering(stream).failed());
            EXPECT_EQ(liveCurves(), kCurvesOfMixedResult);
            EXPECT_EQ(curvesWithoutIdentity(), 0);
        }
    }
};

}

TEST_F(RegenerationFailureTest, OverPreviousEntitiesAFailedAllocationIsAnsweredAndLeavesEveryCurveItsIdentity)
{
    tree();
    ASSERT_FALSE(regenerateAnswering(mixedResult()).failed());
    sweep(false, false);
    sweep(false, true);
}

TEST_F(RegenerationFailureTest, IntoAnEmptyBlockAFailedAllocationIsAnsweredAndLeavesEveryCurveItsIdentity)
{
    tree();
    sweep(true, false);
    sweep(true, true);
}
