// The first edge of an edge index over a body's features stays the lowest feature's edge as the
// features and their edges change after a lookup: every change is seen by the next lookup.
#include "LogicalTreeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A body whose features 4 and 9 hold edge 2 and feature 9 also edge 5, asked once so that the
// lookups are indexed, then changed.
struct Case {
    const char* what;
    std::function<void(TyDbBodyInstanceRep&)> change;
    int32_t edgeIndex;
    // The feature whose edge the lookup answers after the change; 0 for none.
    uint32_t expectedFeature;
};

TEST_F(LogicalTreeTest, FirstEdgeFollowsEveryChangeOfTheFeaturesAfterALookup)
{
    const Case cases[] = {
        {"an edge added to a lower feature", [](TyDbBodyInstanceRep& body) { body.getFeatureRep(4)->addEdgeRep(5); },
         5, 4},
        {"a new lower feature with the edge",
         [](TyDbBodyInstanceRep& body) { body.addFeatureRep(1)->addEdgeRep(2); }, 2, 1},
        {"an edge handed to a lower feature",
         [](TyDbBodyInstanceRep& body) { body.getFeatureRep(4)->addViewEdge(TyDbEdgeRep(5)); },
         5, 4},
        {"the lower feature's edges deleted",
         [](TyDbBodyInstanceRep& body) { body.getFeatureRep(4)->clearEdgeReps(true); }, 2, 9},
        {"the lower feature's obsolete edge pruned",
         [](TyDbBodyInstanceRep& body) {
             body.getFeatureRep(4)->getEdgeRep(2)->setObsolete();
             body.getFeatureRep(4)->removeObsoleteChildren();
         },
         2, 9},
        {"the body pruned of an obsolete feature",
         [](TyDbBodyInstanceRep& body) {
             body.getFeatureRep(9)->setObsolete();
             body.removeObsoleteChildren();
         },
         5, 0},
        {"every feature cleared", [](TyDbBodyInstanceRep& body) { body.clearFeatureReps(); }, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbViewRepLogical tree;
        TyDbBodyInstanceRep* pBody = tree.addBodyInstanceRep(1);
        pBody->addFeatureRep(9)->addEdgeRep(2);
        pBody->addFeatureRep(9)->addEdgeRep(5);
        pBody->addFeatureRep(4)->addEdgeRep(2);
        ASSERT_EQ(pBody->firstEdgeRep(2), pBody->getFeatureRep(4)->getEdgeRep(2));
        ASSERT_EQ(pBody->firstEdgeRep(5), pBody->getFeatureRep(9)->getEdgeRep(5));
        ASSERT_EQ(pBody->firstEdgeRep(7), nullptr);

        c.change(*pBody);
        const TyDbFeatureRep* pExpected = c.expectedFeature ? pBody->getFeatureRep(c.expectedFeature) : nullptr;
        EXPECT_EQ(pBody->firstEdgeRep(c.edgeIndex), pExpected ? pExpected->getEdgeRep(c.edgeIndex) : nullptr);
    }
}

}
