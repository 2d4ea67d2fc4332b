// The view of a curve is remembered for its viewport once found; the remembered view is never
// answered once it stopped showing the viewport, however that came about.
#include "viewutil/TyDbViewRepUtilViewEdges.h"

#include "ViewEdgesTestSupport.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbViewport.h"
#include "viewrep/TyDbImpViewRep.h"

#include <gtest/gtest.h>

namespace {

class RememberedViews : public ViewEdgesTest {
protected:
    // A curve in a block of its own drawn in a new viewport that no view shows yet.
    void SetUp() override
    {
        ViewEdgesTest::SetUp();
        mShowingId = addViewWithBlock();
        TyDbObjectId blockId;
        const TyDbObjectId drawingId = addViewWithBlock(&blockId);
        mCurveId = addTaggedCurve(blockId, {1, 1, 0, 1});
        mViewportId = appendEntity(mBlockId, new TyDbViewport);
        drawReferenceIn(drawingId, mViewportId);
        TyDbObjectPointer<TyDbViewRep> pDrawing(drawingId, TyDb::kForWrite);
        TyDbImpViewRepTestPeer::setViewBlockReferenceId(*TyDbImpViewRep::of(pDrawing), TyDbObjectId());
    }
    TyDbObjectId viewOfCurve()
    {
        TyDbObjectPointer<TyDbEntity> pCurve(mCurveId, TyDb::kForRead);
        TyDbObjectId viewId = db()->modelSpaceId();
        EXPECT_EQ(TyDbViewRepUtil::getViewRepId(pCurve.object(), viewId), Tyrn::eOk);
        return viewId;
    }
    void showViewportIn(const TyDbObjectId& viewId, const TyDbObjectId& viewportId)
    {
        // Enabled for write as a setter would, so that undo and take-backs note the view first.
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        pView->assertWriteEnabled();
        TyDbImpViewRepTestPeer::setImageViewportId(*TyDbImpViewRep::of(pView), viewportId);
    }

    TyDbObjectId mShowingId;
    TyDbObjectId mCurveId;
    TyDbObjectId mViewportId;
};

TEST_F(RememberedViews, AViewportShownLaterIsFoundAndARememberedViewErasedIsNotAnswered)
{
    EXPECT_TRUE(viewOfCurve().isNull());
    showViewportIn(mShowingId, mViewportId);
    EXPECT_EQ(viewOfCurve(), mShowingId);
    EXPECT_EQ(viewOfCurve(), mShowingId);
    {
        TyDbObjectPointer<TyDbViewRep> pView(mShowingId, TyDb::kForWrite);
        ASSERT_EQ(pView->erase(), Tyrn::eOk);
    }
    // Erasing the view may take its image viewport with it: then the viewport's status answers.
    TyDbObjectPointer<TyDbEntity> pCurve(mCurveId, TyDb::kForRead);
    TyDbObjectId viewId = mShowingId;
    const Tyrn::ErrorStatus es = TyDbViewRepUtil::getViewRepId(pCurve.object(), viewId);
    EXPECT_TRUE(es != Tyrn::eOk || viewId.isNull()) << es;
}

TEST_F(RememberedViews, AViewThatStoppedShowingTheViewportIsNotAnswered)
{
    showViewportIn(mShowingId, mViewportId);
    EXPECT_EQ(viewOfCurve(), mShowingId);
    const TyDbObjectId otherId = addViewWithBlock();
    showViewportIn(mShowingId, TyDbObjectId());
    showViewportIn(otherId, mViewportId);
    EXPECT_EQ(viewOfCurve(), otherId);
}

TEST_F(RememberedViews, UndoAndRedoOfShowingTheViewportAreEachSeenByTheNextLookup)
{
    {
        TyDbUndoGroup group(db());
        showViewportIn(mShowingId, mViewportId);
    }
    EXPECT_EQ(viewOfCurve(), mShowingId);
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    EXPECT_TRUE(viewOfCurve().isNull());
    ASSERT_EQ(db()->undoController()->redo(), Tyrn::eOk);
    EXPECT_EQ(viewOfCurve(), mShowingId);
}

TEST_F(RememberedViews, AViewRememberedInsideAChangeTakenBackIsNotAnsweredAfterIt)
{
    {
        TyDbTakeBackScope scope(db());
        showViewportIn(mShowingId, mViewportId);
        EXPECT_EQ(viewOfCurve(), mShowingId);
    }
    EXPECT_TRUE(viewOfCurve().isNull());
}

}
