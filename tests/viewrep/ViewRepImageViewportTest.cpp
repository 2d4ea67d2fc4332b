// A view's shaded image and its image viewport: the image made once and rendered again, the
// image viewport switched with the shading and kept aligned over the main viewport, the border
// queued for regeneration, and the two erase operations.
#include "ViewTransformsSupport.h"

#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabaseReactor.h"
#include "db/TyDbExclusiveViewportPE.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegenQueue.h"
#include "db/TyDbSortentsTable.h"
#include "db/TyDbViewport.h"
#include "gi/TyGiImageBGRA32.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepImage.h"
#include "output/TyHvDrawingViewOutput.h"
#include "symbols/TyRxSketchManager.h"

#include <functional>
#include <vector>

namespace {

// Counts the modifications of one object.
class ModificationCounter : public TyDbDatabaseReactor {
public:
    // The id is fixed for the counter's lifetime, so a test needs one counter for each object it
    // watches.
    explicit ModificationCounter(TyDbObjectId id) : mId(id) {}
    // The drawing reports changes of all its objects here, so those of other ids are filtered out.
    void objectModified(const TyDbDatabase*, const TyDbObject* pObject) override
    {
        if (pObject->objectId() == mId)
            ++mCount;
    }
    int count() const { return mCount; }

private:
    TyDbObjectId mId;
    int mCount = 0;
};

// A result that carries no image. Rendering from it leaves the image's width at 0, which the first
// test uses to recognise a render.
const tybr::DVO::ImageInfo kNoResult;

}

class ViewRepImageViewportTest : public ViewTransformsTest {
protected:
    // Puts the view together by hand, without generation: main and image viewport, border, view
    // block reference and sketch reference are made one by one and then set on the view through
    // the test peer.
    void SetUp() override
    {
        ViewTransformsTest::SetUp();
        ViewportSetting main;
        // This centre, with the size 60 by 40 below, is what expectAligned looks for on the image
        // viewport.
        main.center = TyGePoint3d(120, 90, 0);
        mMainViewportId = addViewport(main);
        {
            TyDbObjectPointer<TyDbViewport> pMain(mMainViewportId, TyDb::kForWrite);
            pMain->setWidth(60);
            pMain->setHeight(40);
        }
        // Given none of the main viewport's settings, so the alignment has to come from the code
        // under test.
        mImageViewportId = addViewport(ViewportSetting());
        // Used for the border alone, so an image found on this layer must have taken it from the
        // border.
        const TyDbObjectId layerId = addLayer(u"VIEW-FRAMES");
        mBorderId = addBorder();
        {
            TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForWrite);
            pBorder->setLayer(layerId);
        }
        auto* pReference = new TyDbViewRepBlockReference;
        // This is the view's way to its main viewport: the view block reference names it. Without
        // the reference the alignment fails, as the failure test shows.
        pReference->setOwnerViewportId(mMainViewportId);
        TyDbObjectId referenceId;
        {
            TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
            ASSERT_EQ(pModelSpace->appendTyDbEntity(referenceId, pReference), Tyrn::eOk);
            pReference->close();
        }
        // Stands for the view's linework in the draw order that the first test compares.
        mSketchReferenceId = addBlockReference(TyGeVector3d(0, 0, 0));
        TyDbImpViewRep& view = imp();
        TyDbImpViewRepTestPeer::setViewBlockReferenceId(view, referenceId);
        TyDbImpViewRepTestPeer::setViewBorderId(view, mBorderId);
        TyDbImpViewRepTestPeer::setImageViewportId(view, mImageViewportId);
        TyDbImpViewRepTestPeer::setSketchManager(view, new TyRxSketchManager(mViewId, mSketchReferenceId));
        // Making the objects above may have queued some of them, so the queue is emptied last;
        // what a test finds in it then comes from its own calls.
        tydbClearRegenQueue(mpDatabase.get());
    }

    // The view's image entities in model space, erased ones left out.
    int imagesInModelSpace()
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(mpDatabase->modelSpaceId(), TyDb::kForRead);
        int count = 0;
        // Erased ids are skipped and the class must match exactly, so a second image made by
        // mistake would raise the count while an erased one would not.
        for (const TyDbObjectId& id : pModelSpace->entityIds())
            count += !id.isErased() && id.objectClass() == TyDbViewRepImage::desc();
        return count;
    }

    bool imageViewportIsOn()
    {
        TyDbObjectPointer<TyDbViewport> pViewport(mImageViewportId, TyDb::kForRead);
        return pViewport->isOn();
    }

    // Centre, width and height come from the main viewport. The rest is fixed: a view straight
    // down on the origin, whose view height equals the height, 40 and 40, so that one drawing unit
    // shows as one unit on the sheet. The viewport is also invisible, locked and without icon or
    // grid.
    void expectAligned()
    {
        TyDbObjectPointer<TyDbViewport> pImage(mImageViewportId, TyDb::kForRead);
        EXPECT_TRUE(pImage->centerPoint().isEqualTo(TyGePoint3d(120, 90, 0)));
        EXPECT_EQ(pImage->viewCenter(), TyGePoint2d(0, 0));
        // Compared exactly, without a tolerance, because even a tiny difference in width counts as
        // out of line.
        EXPECT_EQ(pImage->width(), 60);
        EXPECT_EQ(pImage->height(), 40);
        EXPECT_EQ(pImage->viewTarget(), TyGePoint3d::kOrigin);
        EXPECT_EQ(pImage->viewDirection(), TyGeVector3d(0, 0, 1));
        EXPECT_EQ(pImage->viewHeight(), 40);
        EXPECT_EQ(pImage->visibility(), TyDb::kInvisible);
        EXPECT_TRUE(pImage->isLocked());
        EXPECT_FALSE(pImage->isUcsIconVisible());
        EXPECT_FALSE(pImage->isGridOn());
    }

    bool borderQueued() { return tydbRegenQueue(mpDatabase.get()).contains(mBorderId); }

    TyDbObjectId mMainViewportId;
    TyDbObjectId mImageViewportId;
    TyDbObjectId mBorderId;
    TyDbObjectId mSketchReferenceId;
};

TEST_F(ViewRepImageViewportTest, AShadedViewRefreshedTwiceMakesItsImageOnceAndRendersItAgain)
{
    imp().setIsShaded(true);
    ASSERT_EQ(imp().updateImageViewport(kNoResult, nullptr), Tyrn::eOk);
    const TyDbObjectId imageId = imp().getImageEntityId();
    ASSERT_FALSE(imageId.isNull());
    EXPECT_EQ(imagesInModelSpace(), 1);
    {
        // Open for write because the block also changes the width; it is closed again at the end
        // of the scope, before the next refresh opens the image.
        TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForWrite);
        EXPECT_EQ(pImage->ownerViewportId(), mImageViewportId);
        EXPECT_EQ(pImage->layer(), TyString(u"VIEW-FRAMES"));
        // Changed here, the rectangle comes back from the render of the next refresh.
        pImage->setWidth(5);
    }
    TyDbObjectPointer<TyDbSortentsTable> pDrawOrder;
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(mpDatabase->modelSpaceId(), TyDb::kForRead);
        TyDbSortentsTable* pTable = nullptr;
        // The last argument asks not to create the table, so it must already exist: the refresh
        // made it when it ordered the image.
        ASSERT_EQ(pModelSpace->getSortentsTable(pTable, TyDb::kForRead, false), Tyrn::eOk);
        // The pointer object takes over the opened table and closes it, also when an assertion
        // below leaves the test early.
        pDrawOrder.acquire(pTable);
    }
    TyArray<TyDbObjectId> order;
    ASSERT_EQ(pDrawOrder->getFullDrawOrder(order), Tyrn::eOk);
    pDrawOrder.close();
    // An earlier place in the draw order is drawn first, so the image lies beneath the view's
    // lines and does not cover them.
    EXPECT_LT(order.find(imageId), order.find(mSketchReferenceId));
    EXPECT_TRUE(imageViewportIsOn());
    expectAligned();
    EXPECT_TRUE(borderQueued());

    // Emptied so that the last check speaks for the second refresh and not for the first.
    tydbClearRegenQueue(mpDatabase.get());
    ASSERT_EQ(imp().updateImageViewport(kNoResult, nullptr), Tyrn::eOk);
    EXPECT_EQ(imp().getImageEntityId(), imageId);
    EXPECT_EQ(imagesInModelSpace(), 1);
    TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForRead);
    // The width was set to 5 above. The second refresh renders from a result without an image and
    // brings it back to 0; had it merely kept the old image, 5 would still be there.
    EXPECT_EQ(pImage->getWidth(), 0);
    EXPECT_TRUE(imageViewportIsOn());
    EXPECT_TRUE(borderQueued());
}

TEST_F(ViewRepImageViewportTest, AViewThatStopsBeingShadedHidesItsImageViewportAndKeepsItsImage)
{
    imp().setIsShaded(true);
    ASSERT_EQ(imp().updateImageViewport(kNoResult, nullptr), Tyrn::eOk);
    const TyDbObjectId imageId = imp().getImageEntityId();
    // One pixel of four bytes, all different, so a lost or swapped byte shows.
    const uint8_t pixels[4] = {1, 2, 3, 4};
    {
        TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForWrite);
        pImage->setImageData(TyGiImageBGRA32(1, 1, pixels));
    }
    tydbClearRegenQueue(mpDatabase.get());

    imp().setIsShaded(false);
    ASSERT_EQ(imp().updateImageViewport(kNoResult, nullptr), Tyrn::eOk);
    // Switching the shading off acts on the viewport alone: it goes dark while the image entity
    // keeps its id and its pixels.
    EXPECT_FALSE(imageViewportIsOn());
    EXPECT_EQ(imp().getImageEntityId(), imageId);
    EXPECT_FALSE(imageId.isErased());
    TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForRead);
    const std::unique_ptr<uint8_t[]> pKept = pImage->getRawImageBytes();
    // Asserted because the next line reads four bytes through this pointer.
    ASSERT_NE(pKept, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(pKept.get(), pKept.get() + 4), std::vector<uint8_t>(pixels, pixels + 4));
    // The border is queued when the shading goes off too, not just when an image is rendered.
    EXPECT_TRUE(borderQueued());
}

TEST_F(ViewRepImageViewportTest, AnUnshadedViewWithoutImageViewportChangesNothing)
{
    // With no image viewport and the shading left off there is nothing to switch or align, so the
    // refresh succeeds without making an image or queueing the border.
    TyDbImpViewRepTestPeer::setImageViewportId(imp(), TyDbObjectId());
    EXPECT_EQ(imp().updateImageViewport(kNoResult, nullptr), Tyrn::eOk);
    EXPECT_TRUE(imp().getImageEntityId().isNull());
    EXPECT_EQ(imagesInModelSpace(), 0);
    EXPECT_FALSE(borderQueued());
}

// One property of an aligned image viewport put off at a time: any difference rewrites the whole
// viewport; an aligned one is not written.
TEST_F(ViewRepImageViewportTest, AnImageViewportOffInAnyPropertyIsRealignedWhole)
{
    // Aligned once before the cases, so that each of them departs from an aligned viewport in a
    // single property.
    ASSERT_EQ(imp().syncImageViewportToModelViewport(), Tyrn::eOk);
    struct Case {
        const char* what;
        std::function<void(TyDbViewport&)> putOff;
    };
    // The first case sets the width to 60.000000001, which a comparison with a coarse tolerance
    // would let pass as 60.
    const Case cases[] = {
        {"width by a hair", [](TyDbViewport& v) { v.setWidth(60 + 1e-9); }},
        {"centre", [](TyDbViewport& v) { v.setCenterPoint(TyGePoint3d(121, 90, 0)); }},
        {"view centre", [](TyDbViewport& v) { v.setViewCenter(TyGePoint2d(0, 1)); }},
        {"height", [](TyDbViewport& v) { v.setHeight(41); }},
        {"view target", [](TyDbViewport& v) { v.setViewTarget(TyGePoint3d(0, 0, 1)); }},
        {"view direction", [](TyDbViewport& v) { v.setViewDirection(TyGeVector3d(0, 1, 1)); }},
        {"view height", [](TyDbViewport& v) { v.setViewHeight(20); }},
        {"visible", [](TyDbViewport& v) { v.setVisibility(TyDb::kVisible); }},
        {"unlocked", [](TyDbViewport& v) { v.setUnlocked(); }},
        {"UCS icon shown", [](TyDbViewport& v) { v.setUcsIconVisible(); }},
        {"grid on", [](TyDbViewport& v) { v.setGridOn(); }},
    };
    // Registered after the first alignment, whose write is therefore not counted.
    ModificationCounter writes(mImageViewportId);
    mpDatabase->addReactor(&writes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            TyDbObjectPointer<TyDbViewport> pViewport(mImageViewportId, TyDb::kForWrite);
            c.putOff(*pViewport);
        }
        // Taken after the scope above has closed the viewport, so the test's own change is already
        // in the count.
        const int before = writes.count();
        ASSERT_EQ(imp().syncImageViewportToModelViewport(), Tyrn::eOk);
        // One more, although the alignment sets many properties: they are written in one opening
        // of the viewport, reported once.
        EXPECT_EQ(writes.count(), before + 1);
        // Also prepares the next case, which needs an aligned viewport to start from.
        expectAligned();
    }
    const int before = writes.count();
    ASSERT_EQ(imp().syncImageViewportToModelViewport(), Tyrn::eOk);
    // The counterpart of the cases: when nothing differs the viewport is not modified at all, so a
    // repeated refresh causes no needless change to the drawing.
    EXPECT_EQ(writes.count(), before);
    mpDatabase->removeReactor(&writes);
}

TEST_F(ViewRepImageViewportTest, FailuresAreAnsweredAndStopBeforeTheBorderIsQueuedOnlyWhenShaded)
{
    // Without the main viewport the image viewport cannot be aligned.
    erase(mMainViewportId);
    struct Case {
        const char* what;
        bool shaded;
        bool queued;
        bool viewportOn;
    };
    // Both cases get the same error, but shaded the refresh stops at it, with the border not
    // queued and the viewport still on. Unshaded it carries on, switches the viewport off, queues
    // the border and then returns the error. The unshaded case comes second because it leaves the
    // viewport off.
    const Case cases[] = {
        {"shaded", true, false, true},
        {"unshaded", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tydbClearRegenQueue(mpDatabase.get());
        imp().setIsShaded(c.shaded);
        EXPECT_EQ(imp().updateImageViewport(kNoResult, nullptr), Tyrn::eWasErased);
        EXPECT_EQ(tydbRegenQueue(mpDatabase.get()).isEmpty(), !c.queued);
        EXPECT_EQ(imageViewportIsOn(), c.viewportOn);
    }
    // A null viewport id is refused at once with a status of its own.
    EXPECT_EQ(imp().generateShadedViewImageEntity(TyDbObjectId(), kNoResult, nullptr), Tyrn::eInvalidInput);

    // A view without its block reference has no main viewport to align with; without an image
    // viewport there is nothing to align.
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), TyDbObjectId());
    // The main viewport is erased as well, yet the answer is eNullObjectId and not eWasErased: the
    // missing block reference is noticed before any viewport is opened.
    EXPECT_EQ(imp().syncImageViewportToModelViewport(), Tyrn::eNullObjectId);
    TyDbImpViewRepTestPeer::setImageViewportId(imp(), TyDbObjectId());
    // The block reference is still missing here, so eOk shows that the image viewport's id is
    // looked at first.
    EXPECT_EQ(imp().syncImageViewportToModelViewport(), Tyrn::eOk);
}

TEST_F(ViewRepImageViewportTest, ErasingTheImageOrItsViewportForgetsTheIdOnlyWhenItErased)
{
    imp().setIsShaded(true);
    ASSERT_EQ(imp().updateImageViewport(kNoResult, nullptr), Tyrn::eOk);
    const TyDbObjectId imageId = imp().getImageEntityId();

    EXPECT_EQ(imp().eraseViewRepImageEntity(), Tyrn::eOk);
    EXPECT_TRUE(imageId.isErased());
    EXPECT_TRUE(imp().getImageEntityId().isNull());
    // A second call finds a null id and still answers eOk, so a caller need not check for an image
    // beforehand.
    EXPECT_EQ(imp().eraseViewRepImageEntity(), Tyrn::eOk);

    // An id already erased by someone else stays as it is.
    erase(mImageViewportId);
    EXPECT_EQ(imp().eraseImageViewport(), Tyrn::eOk);
    EXPECT_EQ(imp().getImageViewportId(), mImageViewportId);

    // A live viewport for the other branch: here the call erases it itself, and so it also clears
    // the id.
    const TyDbObjectId other = addViewport(ViewportSetting());
    TyDbImpViewRepTestPeer::setImageViewportId(imp(), other);
    EXPECT_EQ(imp().eraseImageViewport(), Tyrn::eOk);
    EXPECT_TRUE(other.isErased());
    EXPECT_TRUE(imp().getImageViewportId().isNull());
}
