/*
 * Builds the drawing objects that the view tests work on: layouts, bare views in the named-objects
 * dictionary, and complete views on a layout. A complete view is put together from the bottom up,
 * with viewport, border and block reference first, then the view that keeps their ids, and last
 * the action, whose body becomes the view's owner. The camera and alignment helpers change such a
 * view afterwards by its id. New objects are closed before their ids are handed out, so later
 * steps can open them again.
 */
#include "ViewStateTestSupport.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionFactory.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepLogical.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRepOrientation.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

namespace {

// The block stays open for write until this returns, so calls for the same block must follow one
// another and not nest.
TyDbObjectId appendToBlock(const TyDbObjectId& blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    pEntity->close();
    return id;
}

}

void ViewStateTest::SetUp()
{
    ViewUtilTest::SetUp();
    // The reactor is one registration shared by all tests, so it is cleared before each test as
    // well as after it. One left behind by a failed test could point to an object that is gone.
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
}

void ViewStateTest::TearDown()
{
    // The reactor goes first, so it hears nothing of the database being destroyed in the base
    // teardown.
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    ViewUtilTest::TearDown();
}

TyDbObjectId ViewStateTest::addLayout(const char16_t* name, TyDbObjectId* pBlockId)
{
    TyDbObjectId layoutId;
    TyDbObjectId blockId;
    EXPECT_EQ(tydbLayoutManager()->createLayout(name, layoutId, blockId, db()), Tyrn::eOk);
    if (pBlockId)
        *pBlockId = blockId;
    return layoutId;
}

TyDbObjectId ViewStateTest::addView(const char16_t* key, TyDbViewRep::ViewType viewType)
{
    auto* pView = new TyDbViewRep;
    pView->setViewType(viewType);
    TyDbObjectPointer<TyDbDictionary> pDictionary(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pDictionary->setAt(key, pView, id), Tyrn::eOk);
    pView->close();
    return id;
}

// Asking for the logical tree is what makes it, so a count of 0 still leaves the view with an
// empty tree. The bodies get the ids 1 to `bodyCount`.
void ViewStateTest::giveLogicalTree(TyDbObjectId viewId, int bodyCount)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
    ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
    TyDbViewRepLogical* pLogical = TyDbImpViewRepTestPeer::logical(*TyDbImpViewRep::of(pView));
    for (int body = 1; body <= bodyCount; ++body)
        pLogical->addBodyInstanceRep(uint64_t(body));
}

// The layout needs the database that the base setup creates. The id of its block is kept because
// the viewports and borders of later views are appended there.
void ViewsOnLayoutTest::SetUp()
{
    ViewStateTest::SetUp();
    mLayoutId = addLayout(u"Sheet", &mBlockId);
}

TyDbObjectId ViewsOnLayoutTest::addViewOnLayout(TyDbViewRep::ViewType viewType, uint32_t viewIndex,
                                                const TyDbObjectId& parentId)
{
    // The viewport comes first because both the border and the block reference store its id.
    const TyDbObjectId viewportId = appendToBlock(mBlockId, new TyDbViewport);
    auto* pBorder = new TyDbViewBorder;
    TyDbImpViewBorder::of(pBorder)->setViewportId(viewportId);
    const TyDbObjectId borderId = appendToBlock(mBlockId, pBorder);
    auto* pReference = new TyDbViewRepBlockReference;
    pReference->setOwnerViewportId(viewportId);
    // The reference lives in model space, although the viewport it names belongs to the layout's
    // block.
    const TyDbObjectId referenceId = appendToBlock(db()->modelSpaceId(), pReference);

    auto* pView = new TyDbViewRep;
    pView->setViewType(viewType);
    TyDbImpViewRep& imp = *TyDbImpViewRep::of(pView);
    imp.setViewIndex(viewIndex);
    TyDbImpViewRepTestPeer::setViewBorderId(imp, borderId);
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp, referenceId);
    TyDbObjectId viewId;
    // The view enters the database without an owner and is closed, since the factory below is
    // given only its id.
    EXPECT_EQ(db()->addTyDbObject(viewId, pView), Tyrn::eOk);
    pView->close();

    // A view made here has no sketch block reference, so the parameter of its top block
    // reference cannot be made (16); the parent parameter that follows decides a dependent
    // view's answer. The action, its body and the view's place in the layout's network are made
    // before either.
    TyDbObjectId bodyId;
    TyDbObjectId actionId;
    const Tyrn::ErrorStatus expected = parentId.isNull() ? Tyrn::eNullBlockName : Tyrn::eOk;
    EXPECT_EQ(TyDbAssocViewRepActionFactory::instance()->createViewRepActionBodyInstance(borderId, parentId, viewId,
                                                                                        bodyId, actionId),
              expected);
    TyDbObjectPointer<TyDbViewRep> pOwned(viewId, TyDb::kForRead);
    // Other helpers rely on this ownership: align reaches the action body through the view's
    // owner.
    EXPECT_EQ(pOwned->ownerId(), bodyId);
    return viewId;
}

// The orientation is an object of its own in the database, and the view keeps only its id. It is
// closed before the view is opened. The target is fixed at the origin, so an `eye` at the origin
// would leave no direction to look in.
void ViewsOnLayoutTest::giveCamera(const TyDbObjectId& viewId, const TyGePoint3d& eye, const TyGeVector3d& up)
{
    auto* pOrientation = new TyDbViewRepOrientation(eye, TyGePoint3d::kOrigin, up);
    TyDbObjectId orientationId;
    ASSERT_EQ(db()->addTyDbObject(orientationId, pOrientation), Tyrn::eOk);
    pOrientation->close();
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
    ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
    TyDbImpViewRep::of(pView)->setOrientationId(orientationId);
}

// Works only for views whose owner is an action body, as addViewOnLayout makes them. A view from
// addView is owned by the dictionary, so the second assertion stops it.
void ViewsOnLayoutTest::align(const TyDbObjectId& viewId, double angle)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(pView->ownerId(), TyDb::kForWrite);
    ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
    pBody->updateConstraintType(true, angle);
}

// A view that cannot be opened gives a null id and no test failure, so a caller should check the
// result where it matters.
TyDbObjectId ViewsOnLayoutTest::viewportOf(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    return pView.openStatus() == Tyrn::eOk ? pView->viewportId() : TyDbObjectId();
}
