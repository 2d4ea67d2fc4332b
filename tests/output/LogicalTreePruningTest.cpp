// The regeneration protocol of a view's logical tree: everything marked obsolete, what the new
// result names unmarked and filled again, the rest pruned top down.
#include "LogicalTreeTestSupport.h"

#include "ge/TyGeLinearEnt3d.h"
#include "output/TyHvDrawingViewOutput.h"

namespace {

// The edge of the path, unmarked and given a new segment, as a regeneration fills it.
TyDbEdgeRep* regenerate(TyDbViewRepLogical& tree, uint64_t bodyId, uint32_t featureId, int32_t index,
                        const TyDbObjectId& entityId)
{
    // Each add call hands back the rep already stored under that id, so on a marked tree these are
    // the old objects. The mark has to be cleared at every level, since a body or feature left
    // marked would be pruned together with the edge below it.
    TyDbBodyInstanceRep* pBody = tree.addBodyInstanceRep(bodyId);
    pBody->unsetObsolete();
    TyDbFeatureRep* pFeature = pBody->addFeatureRep(featureId);
    pFeature->unsetObsolete();
    TyDbEdgeRep* pEdge = pFeature->addEdgeRep(index);
    pEdge->unsetObsolete();
    // Clearing the mark is not enough for an edge: without a segment it still counts as obsolete.
    pEdge->addEdgeSegment({entityId, true});
    return pEdge;
}

}

TEST_F(LogicalTreeTest, MarkingObsoleteReachesEveryRepAndEmptiesTheEdges)
{
    TyDbViewRepLogical tree;
    fillSampleTree(tree);
    tree.setObsolete();
    // The three loops end on the null that the ByIndex lookups give past the last position.
    for (int32_t n = 0; TyDbBodyInstanceRep* pBody = tree.getBodyInstanceRepByIndex(n); ++n) {
        EXPECT_TRUE(pBody->isObsolete());
        for (int32_t f = 0; TyDbFeatureRep* pFeature = pBody->getFeatureRepByIndex(f); ++f) {
            EXPECT_TRUE(pFeature->isObsolete());
            for (int32_t e = 0; TyDbEdgeRep* pEdge = pFeature->getEdgeRepByIndex(e); ++e) {
                SCOPED_TRACE(pEdge->id());
                EXPECT_TRUE(pEdge->isObsolete());
                EXPECT_TRUE(pEdge->empty());
                EXPECT_EQ(pEdge->getThreadInfo(), nullptr);
                // With no curve held, fullEdgeCurve can fall back on the first segment's entity,
                // so emptying the segments closes that route too.
                EXPECT_EQ(pEdge->fullEdgeCurve(), nullptr);
            }
        }
    }
}

TEST_F(LogicalTreeTest, ObsoleteMeansMarkedOrWithoutChildren)
{
    TyDbViewRepLogical tree;
    TyDbBodyInstanceRep* pBody = tree.addBodyInstanceRep(1);
    EXPECT_TRUE(pBody->isObsolete());
    TyDbFeatureRep* pFeature = pBody->addFeatureRep(1);
    // Just the direct children count: the body now has a feature and is in use, although that
    // feature is itself still empty.
    EXPECT_FALSE(pBody->isObsolete());
    EXPECT_TRUE(pFeature->isObsolete());
    TyDbEdgeRep* pEdge = pFeature->addEdgeRep(1);
    EXPECT_TRUE(pEdge->isObsolete());
    pEdge->addEdgeSegment({addEntity(), true});
    EXPECT_FALSE(pEdge->isObsolete());

    // Marking goes down through every level, while clearing touches one rep, so the feature below
    // stays marked until it is cleared itself.
    pBody->setObsolete();
    pBody->unsetObsolete();
    EXPECT_FALSE(pBody->isObsolete());
    EXPECT_TRUE(pFeature->isObsolete());
    pFeature->unsetObsolete();
    EXPECT_FALSE(pFeature->isObsolete());
    // Marking also threw the segment away, so the edge is unmarked here but obsolete for want of
    // children.
    pEdge->unsetObsolete();
    EXPECT_TRUE(pEdge->isObsolete());
}

TEST_F(LogicalTreeTest, RegenerationKeepsTheRepsTheNewResultNames)
{
    TyDbViewRepLogical tree;
    // Feature-type bits that no regeneration below sets: an edge rep made anew has none.
    constexpr uint32_t kMark = 0x40;
    // Body 1, feature 1 has edges 1 and 2, and body 2 has one edge. Naming just edge 1 of body 1
    // again makes the prune drop a sibling edge as well as a whole body.
    regenerate(tree, 1, 1, 1, addEntity())->setEdgeFeatureType(kMark);
    regenerate(tree, 1, 1, 2, addEntity());
    regenerate(tree, 2, 1, 1, addEntity());

    tree.setObsolete();
    const TyDbObjectId newEntity = addEntity();
    EXPECT_TRUE(regenerate(tree, 1, 1, 1, newEntity)->isEdgeFeatureType(kMark));
    tree.removeObsoleteChildren();

    EXPECT_EQ(tree.getBodyInstanceRep(2), nullptr);
    TyDbFeatureRep* pFeature = tree.getBodyInstanceRep(1)->getFeatureRep(1);
    const TyDbEdgeRep* pKept = pFeature->getEdgeRep(1);
    ASSERT_NE(pKept, nullptr);
    EXPECT_TRUE(pKept->isEdgeFeatureType(kMark));
    EXPECT_EQ(pFeature->getEdgeRep(2), nullptr);
    TyDbEdgeSegmentArray segments;
    pKept->edgeSegments(segments);
    // One segment, not two: marking had emptied the edge before the new entity was added.
    ASSERT_EQ(segments.length(), 1);
    EXPECT_EQ(segments[0].first, newEntity);
}

TEST_F(LogicalTreeTest, AFeatureThatLosesItsLastEdgeSurvivesOnePassEmpty)
{
    TyDbViewRepLogical tree;
    // This pointer may be used until the first prune, which removes the edge it points to.
    TyDbEdgeRep* pDropped = regenerate(tree, 1, 1, 1, addEntity());
    regenerate(tree, 1, 2, 1, addEntity());

    // The new result names feature 1 but none of its edges' segments.
    tree.setObsolete();
    regenerate(tree, 1, 2, 1, addEntity());
    TyDbFeatureRep* pFeature = tree.getBodyInstanceRep(1)->getFeatureRep(1);
    pFeature->unsetObsolete();
    ASSERT_EQ(pFeature->getEdgeRep(1), pDropped);
    pDropped->unsetObsolete();
    // The prune judges a rep before going into its children. Feature 1 is unmarked and still has
    // edge 1, so it stays; then the edge, having no segment, is removed and leaves the feature
    // empty.
    tree.removeObsoleteChildren();

    TyDbBodyInstanceRep* pBody = tree.getBodyInstanceRep(1);
    ASSERT_EQ(pBody->getFeatureRep(1), pFeature);
    EXPECT_EQ(pFeature->edgeRepLength(), 0);
    // Now feature 1 has no edges when it is judged, so this pass takes it.
    tree.removeObsoleteChildren();
    EXPECT_EQ(pBody->getFeatureRep(1), nullptr);
    EXPECT_NE(pBody->getFeatureRep(2), nullptr);
}

TEST_F(LogicalTreeTest, PruningRemovesBodiesWithoutFeaturesAndFeaturesWithoutEdges)
{
    TyDbViewRepLogical tree;
    regenerate(tree, 1, 1, 1, addEntity());
    // Nothing is marked in this test. Body 2 and feature 9 go merely because they are childless,
    // while the complete path 1, 1, 1 stays.
    tree.addBodyInstanceRep(2);
    tree.getBodyInstanceRep(1)->addFeatureRep(9);
    tree.removeObsoleteChildren();
    EXPECT_EQ(tree.getBodyInstanceRep(2), nullptr);
    EXPECT_EQ(tree.getBodyInstanceRep(1)->getFeatureRep(9), nullptr);
    EXPECT_NE(tree.getBodyInstanceRep(1)->getFeatureRep(1)->getEdgeRep(1), nullptr);
}
