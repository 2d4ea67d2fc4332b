// The answers that go through the views' actions: views on a layout by index, their imported
// view ids cleared, the highlighting of a view's block reference, and whether a view may be
// re-aligned to its parent.
#include "viewutil/TyDbViewRepUtilLayoutIds.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyDbViewRepUtilViewStateParts.h"

#include "ViewStateTestSupport.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "rx/TyRxClass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

using namespace TyDbViewRepUtil;

namespace {

// Adds small helpers to the shared layout fixture. The classes for parent alignment and block
// highlighting derive from it in turn.
class ViewsOnLayout : public ViewsOnLayoutTest {
protected:
    uint32_t viewIndexOf(const TyDbObjectId& viewId)
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        return pView->viewIndex();
    }

    // The view is closed again when the pointer goes out of scope, so the query that follows meets
    // an erased view, not one held open.
    void eraseView(const TyDbObjectId& viewId)
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        ASSERT_EQ(pView->erase(), Tyrn::eOk);
    }

    // A layout in the named-objects dictionary without a block of its own.
    TyDbObjectId addLayoutWithoutBlock()
    {
        // The layout is entered in the dictionary directly and never given a block, which is what
        // makes the listing of its views fail. The key is fixed, and no test here calls this more
        // than once.
        auto* pLayout = new TyDbLayout;
        TyDbObjectPointer<TyDbDictionary> pDictionary(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pDictionary->setAt(u"NO_BLOCK", pLayout, id), Tyrn::eOk);
        pLayout->close();
        return id;
    }
};

// ----- Next view index and finding a view by index

TEST_F(ViewsOnLayout, TheNextIndexRunsOnFromTheLargestLowHalfWithTheLargestHighHalf)
{
    struct Case { const char* what; std::vector<uint32_t> indexes; uint32_t next; };
    // An index is two 16-bit halves. For (2, 3) and (1, 7) the largest high half is 2 and the
    // largest low half is 7, so the next index is (2 << 16) | 8. In the wrap row 0xFFFF + 1 =
    // 0x10000 is OR-ed with 3 << 16 = 0x30000, which gives 0x30000; adding them would give
    // 0x40000. Taken as signed, 0x8000 would lose against 0x7FFF in the third row.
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
        // addViewOnLayout() puts views in the block named here, so this must be set before the
        // loop adds any.
        mBlockId = blockId;
        for (const uint32_t index : c.indexes)
            addViewOnLayout(TyDbViewRep::kBaseView, index);
        // All bits set would win both halves if this view were counted. It is handed over as the
        // view to leave out, so the result must come from the others alone.
        const TyDbObjectId newView = addViewOnLayout(TyDbViewRep::kBaseView, 0xFFFFFFFFu);
        // A value no case expects, so an output that was not written cannot pass.
        uint32_t next = 77;
        EXPECT_EQ(getNextViewIndex(layoutId, newView, next), Tyrn::eOk);
        EXPECT_EQ(next, c.next);
    }
}

TEST_F(ViewsOnLayout, TheOnlyViewLeftOutOrUnreadableGivesIndexOne)
{
    // Its index 40 would lead to 41 if the view were not left out.
    const TyDbObjectId newView = addViewOnLayout(TyDbViewRep::kBaseView, 40);
    uint32_t next = 77;
    EXPECT_EQ(getNextViewIndex(mLayoutId, newView, next), Tyrn::eOk);
    EXPECT_EQ(next, 1u);

    // If the erased view were still read, the answer would be 13. It is skipped without an error,
    // and numbering starts at 1 as on a layout with no other views.
    const TyDbObjectId erased = addViewOnLayout(TyDbViewRep::kBaseView, 12);
    eraseView(erased);
    EXPECT_EQ(getNextViewIndex(mLayoutId, newView, next), Tyrn::eOk);
    EXPECT_EQ(next, 1u);
}

TEST_F(ViewsOnLayout, ALayoutWithoutBlockOrViewsAnswersTheStatusOfTheListing)
{
    uint32_t next = 77;
    // The status alone does not tell whether the output was written: a layout without a block
    // leaves it alone, while a block without a network, checked next, returns the same status but
    // sets it to 0.
    EXPECT_EQ(getNextViewIndex(addLayoutWithoutBlock(), TyDbObjectId(), next), Tyrn::eMissingCompanion);
    EXPECT_EQ(next, 77u);
    // A layout whose block has no association network yet has nothing to list.
    EXPECT_EQ(getNextViewIndex(mLayoutId, TyDbObjectId(), next), Tyrn::eMissingCompanion);
    EXPECT_EQ(next, 0u);
    // Set again because the call before wrote 0; otherwise an untouched output could not be
    // recognized.
    next = 77;
    EXPECT_EQ(getNextViewIndex(TyDbObjectId(), TyDbObjectId(), next), Tyrn::eNullObjectId);
    EXPECT_EQ(next, 77u);
}

TEST_F(ViewsOnLayout, FindsTheFirstViewWithTheWholeIndex)
{
    // Its low half is 2 as well, so a search that compared only the low half would stop at this
    // view.
    addViewOnLayout(TyDbViewRep::kBaseView, 0x10002);
    const TyDbObjectId erased = addViewOnLayout(TyDbViewRep::kBaseView, 2);
    eraseView(erased);
    const TyDbObjectId first = addViewOnLayout(TyDbViewRep::kBaseView, 2);
    // A duplicate of the index, added after the expected view: the earlier one has to win.
    addViewOnLayout(TyDbViewRep::kBaseView, 2);
    TyDbObjectId found;
    EXPECT_EQ(getViewRepFromViewIndex(mLayoutId, 2, found), Tyrn::eOk);
    EXPECT_EQ(found, first);
}

TEST_F(ViewsOnLayout, AnIndexNoViewHasLeavesTheIdAsItWas)
{
    addViewOnLayout(TyDbViewRep::kBaseView, 3);
    // A real id instead of a null one, so that an output reset to null is told apart from one left
    // alone.
    const TyDbObjectId kept = addEntity();
    TyDbObjectId found = kept;
    // Finding nothing still returns eOk. A caller learns of it only by the id staying as it was,
    // so the id needs a known value before the call.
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
    // This view is not on the fixture's layout and must come through the clearing unchanged.
    const TyDbObjectId elsewhere = addView(u"ELSEWHERE");
    for (const TyDbObjectId& viewId : {first, second, elsewhere}) {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        // Both 32-bit halves are non-zero, so clearing only one of them would be noticed.
        pView->setBrontuleDrawingViewId((uint64_t(7) << 32) | 9);
    }
    EXPECT_EQ(clearBrnViewIdsOnLayout(mLayoutId), Tyrn::eOk);
    // Starts different from 0, so the first read has to write it for the check to pass.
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
    // Here a null layout and a layout without a block share one status, unlike getNextViewIndex,
    // which answers them with eNullObjectId and eMissingCompanion. An object that is no layout is
    // told apart.
    EXPECT_EQ(clearBrnViewIdsOnLayout(TyDbObjectId()), Tyrn::eNullBlockName);
    EXPECT_EQ(clearBrnViewIdsOnLayout(addLayoutWithoutBlock()), Tyrn::eNullBlockName);
    EXPECT_EQ(clearBrnViewIdsOnLayout(addEntity()), Tyrn::eNotThatKindOfClass);
}

// ----- Re-alignment to the parent view

TEST_F(ViewsOnLayout, AViewWithoutParentMayNotBeRealigned)
{
    // These are the two types that may be re-aligned when they have a parent, so the refusal here
    // comes from the missing parent and not from the type.
    for (const TyDbViewRep::ViewType viewType : {TyDbViewRep::kSectionView, TyDbViewRep::kProjectedView}) {
        SCOPED_TRACE(int(viewType));
        const TyDbObjectId viewId = addViewOnLayout(viewType);
        EXPECT_FALSE(canRepairViewAlignment(viewId));
        EXPECT_FALSE(isCameraAlignedToParent(viewId));
    }
    // A null id and an entity that is no view answer false as well; there is no status to tell the
    // reasons apart.
    EXPECT_FALSE(canRepairViewAlignment(TyDbObjectId()));
    EXPECT_FALSE(isCameraAlignedToParent(TyDbObjectId()));
    EXPECT_FALSE(canRepairViewAlignment(addEntity()));
}

// The target is fixed at the origin, so the eye alone sets the view direction: an eye at (10, 0,
// 0) looks down -x, and one at (0, 0, 10) down -z.
ViewCameraValues lookingAtOrigin(const TyGePoint3d& eye, const TyGeVector3d& up)
{
    return ViewCameraValues{eye, TyGePoint3d::kOrigin, up};
}

// The parent looks down -z with up +y.
const ViewCameraValues kParentCamera = lookingAtOrigin(TyGePoint3d(0, 0, 10), TyGeVector3d::kYAxis);

TEST(CameraAlignment, AHorizontallyAlignedViewKeepsItsParentsUpVector)
{
    struct Case { const char* what; ViewCameraValues camera; bool aligned; };
    // Up vectors are compared by direction, so (0, 3, 0) equals (0, 1, 0), but the sign counts. A
    // tilt of 5e-7 is within the tolerance and one of 1e-3 is not.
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
    // The parent looks along -z with up +y, so its horizontal axis is x. A quarter turn one way
    // gives direction -y with up -z, the other way +y with up +z; both pass. Direction and up must
    // have turned together: the sideways and reversed rows each get one of them wrong. The last
    // row tilts both by 1e-3, a consistent camera that is still outside the tolerance.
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
    // The parent's camera is compared with itself, so even identical cameras fail without a
    // horizontal or vertical alignment. The third value is cast from a number instead of being a
    // named enumerator.
    for (const auto alignment : {TyDbAssocViewRepActionBody::kAlignmentNone, TyDbAssocViewRepActionBody::kAlignmentOther,
                                 TyDbAssocViewRepActionBody::AlignmentTypeEnum(7)}) {
        SCOPED_TRACE(int(alignment));
        EXPECT_FALSE(areCamerasAligned(alignment, kParentCamera, kParentCamera));
    }
}

// ----- Re-alignment of a view that has its parent

// A projected view and its parent on the layout: the parent looks down -z with up +y, as
// kParentCamera; the view's camera and its action's alignment come from each case.
class ParentAlignment : public ViewsOnLayout {
protected:
    enum class Alignment { kNone, kHorizontal, kVertical, kOther, kBrokenHorizontal };

    // The parent needs a camera that can be read, since the check compares the two views' cameras.
    TyDbObjectId addParent()
    {
        const TyDbObjectId parentId = addViewOnLayout(TyDbViewRep::kBaseView);
        giveCamera(parentId, kParentCamera.mEye, kParentCamera.mUp);
        return parentId;
    }

    // Leaves the view without a camera. A test has to call giveCamera() on it, unless a missing
    // camera is the very thing it checks.
    TyDbObjectId addChild(TyDbViewRep::ViewType viewType, const TyDbObjectId& parentId, Alignment alignment)
    {
        const TyDbObjectId viewId = addViewOnLayout(viewType, 0, parentId);
        switch (alignment) {
        case Alignment::kNone:
            break;
        case Alignment::kHorizontal:
            // The angle is in radians: 0 is horizontal and pi / 2 is vertical, while the 0.7 below
            // is neither and so counts as another direction.
            align(viewId, 0.0);
            break;
        case Alignment::kVertical:
            align(viewId, std::numbers::pi / 2.0);
            break;
        case Alignment::kOther:
            align(viewId, 0.7);
            break;
        case Alignment::kBrokenHorizontal:
            // The alignment has to exist before it can be broken, so this case first does the same
            // as the horizontal one.
            align(viewId, 0.0);
            EXPECT_EQ(TyDbAssocViewRepActionBodyUtil::breakAlignment(viewId), Tyrn::eOk);
            break;
        }
        return viewId;
    }
};

TEST_F(ParentAlignment, ADependentViewFindsItsParentThroughTheParentsMainViewport)
{
    const TyDbObjectId parentId = addParent();
    const TyDbObjectId viewId = addChild(TyDbViewRep::kProjectedView, parentId, Alignment::kHorizontal);
    // The parent is found through this viewport, so without one the next check would fail for
    // another reason.
    ASSERT_FALSE(viewportOf(parentId).isNull());
    EXPECT_EQ(TyDbAssocViewRepActionBodyUtil::parentViewRepId(viewId), parentId);
    EXPECT_TRUE(TyDbAssocViewRepActionBodyUtil::parentViewRepId(parentId).isNull());
}

TEST_F(ParentAlignment, AProjectedViewMayBeRealignedWhileItsCameraKeepsItsAlignment)
{
    struct Case { const char* what; Alignment alignment; TyGePoint3d eye; TyGeVector3d up; bool aligned; };
    // These rows narrow the tolerance: 5e-7 passes and 2e-6 does not. In the vertical rows the
    // tilt comes from the eye: 5e-6 over a distance of 10 is 5e-7, and 2e-5 over 10 is 2e-6. A
    // broken horizontal alignment still passes, so breaking it does not lose the direction that
    // the camera is checked against.
    const Case cases[] = {
        {"horizontal, right of the parent", Alignment::kHorizontal, {10, 0, 0}, TyGeVector3d::kYAxis, true},
        {"horizontal, up tilted by 5e-7", Alignment::kHorizontal, {10, 0, 0}, {0, 1, 5e-7}, true},
        {"horizontal, up tilted by 2e-6", Alignment::kHorizontal, {10, 0, 0}, {0, 1, 2e-6}, false},
        {"horizontal, up reversed", Alignment::kHorizontal, {10, 0, 0}, -TyGeVector3d::kYAxis, false},
        {"horizontal, camera of a view below", Alignment::kHorizontal, {0, 10, 0}, -TyGeVector3d::kZAxis, false},
        {"broken horizontal alignment", Alignment::kBrokenHorizontal, {10, 0, 0}, TyGeVector3d::kYAxis, true},
        {"vertical, below the parent", Alignment::kVertical, {0, 10, 0}, -TyGeVector3d::kZAxis, true},
        {"vertical, above the parent", Alignment::kVertical, {0, -10, 0}, TyGeVector3d::kZAxis, true},
        {"vertical, view direction tilted by 5e-7", Alignment::kVertical, {0, 10, 5e-6}, -TyGeVector3d::kZAxis,
         true},
        {"vertical, view direction tilted by 2e-6", Alignment::kVertical, {0, 10, 2e-5}, -TyGeVector3d::kZAxis,
         false},
        {"vertical, camera of a view beside", Alignment::kVertical, {10, 0, 0}, TyGeVector3d::kYAxis, false},
        {"no alignment", Alignment::kNone, {10, 0, 0}, TyGeVector3d::kYAxis, false},
        {"another direction", Alignment::kOther, {10, 0, 0}, TyGeVector3d::kYAxis, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case builds a new parent and view, so no alignment or camera carries over from the
        // one before.
        const TyDbObjectId viewId = addChild(TyDbViewRep::kProjectedView, addParent(), c.alignment);
        giveCamera(viewId, c.eye, c.up);
        EXPECT_EQ(isCameraAlignedToParent(viewId), c.aligned);
        // For a projected view with a parent, the camera check decides the whole answer, so both
        // functions must agree in each row.
        EXPECT_EQ(canRepairViewAlignment(viewId), c.aligned);
    }
}

TEST_F(ParentAlignment, CamerasThatCannotBeReadAreNotAligned)
{
    const TyDbObjectId parentId = addParent();
    // Only the parent has a camera here; further down it is the other way round, so each side is
    // missing once.
    const TyDbObjectId withoutCamera = addChild(TyDbViewRep::kProjectedView, parentId, Alignment::kHorizontal);
    EXPECT_FALSE(isCameraAlignedToParent(withoutCamera));

    const TyDbObjectId cameraLessParent = addViewOnLayout(TyDbViewRep::kBaseView);
    const TyDbObjectId viewId = addChild(TyDbViewRep::kProjectedView, cameraLessParent, Alignment::kHorizontal);
    giveCamera(viewId, TyGePoint3d(10, 0, 0), TyGeVector3d::kYAxis);
    EXPECT_FALSE(isCameraAlignedToParent(viewId));
    EXPECT_FALSE(canRepairViewAlignment(viewId));
}

// A border that keeps no direction of its own is not turned, so the section view lies along its
// section line.
TEST_F(ParentAlignment, AnUnrotatedSectionViewMayBeRealignedWhateverItsCamera)
{
    const TyDbObjectId parentId = addParent();
    // With no alignment the camera check cannot pass, so the true answer below has to come from
    // the rule for section views.
    const TyDbObjectId sectionId = addChild(TyDbViewRep::kSectionView, parentId, Alignment::kNone);
    giveCamera(sectionId, TyGePoint3d(0, 10, 0), TyGeVector3d::kXAxis);
    EXPECT_TRUE(canRepairViewAlignment(sectionId));
}

TEST_F(ParentAlignment, OnlySectionAndProjectedViewsMayBeRealigned)
{
    const TyDbObjectId parentId = addParent();
    for (const TyDbViewRep::ViewType viewType : {TyDbViewRep::kBaseView, TyDbViewRep::kDetailView}) {
        SCOPED_TRACE(int(viewType));
        const TyDbObjectId viewId = addChild(viewType, parentId, Alignment::kHorizontal);
        giveCamera(viewId, TyGePoint3d(10, 0, 0), TyGeVector3d::kYAxis);
        // The parent is found and the next check shows the camera to be aligned, which leaves the
        // view type as the only ground for refusing.
        ASSERT_EQ(TyDbAssocViewRepActionBodyUtil::parentViewRepId(viewId), parentId);
        EXPECT_TRUE(isCameraAlignedToParent(viewId));
        EXPECT_FALSE(canRepairViewAlignment(viewId));
    }
}

// ----- Highlighting a view's block reference

class BlockHighlight : public ViewsOnLayout {
protected:
    // Off and frozen are set independently, because either one alone is enough to hide a layer.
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
        // The counter gives each block a name of its own (BLOCK_1, BLOCK_2 and so on), as the
        // block table is keyed by name.
        pBlock->setName(TyString::fromUtf8("BLOCK_" + std::to_string(++mBlockCount)).kwszPtr());
        TyDbObjectId blockId;
        {
            // The table is closed at the end of this scope, while the new record stays open so
            // that entities can be appended to it below.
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

    // Adds a bare viewport to the layout's block. No view refers to it until a test makes one do
    // so.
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
    // In the third row the shown layer comes last, so the search must not stop at the first hidden
    // one. A block without entities has nothing to show and answers false.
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
    // Neither a null id nor an entity that is no block can be searched, and both answer false.
    EXPECT_FALSE(hasEntityOnShownLayer(TyDbObjectId()));
    EXPECT_FALSE(hasEntityOnShownLayer(addEntity()));
}

TEST_F(BlockHighlight, NullErasedAndViewlessViewportsAreNotHighlightedAndLeaveTheIdAlone)
{
    const TyDbObjectId viewportId = addViewport();
    // Puts a view on the layout, so the bare viewport is refused because it is not that view's,
    // not because there are no views at all.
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
    // Checked once after all three calls, so it fails if any of them wrote the id.
    EXPECT_EQ(referenceId, kept);
}

TEST_F(BlockHighlight, AViewFoundWithoutSketchBlockReferenceIsNotHighlightedButItsReferenceIsWritten)
{
    const TyDbObjectId viewId = addViewOnLayout(TyDbViewRep::kBaseView);
    // Begins as a bare viewport; the peer below makes it the view's image viewport, so the same
    // view can be reached by two different viewports.
    const TyDbObjectId imageViewportId = addViewport();
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        TyDbImpViewRepTestPeer::setImageViewportId(*TyDbImpViewRep::of(pView), imageViewportId);
    }
    struct Case { const char* what; TyDbObjectId viewportId; };
    const Case cases[] = {
        {"main viewport", viewportOf(viewId)},
        {"image viewport", imageViewportId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.viewportId.isNull());
        // Starts as a real id, so the null found afterwards must have been written by the call.
        // Together with the false answer this shows that the view was found but has no reference
        // to highlight; a caller therefore cannot take a changed id for a highlight.
        TyDbObjectId referenceId = addEntity();
        EXPECT_FALSE(isHighlightViewRepBlockReference(c.viewportId, referenceId));
        EXPECT_TRUE(referenceId.isNull());
    }
}

TEST_F(BlockHighlight, AViewWhoseMainViewportIsErasedLeavesTheIdAlone)
{
    // The same kind of view as in the test before, where the id was overwritten. Erasing the
    // viewport is the only difference, and it ends the search before the id is touched.
    const TyDbObjectId viewId = addViewOnLayout(TyDbViewRep::kBaseView);
    const TyDbObjectId viewportId = viewportOf(viewId);
    {
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
        ASSERT_EQ(pViewport->erase(), Tyrn::eOk);
    }
    const TyDbObjectId kept = addEntity();
    TyDbObjectId referenceId = kept;
    EXPECT_FALSE(isHighlightViewRepBlockReference(viewportId, referenceId));
    EXPECT_EQ(referenceId, kept);
}

}
