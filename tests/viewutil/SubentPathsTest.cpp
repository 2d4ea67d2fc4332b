// The two forms of path to the geometry of views made through the module: from model space
// through the view's block references, and as sub-entities of the view's border.
#include "viewutil/TyDbViewRepUtilSubentPaths.h"

#include "TyHvHost.h"
#include "TyHvViewGraph.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"
#include "viewutil/TyDbViewRepUtilViewEdges.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TyDbViewRepUtil;

namespace {

// The tests index the path by position: [0] is the view's block reference, [1] its view block
// reference and [2] a curve of the view's block. `mEdgePath` is the identity of that same curve,
// so a test can start from either.
class SubentPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        ASSERT_EQ(mGraph.make(*mpDatabase), Tyrn::eOk);
        const TyDbObjectId viewId = mGraph[TyHvViewGraph::kBase].viewId;
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        const TyDbImpViewRep& view = *TyDbImpViewRep::of(pView.object());
        // The order is outermost first. Swapping these two appends would still give a path of
        // three ids, but its first two would no longer match those of the segment paths compared
        // below.
        mModelSpacePath.append(view.blockReference());
        mModelSpacePath.append(view.viewBlockReference());
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(view.blockTableRecordId(), TyDb::kForRead);
        for (const TyDbObjectId& entityId : pBlock->entityIds()) {
            // The lookup also serves as the filter: the first entity with an edge identity is
            // taken, and leaving the loop at once keeps `mEdgePath` in step with the id just
            // appended.
            if (getEdgePathFromObjectId(entityId, mEdgePath) == Tyrn::eOk) {
                mModelSpacePath.append(entityId);
                break;
            }
        }
        // With no such curve in the block the length stays 2, and the fatal assertion keeps the
        // test body from indexing [2].
        ASSERT_EQ(mModelSpacePath.length(), 3);
    }
    void TearDown() override
    {
        // The database goes before the host stops, the reverse of how `SetUp` brought them up.
        mpDatabase.reset();
        TyHvHost::stop();
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyHvViewGraph::Graph mGraph;
    TyDbObjectIdArray mModelSpacePath;
    TyDbViewEdgePath mEdgePath;
};

TEST_F(SubentPaths, AGeneratedCurveLeadsToItsViewItsSegmentsAndItsBorderEdge)
{
    const TyHvViewGraph::GraphViewIds& base = mGraph[TyHvViewGraph::kBase];
    {
        TyDbObjectPointer<TyDbEntity> pCurve(mModelSpacePath[2], TyDb::kForRead);
        TyDbObjectId viewId;
        ASSERT_EQ(getViewRepId(pCurve.object(), viewId), Tyrn::eOk);
        EXPECT_EQ(viewId, base.viewId);
    }
    TyArray<TyDbFullSubentPath> segments;
    ASSERT_EQ(getViewEdgeSegments(base.viewId, mEdgePath, segments), Tyrn::eOk);
    ASSERT_FALSE(segments.isEmpty());
    // Just the two references are compared with the fixture's path. The third id may be another
    // segment of the same edge, so the index below is checked against `segments[0]` and not
    // against `mModelSpacePath[2]`.
    EXPECT_EQ(segments[0].objectIds()[0], mModelSpacePath[0]);
    EXPECT_EQ(segments[0].objectIds()[1], mModelSpacePath[1]);

    TyDbFullSubentPath borderPath;
    // The three ids shrink to one, the border; the curve survives as the old id in the subentity's
    // index.
    ASSERT_TRUE(getViewBorderEdgeSubentPath(mModelSpacePath, borderPath));
    ASSERT_EQ(borderPath.objectIds().length(), 1);
    EXPECT_EQ(borderPath.objectIds()[0], base.borderId);
    EXPECT_EQ(borderPath.subentId().type(), TyDb::kEdgeSubentType);
    EXPECT_EQ(borderPath.subentId().index(), segments[0].objectIds()[2].asOldId());
    EXPECT_TRUE(isViewEdgeSubentity(borderPath.subentId()));
}

TEST_F(SubentPaths, PathsOfAnotherShapeGiveNoBorderPath)
{
    TyDbObjectIdArray twoIds;
    twoIds.append(mModelSpacePath[1]);
    twoIds.append(mModelSpacePath[2]);
    TyDbObjectIdArray fourIds = mModelSpacePath;
    fourIds.append(mModelSpacePath[2]);
    // This path has the right length, so it can be refused solely for what its first id refers to.
    TyDbObjectIdArray curveFirst = mModelSpacePath;
    curveFirst[0] = mModelSpacePath[2];
    for (const TyDbObjectIdArray& path : {twoIds, fourIds, curveFirst}) {
        TyDbFullSubentPath borderPath;
        EXPECT_FALSE(getViewBorderEdgeSubentPath(path, borderPath));
        EXPECT_FALSE(getViewBorderBodySubentPath(path, borderPath));
    }
}

TEST_F(SubentPaths, ABodyWhoseIdHasNoUpperHalfHasNoComponentPath)
{
    // The border's component index is the upper 32 bits of the body id: (3 << 32) | 9 would give
    // 3. Here they are 0, which names no component.
    ASSERT_EQ(mEdgePath.mBodyId >> 32, 0u);
    TyDbFullSubentPath borderPath;
    TyDbObjectIdArray segmentIds;
    EXPECT_FALSE(getViewBorderBodySubentPath(mModelSpacePath, borderPath, &segmentIds));
}

TEST_F(SubentPaths, BorderSubentitiesAreClassifiedByTypeIndexAndClass)
{
    struct Case { TyDbSubentId subentId; bool edge; };
    // Indices 4 and 5 sit on either side of the limit for edges, and the face with index 5 shows
    // that a sufficient index does not make up for the wrong type.
    const Case cases[] = {
        {TyDbSubentId(TyDb::kEdgeSubentType, 4), false},
        {TyDbSubentId(TyDb::kEdgeSubentType, 5), true},
        {TyDbSubentId(TyDb::kFaceSubentType, 5), false},
        {TyDbSubentId(TyDb::kVertexSubentType, 99), false},
        {TyDbSubentId(TyDb::kClassSubentType, 7), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.subentId.type()) << " " << c.subentId.index());
        EXPECT_EQ(isViewEdgeSubentity(c.subentId), c.edge);
        EXPECT_FALSE(isViewComponentSubentity(c.subentId));
    }
    // The 77 shows that a refusal still writes the output: it must read 0 afterwards.
    uint64_t bodyId = 77;
    const TyDbFullSubentPath withoutClass(mGraph[TyHvViewGraph::kBase].borderId,
                                          TyDbSubentId(TyDb::kClassSubentType, 0));
    EXPECT_FALSE(getBodyIdFromSubentPath(withoutClass, bodyId));
    EXPECT_EQ(bodyId, 0u);
    EXPECT_FALSE(getBodyIdFromSubentPath(TyDbFullSubentPath(), bodyId));
}

}
