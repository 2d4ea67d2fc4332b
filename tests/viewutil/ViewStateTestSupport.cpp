#include "ViewStateTestSupport.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDezirOzoViewStyle.h"
#include "output/TyDbViewRepLogical.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRepOrientation.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

void ViewStateTest::SetUp()
{
    ViewUtilTest::SetUp();
    TyDbViewRep::rxInit();
    TyDbViewRepOrientation::rxInit();
    TyDbDezirOzoViewStyle::rxInit();
    tyrxBuildClassHierarchy();
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
}

void ViewStateTest::TearDown()
{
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

void ViewStateTest::giveLogicalTree(TyDbObjectId viewId, int bodyCount)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
    ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
    TyDbViewRepLogical* pLogical = TyDbImpViewRepTestPeer::logical(*pView->impViewRep());
    for (int body = 1; body <= bodyCount; ++body)
        pLogical->addBodyInstanceRep(uint64_t(body));
}
