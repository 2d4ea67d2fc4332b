/*
 * Builds views whose geometry blocks hold lines tagged with identity data, for tests to look up or
 * damage. The base fixture's setup runs first and then the application name is registered, so that
 * extended data can later be stored under it. A test makes a view with its own block, then adds
 * curves to that block, either bare tagged ones or ones that are also recorded in the view's
 * logical tree. The path from a view to its block runs through the id of its block reference.
 */
#include "ViewEdgesTestSupport.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepLogical.h"
#include "output/TyDbViewRepOutput.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include <string>

void ViewEdgesTest::SetUp()
{
    ViewsOnLayoutTest::SetUp();
    ASSERT_EQ(TyDbViewRepUtil::validateRegAppName(db(), kTyViewEdgeIdAppName, true), Tyrn::eOk);
}

TyDbObjectId ViewEdgesTest::addViewWithBlock(TyDbObjectId* pBlockId)
{
    const TyDbObjectId viewId = addViewOnLayout(TyDbViewRep::kBaseView);
    // The counter outlives the single test, so block names go on rising through the run:
    // VIEW_BLOCK_1, VIEW_BLOCK_2 and so on.
    static int sBlocks = 0;
    auto* pBlock = new TyDbBlockTableRecord;
    pBlock->setName(TyString::fromUtf8(("VIEW_BLOCK_" + std::to_string(++sBlocks)).c_str()).kwszPtr());
    TyDbObjectId blockId;
    {
        TyDbObjectPointer<TyDbBlockTable> pTable(db()->blockTableId(), TyDb::kForWrite);
        EXPECT_EQ(pTable->add(blockId, pBlock), Tyrn::eOk);
        pBlock->close();
    }
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceOf(viewId), TyDb::kForWrite);
    EXPECT_EQ(pReference->setBlockTableRecord(blockId), Tyrn::eOk);
    if (pBlockId)
        *pBlockId = blockId;
    return viewId;
}

TyDbObjectId ViewEdgesTest::appendEntity(const TyDbObjectId& blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    pEntity->close();
    return id;
}

TyDbObjectId ViewEdgesTest::addTaggedCurve(const TyDbObjectId& blockId, const std::vector<int32_t>& values)
{
    // The chain starts with the application name in group 1001, and each value follows as its own
    // 1071 group. An empty `values` leaves the name alone in the chain.
    resbuf* pChain = tyutBuildList(1001, kTyViewEdgeIdAppName, 0);
    resbuf* pTail = pChain;
    for (const int32_t value : values) {
        pTail->rbnext = tyutNewRb(1071);
        pTail = pTail->rbnext;
        pTail->resval.rlong = value;
    }
    // The application name is looked up in the curve's database: the data goes on once it is
    // in the block.
    const TyDbObjectId lineId = appendEntity(blockId, new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0)));
    TyDbObjectPointer<TyDbLine> pLine(lineId, TyDb::kForWrite);
    EXPECT_EQ(pLine->setXData(pChain), Tyrn::eOk);
    // The chain stays this function's to free, once the line has taken the data.
    tyutRelRb(pChain);
    return lineId;
}

TyDbObjectId ViewEdgesTest::addCurveOfEdge(const TyDbObjectId& viewId, const TyDbViewEdgePath& path, uint32_t edgeType)
{
    // The values go in as edge index, feature id, then the high and low halves of the body id:
    // body 0x200000005 gives 2, then 5. The curve is made before the view is opened for write,
    // because blockOf opens the same view for read.
    const TyDbObjectId curveId =
        addTaggedCurve(blockOf(viewId), {path.mEdgeIndex, int32_t(path.mFeatureId), int32_t(path.mBodyId >> 32),
                                         int32_t(path.mBodyId & 0xFFFFFFFFu)});
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
    TyDbViewRepLogical* pLogical = TyDbImpViewRepTestPeer::logical(*TyDbImpViewRep::of(pView));
    TyDbEdgeRep* pEdge =
        pLogical->addBodyInstanceRep(path.mBodyId)->addFeatureRep(path.mFeatureId)->addEdgeRep(path.mEdgeIndex);
    pEdge->setEdgeType(edgeType);
    pEdge->addEdgeSegment({curveId, true});
    return curveId;
}

void ViewEdgesTest::drawReferenceIn(const TyDbObjectId& viewId, const TyDbObjectId& viewportId)
{
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceOf(viewId), TyDb::kForWrite);
    pReference->setOwnerViewportId(viewportId);
}

TyDbObjectId ViewEdgesTest::blockOf(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceOf(viewId), TyDb::kForRead);
    return pReference->blockTableRecord();
}

TyDbObjectId ViewEdgesTest::referenceOf(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    return TyDbImpViewRep::of(pView)->viewBlockReference();
}
