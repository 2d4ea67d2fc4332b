#include "ModelSpaceTestSupport.h"

#include "TyHvHost.h"
#include "action/TyDbAssocViewRepActionFactory.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "output/TyDbViewRepBlockReference.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepModelSpaceViewSelSet.h"
#include "sources/TyDbViewRepSource.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

namespace {

// A source that answers the kind it was made with, for views to point at.
class SourceStandIn : public TyDbViewRepSource {
public:
    explicit SourceStandIn(TyDbViewRep::SourceType type) : mType(type) {}
    TyDbViewRep::SourceType type() const override { return mType; }

private:
    TyDbViewRep::SourceType mType;
};

}

void ModelSpaceTest::SetUp()
{
    TyHvHost::start();
    mpDatabase = std::make_unique<TyDbDatabase>();
    // Fills in mLayoutId and mBlockId. A fatal failure here also keeps the test body from running
    // without them.
    ASSERT_EQ(tydbLayoutManager()->createLayout(u"Sheet", mLayoutId, mBlockId, db()), Tyrn::eOk);
    mModelSpaceSourceId = addObject(new SourceStandIn(TyDbViewRep::kModelSpaceSource));
    mLumbraSourceId = addObject(new SourceStandIn(TyDbViewRep::kLumbraSource));
}

void ModelSpaceTest::TearDown()
{
    // The database is destroyed while the host is still running; stopping the host first would
    // reverse the order of SetUp().
    mpDatabase.reset();
    TyHvHost::stop();
}

TyDbObjectId ModelSpaceTest::appendToBlock(const TyDbObjectId& blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    // After the append the database owns the entity, so it is closed and must not be deleted.
    pEntity->close();
    return id;
}

TyDbObjectId ModelSpaceTest::appendToModelSpace(TyDbEntity* pEntity)
{
    return appendToBlock(db()->modelSpaceId(), pEntity);
}

TyDbObjectId ModelSpaceTest::addObject(TyDbObject* pObject)
{
    TyDbObjectId id;
    EXPECT_EQ(db()->addTyDbObject(id, pObject), Tyrn::eOk);
    pObject->close();
    return id;
}

TyDbObjectId ModelSpaceTest::addView(TyDbViewRep::SourceType sourceType, const TyDbObjectId& parentId)
{
    const TyDbObjectId viewportId = appendToBlock(mBlockId, new TyDbViewport);
    auto* pBorder = new TyDbViewBorder;
    TyDbImpViewBorder::of(pBorder)->setViewportId(viewportId);
    const TyDbObjectId borderId = appendToBlock(mBlockId, pBorder);
    auto* pReference = new TyDbViewRepBlockReference;
    pReference->setOwnerViewportId(viewportId);
    const TyDbObjectId referenceId = appendToModelSpace(pReference);

    auto* pView = new TyDbViewRep;
    pView->setViewType(parentId.isNull() ? TyDbViewRep::kBaseView : TyDbViewRep::kProjectedView);
    // Everything is set while pView is still open, because addObject() below closes it.
    TyDbImpViewRepTestPeer::setViewBorderId(*TyDbImpViewRep::of(pView), borderId);
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(*TyDbImpViewRep::of(pView), referenceId);
    if (sourceType == TyDbViewRep::kModelSpaceSource)
        TyDbImpViewRep::of(pView)->setSourceId(mModelSpaceSourceId);
    if (sourceType == TyDbViewRep::kLumbraSource)
        TyDbImpViewRep::of(pView)->setSourceId(mLumbraSourceId);
    const TyDbObjectId viewId = addObject(pView);
    TyDbObjectId bodyId;
    TyDbObjectId actionId;
    // Comes last because it needs the id that the view gets when it is added. The two ids it
    // returns are not used here.
    TyDbAssocViewRepActionFactory::instance()->createViewRepActionBodyInstance(borderId, parentId, viewId, bodyId,
                                                                               actionId);
    return viewId;
}

TyDbObjectId ModelSpaceTest::giveSelSet(const TyDbObjectId& viewId, const TyDbObjectIdArray& ids)
{
    // A set made this way is in no source's list, unlike one made by a source's addSelSet().
    const TyDbObjectId selSetId = addObject(new TyDbViewRepModelSpaceViewSelSet(ids));
    setSelSet(viewId, selSetId);
    return selSetId;
}

void ModelSpaceTest::setSelSet(const TyDbObjectId& viewId, const TyDbObjectId& selSetId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
    // On failure this leaves only setSelSet(); the calling code carries on.
    ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
    TyDbImpViewRep::of(pView.object())->setSelSetObjId(selSetId);
}
