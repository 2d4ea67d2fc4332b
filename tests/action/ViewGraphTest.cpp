// The graph of views the evaluation tests start from: what the module's view creation made of
// the five records, and how the views hang together.
#include "TyHvHost.h"
#include "TyHvViewGraph.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace TyHvViewGraph;
using Body = TyDbAssocViewRepActionBody;

// Each test gets its own host, database and graph. The graph holds ids of objects in mpDatabase,
// so they are of use only while that database lives.
class ViewGraph : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        ASSERT_EQ(mGraph.make(*mpDatabase), Tyrn::eOk);
    }
    void TearDown() override
    {
        // The database is deleted while the host is still running, the reverse of the order in
        // SetUp.
        mpDatabase.reset();
        TyHvHost::stop();
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    Graph mGraph;
};

TEST_F(ViewGraph, ViewsAreOfTheirKindsWhereTheirRecordsPutThemAndHangFromTheBaseView)
{
    struct Case {
        GraphView view;
        TyDbViewRep::ViewType type;
        TyGePoint2d center;
        bool hasParent;
        bool aligned;
        Body::AlignmentTypeEnum alignment;
    };
    // The centres explain the alignments. The top view shares x = 110 with the base view and is
    // aligned vertically; the left and section views share y = 150 and are aligned horizontally.
    // The detail view at (290, 60) shares neither: it has a parent but no alignment.
    const Case cases[] = {
        {kBase, TyDbViewRep::kBaseView, TyGePoint2d(110, 150), false, false, Body::kAlignmentNone},
        {kTop, TyDbViewRep::kProjectedView, TyGePoint2d(110, 230), true, true, Body::kAlignmentVertical},
        {kLeft, TyDbViewRep::kProjectedView, TyGePoint2d(kLeftCenterX, 150), true, true, Body::kAlignmentHorizontal},
        {kSection, TyDbViewRep::kSectionView, TyGePoint2d(280, 150), true, true, Body::kAlignmentHorizontal},
        {kDetail, TyDbViewRep::kDetailView, TyGePoint2d(290, 60), true, false, Body::kAlignmentNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.view));
        const GraphViewIds& ids = mGraph[c.view];
        EXPECT_EQ(ids.viewType, c.type);
        EXPECT_TRUE(borderCenter(ids.borderId).isEqualTo(c.center));
        EXPECT_EQ(borderRotation(ids.borderId), 0.0);
        EXPECT_FALSE(ids.viewportId.isNull());
        EXPECT_EQ(TyDbAssocViewRepActionBodyUtil::viewRepActionBodyId(ids.viewId), ids.bodyId);
        // For the base view the expected parent is the null id, so the lookup must answer null
        // when there is no parent.
        const TyDbObjectId expectedParent = c.hasParent ? mGraph[kBase].viewId : TyDbObjectId();
        EXPECT_EQ(TyDbAssocViewRepActionBodyUtil::parentViewRepId(ids.viewId), expectedParent);
        TyDbObjectPointer<Body> pBody(ids.bodyId, TyDb::kForRead);
        ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pBody->parentAction(), ids.actionId);
        EXPECT_EQ(pBody->currentViewBorder(), ids.borderId);
        EXPECT_EQ(pBody->isAligned(), c.aligned);
        EXPECT_EQ(pBody->getOriginalAlignmentType(), c.alignment);
    }
    TyDbObjectIdArray children;
    ASSERT_EQ(TyDbAssocViewRepActionBodyUtil::childViewRepIdsByParentViewRepId(mGraph[kBase].viewId, children, true),
              Tyrn::eOk);
    // The four rows with hasParent set: top, left, section and detail.
    EXPECT_EQ(children.length(), 4);
}

TEST_F(ViewGraph, AMovedBorderIsWhereTheMoveTookIt)
{
    const TyDbObjectId borderId = mGraph[kBase].borderId;
    ASSERT_EQ(transformBorder(borderId, TyGeMatrix3d::translation(TyGeVector3d(5, -3, 0))), Tyrn::eOk);
    // The base view starts at (110, 150), so the move gives 110 + 5 = 115 and 150 - 3 = 147.
    EXPECT_TRUE(borderCenter(borderId).isEqualTo(TyGePoint2d(115, 147)));
    // Turns the border about its own new centre, so the rotation changes while the centre stays
    // put.
    ASSERT_EQ(transformBorder(borderId, TyGeMatrix3d::rotation(0.5, TyGeVector3d::kZAxis, TyGePoint3d(115, 147, 0))),
              Tyrn::eOk);
    EXPECT_NEAR(borderRotation(borderId), 0.5, 1e-9);
    // A null border id gives a default point and not a failure.
    EXPECT_EQ(borderCenter(TyDbObjectId()), TyGePoint2d());
}

}
