// The answers that go through the views' actions: views on a layout by index, their imported
// view ids cleared, the highlighting of a view's block reference, and whether a view may be
// re-aligned to its parent.
#include "viewutil/TyDbViewRepUtilLayoutIds.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyDbViewRepUtilViewStateParts.h"

#include "ViewStateTestSupport.h"

#include "action/TyDbAssocViewBorderActionParam.h"
#include "action/TyDbAssocViewLabelActionParam.h"
#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionFactory.h"
#include "action/TyDbAssocViewRepActionParam.h"
#include "action/TyDbAssocViewStyleActionParam.h"
#include "action/TyDbAssocViewSymbolActionParam.h"
#include "assoc/TyDbAssocHost.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "rx/TyRxClass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace TyDbViewRepUtil;

namespace {

class ViewsOnLayout : public ViewStateTest {
protected:
    void SetUp() override
    {
        ViewStateTest::SetUp();
        tyassocInitHost();
        TyDbAssocViewRepActionBody::rxInit();
        TyDbAssocViewRepActionParam::rxInit();
        TyDbAssocViewBorderActionParam::rxInit();
        TyDbAssocViewLabelActionParam::rxInit();
        TyDbAssocViewStyleActionParam::rxInit();
        TyDbAssocViewSymbolActionParam::rxInit();
        tyrxBuildClassHierarchy();
        mLayoutId = addLayout(u"Sheet", &mBlockId);
    }

    // A view of that kind and index on the layout, with its action made by the factory; a plain
    // entity of the layout's block stands in for its border.
    TyDbObjectId addViewOnLayout(TyDbViewRep::ViewType viewType, uint32_t viewIndex = 0,
                                 const TyDbObjectId& parentId = TyDbObjectId())
    {
        auto* pView = new TyDbViewRep;
        pView->setViewType(viewType);
        pView->impViewRep()->setViewIndex(viewIndex);
        TyDbObjectId viewId;
        EXPECT_EQ(db()->addTyDbObject(viewId, pView), Tyrn::eOk);
        pView->close();
        TyDbObjectId bodyId;
        TyDbObjectId actionId;
        // The factory's answer is not looked at: a view made here has no sketch block reference,
        // so the parameter of its top block reference cannot be made. The action, its body and
        // the view's place in the layout's network are made before that.
        TyDbAssocViewRepActionFactory::instance()->createViewRepActionBodyInstance(addBorder(), parentId, viewId,
                                                                                  bodyId, actionId);
        EXPECT_FALSE(bodyId.isNull());
        TyDbObjectPointer<TyDbViewRep> pOwned(viewId, TyDb::kForRead);
        EXPECT_EQ(pOwned->ownerId(), bodyId);
        return viewId;
    }

    TyDbObjectId addBorder()
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForWrite);
        auto* pBorder = new TyDbViewUtilTestEntity;
        TyDbObjectId borderId;
        EXPECT_EQ(pBlock->appendTyDbEntity(borderId, pBorder), Tyrn::eOk);
        pBorder->close();
        return borderId;
    }

    uint32_t viewIndexOf(const TyDbObjectId& viewId)
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        return pView->viewIndex();
    }

    void eraseView(const TyDbObjectId& viewId)
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        ASSERT_EQ(pView->erase(), Tyrn::eOk);
    }

    // A layout in the named-objects dictionary without a block of its own.
    TyDbObjectId addLayoutWithoutBlock()
    {
        auto* pLayout = new TyDbLayout;
        TyDbObjectPointer<TyDbDictionary> pDictionary(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pDictionary->setAt(u"NO_BLOCK", pLayout, id), Tyrn::eOk);
        pLayout->close();
        return id;
    }

    TyDbObjectId mLayoutId;
    TyDbObjectId mBlockId;
};

// ----- Next view index and finding a view by index

TEST_F(ViewsOnLayout, TheNextIndexRunsOnFromTheLargestLowHalfWithTheLargestHighHalf)
{
    struct Case { const char* what; std::vector<uint32_t> indexes; uint32_t next; };
    const Case cases[] = {
        {"one view", {4}, 5},
        {"halves taken from different views", {(2u << 16) | 3, (1u << 16) | 7}, (2u << 16) | 8},
        {"unsigned comparison of the high half", {0x80000000u | 1, 0x7FFF0000u | 9}, 0x80000000u | 10},
        {"no wrap of the low half", {0xFFFF, (3u << 16) | 2}, 0x10000u | (3u << 16)},
        {"views still without index", {0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectId blockId;
        const TyDbObjectId layoutId = addLayout(TyString::fromUtf8(c.what).kwszPtr(), &blockId);
        mBlockId = blockId;
        for (const uint32_t index : c.indexes)
            addViewOnLayout(TyDbViewRep::kBaseView, index);
        const TyDbObjectId newView = addViewOnLayout(TyDbViewRep::kBaseView, 0xFFFFFFFFu);
        uint32_t next = 77;
        EXPECT_EQ(getNextViewIndex(layoutId, newView, next), Tyrn::eOk);
        EXPECT_EQ(next, c.next);
    }
}

TEST_F(ViewsOnLayout, TheOnlyViewLeftOutOrUnreadableGivesIndexOne)
{
    const TyDbObjectId newView = addViewOnLayout(TyDbViewRep::kBaseView, 40);
    uint32_t next = 77;
    EXPECT_EQ(getNextViewIndex(mLayoutId, newView, next), Tyrn::eOk);
    EXPECT_EQ(next, 1u);

    const TyDbObjectId erased = addViewOnLayout(TyDbViewRep::kBaseView, 12);
    eraseView(erased);
    EXPECT_EQ(getNextViewIndex(mLayoutId, newView, next), Tyrn::eOk);
    EXPECT_EQ(next, 1u);
}

TEST_F(ViewsOnLayout, ALayoutWithoutBlockOrViewsAnswersTheStatusOfTheListing)
{
    uint32_t next = 77;
    EXPECT_EQ(getNextViewIndex(addLayoutWithoutBlock(), TyDbObjectId(), next), Tyrn::eMissingCompanion);
    EXPECT_EQ(next, 77u);
    // A layout whose block has no association network yet has nothing to list.
    EXPECT_EQ(getNextViewIndex(mLayoutId, TyDbObjectId(), next), Tyrn::eMissingCompanion);
    EXPECT_EQ(next, 0u);
    next = 77;
    EXPECT_EQ(getNextViewIndex(TyDbObjectId(), TyDbObjectId(), next), Tyrn::eNullObjectId);
    EXPECT_EQ(next, 77u);
}

TEST_F(ViewsOnLayout, FindsTheFirstViewWithTheWholeIndex)
{
    addViewOnLayout(TyDbViewRep::kBaseView, 0x10002);
    const TyDbObjectId erased = addViewOnLayout(TyDbViewRep::kBaseView, 2);
    eraseView(erased);
    const TyDbObjectId first = addViewOnLayout(TyDbViewRep::kBaseView, 2);
    addViewOnLayout(TyDbViewRep::kBaseView, 2);
    TyDbObjectId found;
    EXPECT_EQ(getViewRepFromViewIndex(mLayoutId, 2, found), Tyrn::eOk);
    EXPECT_EQ(found, first);
}

TEST_F(ViewsOnLayout, AnIndexNoViewHasLeavesTheIdAsItWas)
{
    addViewOnLayout(TyDbViewRep::kBaseView, 3);
    const TyDbObjectId kept = addEntity();
    TyDbObjectId found = kept;
    EXPECT_EQ(getViewRepFromViewIndex(mLayoutId, 4, found), Tyrn::eOk);
    EXPECT_EQ(found, kept);
    EXPECT_EQ(getViewRepFromViewIndex(addLayoutWithoutBlock(), 3, found), Tyrn::eMissingCompanion);
    EXPECT_EQ(found, kept);
}

// ----- Clearing imported view ids

TEST_F(ViewsOnLayout, ClearingSetsTheImportedIdOfEveryViewOnTheLayoutToZero)
{
    const TyDbObjectId first = addViewOnLayout(TyDbViewRep::kBaseView);
    const TyDbObjectId second = addViewOnLayout(TyDbViewRep::kProjectedView, 0, first);
    const TyDbObjectId elsewhere = addView(u"ELSEWHERE");
    for (const TyDbObjectId& viewId : {first, second, elsewhere}) {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        pView->setBrontuleDrawingViewId((uint64_t(7) << 32) | 9);
    }
    EXPECT_EQ(clearBrnViewIdsOnLayout(mLayoutId), Tyrn::eOk);
    uint64_t importedId = 1;
    for (const TyDbObjectId& viewId : {first, second}) {
        ASSERT_EQ(getViewIdFromViewRepId(viewId, importedId), Tyrn::eOk);
        EXPECT_EQ(importedId, 0u);
    }
    ASSERT_EQ(getViewIdFromViewRepId(elsewhere, importedId), Tyrn::eOk);
    EXPECT_EQ(importedId, (uint64_t(7) << 32) | 9);
}

TEST_F(ViewsOnLayout, ClearingRefusesNullLayoutsAndLayoutsWithoutBlock)
{
    EXPECT_EQ(clearBrnViewIdsOnLayout(TyDbObjectId()), Tyrn::eNullBlockName);
    EXPECT_EQ(clearBrnViewIdsOnLayout(addLayoutWithoutBlock()), Tyrn::eNullBlockName);
    EXPECT_EQ(clearBrnViewIdsOnLayout(addEntity()), Tyrn::eNotThatKindOfClass);
}

// ----- Re-alignment to the parent view

TEST_F(ViewsOnLayout, AViewWithoutParentMayNotBeRealigned)
{
    for (const TyDbViewRep::ViewType viewType : {TyDbViewRep::kSectionView, TyDbViewRep::kProjectedView}) {
        SCOPED_TRACE(int(viewType));
        const TyDbObjectId viewId = addViewOnLayout(viewType);
        EXPECT_FALSE(canRepairViewAlignment(viewId));
        EXPECT_FALSE(isCameraAlignedToParent(viewId));
    }
    EXPECT_FALSE(canRepairViewAlignment(TyDbObjectId()));
    EXPECT_FALSE(isCameraAlignedToParent(TyDbObjectId()));
    EXPECT_FALSE(canRepairViewAlignment(addEntity()));
}

ViewCameraValues lookingAtOrigin(const TyGePoint3d& eye, const TyGeVector3d& up)
{
    return ViewCameraValues{eye, TyGePoint3d::kOrigin, up};
}

// The parent looks down -z with up +y.
const ViewCameraValues kParentCamera = lookingAtOrigin(TyGePoint3d(0, 0, 10), TyGeVector3d::kYAxis);

TEST(CameraAlignment, AHorizontallyAlignedViewKeepsItsParentsUpVector)
{
    struct Case { const char* what; ViewCameraValues camera; bool aligned; };
    const Case cases[] = {
        {"right of the parent", lookingAtOrigin(TyGePoint3d(10, 0, 0), TyGeVector3d::kYAxis), true},
        {"up vector of another length", lookingAtOrigin(TyGePoint3d(10, 0, 0), TyGeVector3d(0, 3, 0)), true},
        {"up vector tilted by 5e-7", lookingAtOrigin(TyGePoint3d(10, 0, 0), TyGeVector3d(0, 1, 5e-7)), true},
        {"up vector tilted by 1e-3", lookingAtOrigin(TyGePoint3d(10, 0, 0), TyGeVector3d(0, 1, 1e-3)), false},
        {"up vector reversed", lookingAtOrigin(TyGePoint3d(10, 0, 0), -TyGeVector3d::kYAxis), false},
        {"turned a quarter about the horizontal axis", lookingAtOrigin(TyGePoint3d(0, 10, 0), -TyGeVector3d::kZAxis),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(areCamerasAligned(TyDbAssocViewRepActionBody::kAlignmentHorizontal, c.camera, kParentCamera),
                  c.aligned);
    }
}

TEST(CameraAlignment, AVerticallyAlignedViewIsTurnedAQuarterAboutTheHorizontalAxis)
{
    struct Case { const char* what; ViewCameraValues camera; bool aligned; };
    const Case cases[] = {
        {"below the parent", lookingAtOrigin(TyGePoint3d(0, 10, 0), -TyGeVector3d::kZAxis), true},
        {"above the parent", lookingAtOrigin(TyGePoint3d(0, -10, 0), TyGeVector3d::kZAxis), true},
        {"eye further away", lookingAtOrigin(TyGePoint3d(0, 250, 0), TyGeVector3d(0, 0, -4)), true},
        {"up follows, but looking sideways", lookingAtOrigin(TyGePoint3d(10, 0, 0), -TyGeVector3d::kZAxis), false},
        {"looking the right way, up reversed", lookingAtOrigin(TyGePoint3d(0, 10, 0), TyGeVector3d::kZAxis), false},
        {"the parent's own camera", kParentCamera, false},
        {"tilted by 1e-3", lookingAtOrigin(TyGePoint3d(0, 10, 0.01), TyGeVector3d(0, 0.001, -1)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(areCamerasAligned(TyDbAssocViewRepActionBody::kAlignmentVertical, c.camera, kParentCamera),
                  c.aligned);
    }
}

TEST(CameraAlignment, NoneAndOtherAlignmentsNeverPass)
{
    for (const auto alignment : {TyDbAssocViewRepActionBody::kAlignmentNone, TyDbAssocViewRepActionBody::kAlignmentOther,
                                 TyDbAssocViewRepActionBody::AlignmentTypeEnum(7)}) {
        SCOPED_TRACE(int(alignment));
        EXPECT_FALSE(areCamerasAligned(alignment, kParentCamera, kParentCamera));
    }
}

// ----- Highlighting a view's block reference

class BlockHighlight : public ViewsOnLayout {
protected:
    TyDbObjectId addLayer(const char16_t* name, bool off, bool frozen)
    {
        auto* pLayer = new TyDbLayerTableRecord;
        pLayer->setName(name);
        pLayer->setIsOff(off);
        pLayer->setIsFrozen(frozen);
        TyDbObjectPointer<TyDbLayerTable> pTable(db()->layerTableId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pTable->add(id, pLayer), Tyrn::eOk);
        pLayer->close();
        return id;
    }

    TyDbObjectId addBlock(const std::vector<TyDbObjectId>& entityLayers)
    {
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(TyString::fromUtf8("BLOCK_" + std::to_string(++mBlockCount)).kwszPtr());
        TyDbObjectId blockId;
        {
            TyDbObjectPointer<TyDbBlockTable> pTable(db()->blockTableId(), TyDb::kForWrite);
            EXPECT_EQ(pTable->add(blockId, pBlock), Tyrn::eOk);
        }
        for (const TyDbObjectId& layerId : entityLayers) {
            auto* pEntity = new TyDbViewUtilTestEntity;
            pEntity->setLayer(layerId);
            TyDbObjectId entityId;
            EXPECT_EQ(pBlock->appendTyDbEntity(entityId, pEntity), Tyrn::eOk);
            pEntity->close();
        }
        pBlock->close();
        return blockId;
    }

    TyDbObjectId addViewport()
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForWrite);
        auto* pViewport = new TyDbViewport;
        TyDbObjectId viewportId;
        EXPECT_EQ(pBlock->appendTyDbEntity(viewportId, pViewport), Tyrn::eOk);
        pViewport->close();
        return viewportId;
    }

    int mBlockCount = 0;
};

TEST_F(BlockHighlight, ABlockIsShownWhenOneOfItsEntitiesLayersIsOnAndThawed)
{
    const TyDbObjectId off = addLayer(u"OFF", true, false);
    const TyDbObjectId frozen = addLayer(u"FROZEN", false, true);
    const TyDbObjectId offAndFrozen = addLayer(u"OFF_FROZEN", true, true);
    const TyDbObjectId shown = addLayer(u"SHOWN", false, false);
    struct Case { const char* what; std::vector<TyDbObjectId> layers; bool shown; };
    const Case cases[] = {
        {"no entities", {}, false},
        {"only hidden layers", {off, frozen, offAndFrozen, off}, false},
        {"a shown layer after hidden ones", {off, frozen, shown}, true},
        {"a shown layer alone", {shown}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hasEntityOnShownLayer(addBlock(c.layers)), c.shown);
    }
    EXPECT_FALSE(hasEntityOnShownLayer(TyDbObjectId()));
    EXPECT_FALSE(hasEntityOnShownLayer(addEntity()));
}

TEST_F(BlockHighlight, NullErasedAndViewlessViewportsAreNotHighlightedAndLeaveTheIdAlone)
{
    const TyDbObjectId viewportId = addViewport();
    addViewOnLayout(TyDbViewRep::kBaseView);
    const TyDbObjectId kept = addEntity();
    TyDbObjectId referenceId = kept;
    EXPECT_FALSE(isHighlightViewRepBlockReference(TyDbObjectId(), referenceId));
    EXPECT_FALSE(isHighlightViewRepBlockReference(viewportId, referenceId));
    {
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
        ASSERT_EQ(pViewport->erase(), Tyrn::eOk);
    }
    EXPECT_FALSE(isHighlightViewRepBlockReference(viewportId, referenceId));
    EXPECT_EQ(referenceId, kept);
}

TEST_F(BlockHighlight, AViewFoundWithoutSketchBlockReferenceIsNotHighlightedButItsReferenceIsWritten)
{
    const TyDbObjectId viewportId = addViewport();
    const TyDbObjectId viewId = addViewOnLayout(TyDbViewRep::kBaseView);
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        TyDbImpViewRepTestPeer::setImageViewportId(*pView->impViewRep(), viewportId);
    }
    TyDbObjectId referenceId = addEntity();
    EXPECT_FALSE(isHighlightViewRepBlockReference(viewportId, referenceId));
    EXPECT_TRUE(referenceId.isNull());
}

}
