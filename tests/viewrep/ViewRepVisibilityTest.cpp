// The drawing view's display style and edge visibility: a record's style, trails, reference
// edges and detail boundary applied to the entities of the view's logical tree, and the presence
// test of an edge kind.
#include "ViewTransformsSupport.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbBodyInstanceRep.h"
#include "output/TyDbEdgeRep.h"
#include "output/TyDbFeatureRep.h"
#include "output/TyDbViewRepLogical.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewrep/TyDbViewRepInfo.h"

#include <functional>
#include <vector>

namespace {

// The entities of a small tree: per edge its visible part and its hidden part.
struct Part {
    // The line drawn for the segment flagged as visible; the other is for the hidden segment.
    // Either entity can be switched on or off, whatever its segment is called.
    TyDbObjectId visible;
    TyDbObjectId hidden;
};

// Body 1 does not show hidden lines, body 2 does; body 3 is a reference body.
struct Tree {
    Part model1;      // body 1, model edge
    Part trail1;      // body 1, trail
    Part model2;      // body 2, model edge
    Part trail2;      // body 2, trail
    Part boundary2;   // body 2, model edge of a detail's cut boundary
    Part reference3;  // body 3, model edge
};

// Each test starts with a view whose logical tree covers the combinations that matter: model edges
// and trails, bodies with and without hidden lines, a cut boundary and a reference body. The tests
// call the view through imp() and then read the visibility of the lines kept in mTree.
class ViewRepVisibilityTest : public ViewTransformsTest {
protected:
    void SetUp() override
    {
        ViewTransformsTest::SetUp();
        mTree = buildTree();
    }

    // Starts over with a new view: the hidden-lines-toggled mark is never cleared.
    void useNewView()
    {
        // The old view is closed before mpView is pointed at another. The tree is rebuilt last
        // because buildTree() works on the current view, and the ids of the old tree no longer
        // matter.
        closeView();
        // Static, so the number keeps rising across calls and each new view gets a name not used
        // before.
        static int views = 0;
        mpView = addView(*mpDatabase, TyString::format(u"view %d", ++views));
        mViewId = mpView->objectId();
        mTree = buildTree();
    }

    TyDbObjectId addLine()
    {
        auto* pLine = new TyDbLine(TyGePoint3d::kOrigin, TyGePoint3d(1, 0, 0));
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pSpace->appendTyDbEntity(id, pLine), Tyrn::eOk);
        pLine->close();
        return id;
    }

    // Builds one edge from two separate lines, one in a visible segment and one in a hidden
    // segment, so a test can see which half a call touched. The index must differ between edges of
    // the same feature.
    Part addEdge(TyDbFeatureRep* pFeature, int32_t index, uint32_t kind, uint32_t featureType = 0)
    {
        TyDbEdgeRep* pEdge = pFeature->addEdgeRep(index);
        pEdge->setEdgeType(kind);
        pEdge->setEdgeFeatureType(featureType);
        const Part part{addLine(), addLine()};
        pEdge->addEdgeSegment({part.visible, true});
        pEdge->addEdgeSegment({part.hidden, false});
        return part;
    }

    Tree buildTree()
    {
        TyDbViewRepLogical* pLogical = TyDbImpViewRepTestPeer::logical(imp());
        Tree tree;
        TyDbBodyInstanceRep* pBody1 = pLogical->addBodyInstanceRep(1);
        tree.model1 = addEdge(pBody1->addFeatureRep(0), 0, TyHalvornObj::kModelEdge);
        tree.trail1 = addEdge(pBody1->addFeatureRep(0), 1, TyHalvornObj::kTrailEdge);
        TyDbBodyInstanceRep* pBody2 = pLogical->addBodyInstanceRep(2);
        // Body 1 is left without this setting. The pair shows whether a hidden part follows its
        // body or the view's style.
        pBody2->setShowHiddenLine(true);
        tree.model2 = addEdge(pBody2->addFeatureRep(0), 0, TyHalvornObj::kModelEdge);
        tree.trail2 = addEdge(pBody2->addFeatureRep(0), 1, TyHalvornObj::kTrailEdge);
        // The feature type 0x2 is what sets this edge apart; its kind is the same as that of the
        // other model edges.
        tree.boundary2 = addEdge(pBody2->addFeatureRep(1), 0, TyHalvornObj::kModelEdge, 0x2);
        TyDbBodyInstanceRep* pBody3 = pLogical->addBodyInstanceRep(3);
        pBody3->setFlags(TyDbBodyInstanceRep::kReference);
        tree.reference3 = addEdge(pBody3->addFeatureRep(0), 0, TyHalvornObj::kModelEdge);
        return tree;
    }

    // Reads the entity's own visibility; the state of its layer plays no part.
    bool isVisible(const TyDbObjectId& id)
    {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
        EXPECT_EQ(pEntity.openStatus(), Tyrn::eOk);
        return pEntity->visibility() == TyDb::kVisible;
    }

    void setVisible(const TyDbObjectId& id, bool visible)
    {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForWrite);
        pEntity->setVisibility(visible ? TyDb::kVisible : TyDb::kInvisible);
    }

    // The view counts as a detail through the class of the object in its cut definitions, so
    // adding the definition and handing over its id is enough.
    void makeDetailView()
    {
        auto* pDefinition = new TyDbViewRepDetailDefinition;
        TyDbObjectId id;
        ASSERT_EQ(mpDatabase->addTyDbObject(id, pDefinition), Tyrn::eOk);
        pDefinition->close();
        TyDbImpViewRepTestPeer::setCutDefinitionIds(imp(), {id});
    }

    // A record that changes nothing but what the case sets: trails and bend extents on, style 0
    // (the view's own), reference data as reference, the detail boundary shown.
    static TyDbViewRepInfo plainRecord()
    {
        TyDbViewRepInfo info;
        info.setShowTrails(true);
        info.setBendEdges(true);
        info.setViewStyleType(TyDbViewRep::kHiddenEdgesStyle0);
        info.setRefDataState(tybr::ViewEnums::eReferenceDataAsReference);
        info.setDisplayFullBoundary(false);
        return info;
    }

    // Ids for the current view only; useNewView() replaces them, so a copy taken before that call
    // refers to the old view's lines.
    Tree mTree;
};

// The style word set beforehand, the style the record asks for, and the two results expected. They
// are separate because hidden parts and the toggled mark do not go together: style 3 sets the mark
// but shows no hidden parts.
struct StyleCase {
    uint32_t startStyle;
    int engineStyle;
    bool hiddenPartsShown;
    bool toggled;
};

}

TEST_F(ViewRepVisibilityTest, TheRecordsStyleShowsHiddenPartsOnlyForStyleOneAndMarksStylesWithBitZero)
{
    // The mark follows bit zero: 3, 1 and 7 have it, 0 and 2 do not. In each row the starting word
    // differs from the requested style, since an unchanged style may leave the entities as they
    // are.
    const StyleCase cases[] = {
        {0, 3, false, true},
        {0, 1, true, true},
        {0, 7, true, true},
        {2, 0, false, false},
        {0, 2, false, false},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.engineStyle);
        useNewView();
        // From another style, the hidden parts showing the other way.
        TyDbImpViewRepTestPeer::setStyleWord(imp(), c.startStyle);
        // Starting from the opposite of the expected result means that a call which does nothing
        // fails the case. This has to follow useNewView(), which replaces the lines.
        setVisible(mTree.model1.hidden, !c.hiddenPartsShown);
        setVisible(mTree.model2.hidden, !c.hiddenPartsShown);
        TyDbViewRepInfo info = plainRecord();
        info.setViewStyleType(TyDbViewRep::ViewStyleType(c.engineStyle));
        EXPECT_EQ(imp().updateAllViewEdgeVisibility(info), Tyrn::eOk);
        EXPECT_EQ(isVisible(mTree.model1.hidden), c.hiddenPartsShown);
        EXPECT_EQ(isVisible(mTree.model2.hidden), c.hiddenPartsShown);
        EXPECT_TRUE(isVisible(mTree.model1.visible));
        EXPECT_TRUE(isVisible(mTree.model2.visible));
        // Trails are not styled.
        EXPECT_FALSE(isVisible(mTree.trail1.hidden));
        // Body 2 shows hidden lines and body 1 does not, so the hidden parts of their trails
        // differ under every style in the list.
        EXPECT_TRUE(isVisible(mTree.trail2.hidden));
        EXPECT_EQ(imp().isHiddenLineToggled(), c.toggled);
    }
}

TEST_F(ViewRepVisibilityTest, SwitchingTrailsOffHidesTheirVisiblePartsAndLeavesHiddenPartsToTheirBody)
{
    TyDbViewRepInfo info = plainRecord();
    // The trail switch governs the visible parts alone. The hidden part of body 2's trail stays on
    // even with trails off, because its body shows hidden lines.
    info.setShowTrails(false);
    EXPECT_EQ(imp().updateAllViewEdgeVisibility(info), Tyrn::eOk);
    EXPECT_FALSE(imp().trailVisibility());
    EXPECT_FALSE(isVisible(mTree.trail1.visible));
    EXPECT_FALSE(isVisible(mTree.trail2.visible));
    EXPECT_FALSE(isVisible(mTree.trail1.hidden));
    EXPECT_TRUE(isVisible(mTree.trail2.hidden));
    EXPECT_TRUE(isVisible(mTree.model1.visible));

    // The same record with one setting turned back, to prove that switching off can be undone.
    info.setShowTrails(true);
    EXPECT_EQ(imp().updateAllViewEdgeVisibility(info), Tyrn::eOk);
    EXPECT_TRUE(imp().trailVisibility());
    EXPECT_TRUE(isVisible(mTree.trail1.visible));
    EXPECT_TRUE(isVisible(mTree.trail2.visible));
}

struct BoundaryCase {
    const char* name;
    bool detailView;
    bool fullBoundary;
    bool boundaryShown;
};

TEST_F(ViewRepVisibilityTest, ADetailShowingItsFullBoundaryHidesTheCutBoundaryEdges)
{
    // The edges disappear only when both conditions hold: a detail view and the full boundary.
    // Each of the other rows drops one of the two and keeps the edges.
    const BoundaryCase cases[] = {
        {"detail, full boundary", true, true, false},
        {"detail, cut boundary", true, false, true},
        {"section, full boundary", false, true, true},
    };
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        useNewView();
        if (c.detailView)
            makeDetailView();
        TyDbViewRepInfo info = plainRecord();
        info.setDisplayFullBoundary(c.fullBoundary);
        EXPECT_EQ(imp().updateCutBoundaryEdge(info), Tyrn::eOk);
        EXPECT_EQ(isVisible(mTree.boundary2.visible), c.boundaryShown);
        // An ordinary model edge of the same body must stay, so hiding by body or by edge kind
        // alone would be caught.
        EXPECT_TRUE(isVisible(mTree.model2.visible));
    }
}

struct ReferenceCase {
    tybr::ViewEnums::EViewReferenceDataState state;
    TyDbViewProp::LineType lineType;
    bool referenceShown;
};

TEST_F(ViewRepVisibilityTest, TheReferenceDataStateChoosesTheLineTypeOfReferenceBodiesOnly)
{
    // All rows use the same view, one after another. The last one therefore also shows that
    // reference edges come back after having been switched off.
    const ReferenceCase cases[] = {
        {tybr::ViewEnums::eReferenceDataAsParts, TyDbViewProp::kAsParts, true},
        {tybr::ViewEnums::eReferenceDataOff, TyDbViewProp::kAsOff, false},
        {tybr::ViewEnums::eReferenceDataAsReference, TyDbViewProp::kAsReference, true},
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(int(c.state));
        TyDbViewRepInfo info = plainRecord();
        info.setRefDataState(c.state);
        EXPECT_EQ(imp().updateAllViewEdgeVisibility(info), Tyrn::eOk);
        EXPECT_EQ(imp().referenceEdgeLineType(), c.lineType);
        EXPECT_EQ(isVisible(mTree.reference3.visible), c.referenceShown);
        EXPECT_TRUE(isVisible(mTree.model1.visible));
    }
}

TEST_F(ViewRepVisibilityTest, AStyleForListedBodiesChangesOnlyTheirHiddenParts)
{
    // An empty list stands for all bodies, so this puts both hidden parts out and gives the next
    // call a known start.
    EXPECT_EQ(imp().updateViewStyleType(TyDbViewRep::kHiddenEdgesStyle3, {}, false, false), Tyrn::eOk);
    EXPECT_FALSE(isVisible(mTree.model1.hidden));
    EXPECT_FALSE(isVisible(mTree.model2.hidden));

    // Only body 2 is listed. The view still records the new style as its own, although body 1
    // keeps its hidden part off.
    EXPECT_EQ(imp().updateViewStyleType(TyDbViewRep::kHiddenEdgesStyle1, {2}, true, false), Tyrn::eOk);
    EXPECT_EQ(imp().viewStyleType(), TyDbViewRep::kHiddenEdgesStyle1);
    EXPECT_FALSE(isVisible(mTree.model1.hidden));
    EXPECT_TRUE(isVisible(mTree.model2.hidden));
}

TEST_F(ViewRepVisibilityTest, TheSameStyleForAllBodiesChangesNothing)
{
    EXPECT_EQ(imp().updateViewStyleType(TyDbViewRep::kHiddenEdgesStyle3, {}, false, false), Tyrn::eOk);
    // Shown by hand against the style. Had the second call gone through the edges again, it would
    // have hidden this line.
    setVisible(mTree.model1.hidden, true);
    EXPECT_EQ(imp().updateViewStyleType(TyDbViewRep::kHiddenEdgesStyle3, {}, false, false), Tyrn::eOk);
    EXPECT_TRUE(isVisible(mTree.model1.hidden));
}

struct PresenceCase {
    const char* name;
    TyHalvornObj::ViewEdgeType kind;
    // Null asks for either part of the edge; otherwise the pointed-to value selects visible parts
    // (true) or hidden parts (false).
    const bool* pFlag;
    bool present;
};

TEST_F(ViewRepVisibilityTest, AnEdgeKindIsPresentWhenASegmentOfItHasAnEntity)
{
    // Named variables, because the cases hold their addresses and need them alive through the
    // loop.
    const bool visibleParts = true;
    const bool hiddenParts = false;
    const PresenceCase cases[] = {
        {"trail", TyHalvornObj::kTrailEdge, nullptr, true},
        {"visible trail part", TyHalvornObj::kTrailEdge, &visibleParts, true},
        {"hidden trail part", TyHalvornObj::kTrailEdge, &hiddenParts, true},
        {"bend extent", TyHalvornObj::kBendExtentEdge, nullptr, false},
    };
    for (const PresenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imp().hasViewEdge(c.kind, c.pFlag), c.present);
    }
    // Without a tree no edge kind is present, and updating the visibility is still a success with
    // nothing to do.
    TyDbImpViewRepTestPeer::deleteLogical(imp());
    EXPECT_FALSE(imp().hasViewEdge(TyHalvornObj::kTrailEdge, nullptr));
    EXPECT_EQ(imp().updateViewEdgeVisibility(TyHalvornObj::kTrailEdge, nullptr, false), Tyrn::eOk);
}
