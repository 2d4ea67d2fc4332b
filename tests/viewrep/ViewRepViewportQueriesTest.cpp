// The drawing view's answers that go through its view block reference and the viewport that
// reference is drawn in: viewport, centre, base point, layout, geometry block, position and the
// viewing direction the bend centre lines follow.
#include "ViewTransformsSupport.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "output/TyDbViewRepBlockReference.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"

#include <functional>

namespace {

// Adds a geometry block and view block references drawn in a chosen viewport. The helpers and the
// block's id are public because the lambdas in the case table reach them through a
// ViewportQueriesTest reference, which protected access would not allow.
class ViewportQueriesTest : public ViewTransformsTest {
protected:
    void SetUp() override
    {
        // Has to come first: the base makes the drawing whose block table addBlock writes to.
        ViewTransformsTest::SetUp();
        mGeometryBlockId = addBlock();
    }

public:
    TyDbObjectId addBlock()
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(mpDatabase->blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"*U");
        TyDbObjectId id;
        EXPECT_EQ(pBlocks->add(id, pBlock), Tyrn::eOk);
        // The table keeps the record once it is added, so the record is closed here and not
        // deleted.
        pBlock->close();
        return id;
    }

    // The view's block reference in model space, at (1, 2, 3), drawn in `viewportId`.
    TyDbObjectId addViewBlockReference(TyDbObjectId viewportId)
    {
        auto* pReference = new TyDbViewRepBlockReference(TyGePoint3d(1, 2, 3), mGeometryBlockId);
        pReference->setOwnerViewportId(viewportId);
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pSpace->appendTyDbEntity(id, pReference), Tyrn::eOk);
        pReference->close();
        return id;
    }

    TyDbObjectId paperSpaceLayoutId()
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->paperSpaceId(), TyDb::kForRead);
        return pSpace->getLayoutId();
    }

    TyDbObjectId mGeometryBlockId;
};

}

TEST_F(ViewportQueriesTest, AnswersGoThroughTheViewBlockReferenceAndItsOwnerViewport)
{
    ViewportSetting setting;
    setting.center = TyGePoint3d(40, 30, 0);
    setting.scale = 0.5;
    const TyDbObjectId viewportId = addViewport(setting);
    {
        // The inner scope lets go of the viewport before the queries below have to open it.
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
        ASSERT_EQ(pViewport->setViewTarget(TyGePoint3d(6, 8, 0)), Tyrn::eOk);
        ASSERT_EQ(pViewport->setViewDirection(TyGeVector3d(0, 0, 2)), Tyrn::eOk);
    }
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), addViewBlockReference(viewportId));

    EXPECT_EQ(imp().viewportId(), viewportId);
    EXPECT_EQ(imp().center(), TyGePoint3d(40, 30, 0));
    EXPECT_EQ(imp().layoutId(), paperSpaceLayoutId());
    // Guards the comparison above, which two null ids would satisfy as well.
    EXPECT_FALSE(imp().layoutId().isNull());
    EXPECT_EQ(imp().blockTableRecordId(), mGeometryBlockId);

    // Taken once the target and direction are in place, so that it describes the viewport the
    // queries see.
    const TyGeMatrix3d modelToPaper = TyDbViewRepUtil::modelSpaceToPaperSpaceXform(viewportId);
    TyGePoint3d target(6, 8, 0);
    target.transformBy(modelToPaper);
    // The base point has only x and y, so z is set to 0 on both sides and the target's height
    // after the transform does not count.
    EXPECT_TRUE(TyGePoint3d(imp().viewBasePoint().x, imp().viewBasePoint().y, 0).isEqualTo({target.x, target.y, 0}));

    // The reference stands for the model point at the centre of its viewport, not for its
    // insertion point.
    TyGePoint3d centerInModel(40, 30, 0);
    centerInModel.transformBy(modelToPaper.inverse());
    EXPECT_TRUE(imp().blockReferencePosition().isEqualTo(centerInModel));
    EXPECT_FALSE(imp().blockReferencePosition().isEqualTo(TyGePoint3d(1, 2, 3)));
}

TEST_F(ViewportQueriesTest, WhatCannotBeOpenedGivesTheEmptyAnswers)
{
    struct Case {
        const char* what;
        std::function<TyDbObjectId(ViewportQueriesTest&)> reference;
        // True where the reference itself can still be opened. The geometry block comes from the
        // reference alone, while centre, base point, layout and position also need its owner
        // viewport. Without that viewport the position falls back to the origin and not to the
        // insertion point (1, 2, 3).
        bool keepsBlock;
    };
    const Case cases[] = {
        {"no view block reference", [](ViewportQueriesTest&) { return TyDbObjectId(); }, false},
        {"erased view block reference",
         [](ViewportQueriesTest& t) {
             const TyDbObjectId id = t.addViewBlockReference(t.addViewport({}));
             t.erase(id);
             return id;
         },
         false},
        {"reference without owner viewport",
         [](ViewportQueriesTest& t) { return t.addViewBlockReference(TyDbObjectId()); }, true},
        {"owner viewport erased",
         [](ViewportQueriesTest& t) {
             const TyDbObjectId viewportId = t.addViewport({});
             const TyDbObjectId id = t.addViewBlockReference(viewportId);
             t.erase(viewportId);
             return id;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), c.reference(*this));
        EXPECT_EQ(imp().center(), TyGePoint3d::kOrigin);
        EXPECT_EQ(imp().viewBasePoint(), TyGePoint2d::kOrigin);
        EXPECT_TRUE(imp().layoutId().isNull());
        EXPECT_EQ(imp().blockTableRecordId(), c.keepsBlock ? mGeometryBlockId : TyDbObjectId());
        EXPECT_EQ(imp().blockReferencePosition(), TyGePoint3d::kOrigin);
    }
}

TEST_F(ViewportQueriesTest, AReferenceThatIsNoViewBlockReferenceHasNoViewport)
{
    // A plain block reference gives no owner viewport, so viewport and layout are null. Its
    // position is its own insertion point (3, 4, 0), in contrast to a view block reference that
    // lacks its viewport, which answers the origin.
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), addBlockReference({3.0, 4.0, 0.0}));
    EXPECT_TRUE(imp().viewportId().isNull());
    EXPECT_TRUE(imp().layoutId().isNull());
    EXPECT_EQ(imp().blockReferencePosition(), TyGePoint3d(3, 4, 0));
}

TEST_F(ViewportQueriesTest, BendCentreLinesNeedAViewportToLookThrough)
{
    const TyDbViewRepInfo info;
    // Without a view block reference there is no viewport to take a viewing direction from, and
    // the answer is false. The second call passes the same info and answers true, so the viewport
    // alone makes the difference.
    EXPECT_FALSE(imp().updateBendCenterLineVisibility(&info));
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), addViewBlockReference(addViewport({})));
    EXPECT_TRUE(imp().updateBendCenterLineVisibility(&info));
}
