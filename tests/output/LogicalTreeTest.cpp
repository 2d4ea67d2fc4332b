// Building a view's logical tree and finding its reps: bodies by id, features by id, edges by
// index, the entities drawn for each edge, and the lookups from entities and paths to reps.
#include "LogicalTreeTestSupport.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeInterval.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "output/TyHvDrawingViewOutput.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"

#include <memory>
#include <vector>

namespace {

// Reduces edges to their indices in the order given, so one comparison checks both which edges
// were found and how they are sorted.
std::vector<int32_t> indicesOf(const std::vector<TyDbEdgeRep*>& edges)
{
    std::vector<int32_t> indices;
    for (const TyDbEdgeRep* pEdge : edges)
        indices.push_back(pEdge->id());
    return indices;
}

}

TEST_F(LogicalTreeTest, AddsEachRepOnceWithItsParentAndDefaults)
{
    TyDbViewRepLogical tree;
    TyDbBodyInstanceRep* pBody = tree.addBodyInstanceRep(9);
    ASSERT_NE(pBody, nullptr);
    // Adding is find or create: a known id gives back the same rep, which lets a regeneration
    // reuse the old tree.
    EXPECT_EQ(tree.addBodyInstanceRep(9), pBody);
    EXPECT_EQ(pBody->id(), 9u);
    EXPECT_EQ(pBody->parent(), &tree);
    EXPECT_EQ(pBody->flags(), 0);
    EXPECT_TRUE(pBody->transform().isIdentity());
    EXPECT_TRUE(pBody->occPath().empty());
    EXPECT_EQ(pBody->guid().Data1, 0u);

    TyDbFeatureRep* pFeature = pBody->addFeatureRep(3);
    EXPECT_EQ(pBody->addFeatureRep(3), pFeature);
    EXPECT_EQ(pFeature->id(), 3u);
    EXPECT_EQ(pFeature->parent(), pBody);

    // Edge indices are signed, and negative ones are ordinary keys.
    TyDbEdgeRep* pEdge = pFeature->addEdgeRep(-5);
    EXPECT_EQ(pFeature->addEdgeRep(-5), pEdge);
    EXPECT_EQ(pEdge->id(), -5);
    EXPECT_EQ(pEdge->edgeType(), 1u);
    EXPECT_EQ(pEdge->parent(), pFeature);
    EXPECT_TRUE(pEdge->empty());
    EXPECT_EQ(pEdge->getThreadInfo(), nullptr);
}

TEST_F(LogicalTreeTest, KeepsEveryLevelInAscendingOrder)
{
    TyDbViewRepLogical tree;
    // The ids are added out of order. The largest 64-bit value must come last; compared as a
    // signed number it would be -1 and come first.
    for (uint64_t id : {50ull, 3ull, 0xFFFFFFFFFFFFFFFFull, 17ull})
        tree.addBodyInstanceRep(id);
    std::vector<uint64_t> bodyIds;
    for (int32_t n = 0; TyDbBodyInstanceRep* pBody = tree.getBodyInstanceRepByIndex(n); ++n)
        bodyIds.push_back(pBody->id());
    EXPECT_EQ(bodyIds, (std::vector<uint64_t>{3, 17, 50, 0xFFFFFFFFFFFFFFFFull}));

    TyDbBodyInstanceRep* pBody = tree.getBodyInstanceRep(17);
    // Feature ids are unsigned as well, so 0xFFFFFFFF belongs at the end, at position 2.
    for (uint32_t id : {8u, 0xFFFFFFFFu, 1u})
        pBody->addFeatureRep(id);
    ASSERT_EQ(pBody->featureRepLength(), 3);
    EXPECT_EQ(pBody->getFeatureRepByIndex(0)->id(), 1u);
    EXPECT_EQ(pBody->getFeatureRepByIndex(2)->id(), 0xFFFFFFFFu);

    TyDbFeatureRep* pFeature = pBody->getFeatureRep(8);
    // Edge indices, unlike the ids above them, sort as signed numbers: -6150 and -1 come before 0
    // and 4.
    for (int32_t index : {4, -1, 0, -6150})
        pFeature->addEdgeRep(index);
    std::vector<TyDbEdgeRep*> edges;
    EXPECT_TRUE(pFeature->viewEdges(edges));
    EXPECT_EQ(indicesOf(edges), (std::vector<int32_t>{-6150, -1, 0, 4}));
    EXPECT_EQ(pFeature->edgeRepLength(), 4);
    EXPECT_EQ(pFeature->getEdgeRepByIndex(1)->id(), -1);
}

TEST_F(LogicalTreeTest, PositionsOutsideTheRangeAnswerNull)
{
    TyDbViewRepLogical tree;
    TyDbFeatureRep* pFeature = tree.addBodyInstanceRep(1)->addFeatureRep(1);
    pFeature->addEdgeRep(1);
    TyDbBodyInstanceRep* pBody = tree.getBodyInstanceRep(1);
    // Each level holds one rep, so 0 is the sole valid position: -1 lies below the range, 1 is
    // just past its end and 1000 far beyond. Loops over the tree depend on the null to stop.
    for (int32_t n : {-1, 1, 1000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(tree.getBodyInstanceRepByIndex(n), nullptr);
        EXPECT_EQ(pBody->getFeatureRepByIndex(n), nullptr);
        EXPECT_EQ(pFeature->getEdgeRepByIndex(n), nullptr);
    }
    // The get lookups do not create what they fail to find, in contrast to the add calls.
    EXPECT_EQ(tree.getBodyInstanceRep(2), nullptr);
    EXPECT_EQ(pBody->getFeatureRep(2), nullptr);
    EXPECT_EQ(pFeature->getEdgeRep(2), nullptr);
}

TEST_F(LogicalTreeTest, FindsAnEdgeByItsPathOnlyWhenEveryLevelExists)
{
    TyDbViewRepLogical tree;
    // The body id has 1 in its high half and 2 in its low half. Cut to 32 bits it would be 2,
    // which the second case uses to show that the whole id is compared. The last case differs from
    // the real edge in the sign of its index alone.
    TyDbEdgeRep* pEdge = tree.addBodyInstanceRep(0x100000002ull)->addFeatureRep(3)->addEdgeRep(-2);
    struct Case { const char* what; TyDbViewEdgePath path; TyDbEdgeRep* pExpected; };
    const Case cases[] = {
        {"whole path", {0x100000002ull, 3, -2}, pEdge},
        {"body id cut to its low half", {2, 3, -2}, nullptr},
        {"other feature", {0x100000002ull, 4, -2}, nullptr},
        {"other edge", {0x100000002ull, 3, 2}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tree.getEdgeRep(c.path), c.pExpected);
    }
}

TEST_F(LogicalTreeTest, GsMarkerFindsTheSmallestBodyOfItsHighHalf)
{
    TyDbViewRepLogical tree;
    // A body's marker is the high 32 bits of its id, so ids (3 << 32) | 9 and (3 << 32) | 1 share
    // marker 3. The larger is added first, so that finding the smaller cannot be the result of
    // insertion order.
    TyDbBodyInstanceRep* pLarger = tree.addBodyInstanceRep((uint64_t(3) << 32) | 9);
    TyDbBodyInstanceRep* pSmaller = tree.addBodyInstanceRep((uint64_t(3) << 32) | 1);
    tree.addBodyInstanceRep(5);
    EXPECT_EQ(pLarger->getGsMarker(), 3);
    EXPECT_EQ(tree.getBodyInstanceRepFromGsMarker(3), pSmaller);
    // Body 5 has nothing in its high half, which makes 0 a marker that finds a body and not a sign
    // of failure.
    EXPECT_EQ(tree.getBodyInstanceRepFromGsMarker(0)->id(), 5u);
    EXPECT_EQ(tree.getBodyInstanceRepFromGsMarker(4), nullptr);
}

TEST_F(LogicalTreeTest, FindsTheEntitiesOfEdgesAndTheRepsOfEntities)
{
    TyDbViewRepLogical tree;
    fillSampleTree(tree);
    TyDbBodyInstanceRep* pBody = tree.getBodyInstanceRep((uint64_t(1) << 32) + 5);
    TyDbEdgeRep* pSilhouette = pBody->getFeatureRep(4)->getEdgeRep(-2049);
    TyDbEdgeSegmentArray segments;
    pSilhouette->edgeSegments(segments);
    ASSERT_EQ(segments.length(), 2);
    // The second segment is used so that a search looking just at an edge's first entity would
    // fail the checks below.
    const TyDbObjectId hiddenId = segments[1].first;

    EXPECT_TRUE(pSilhouette->hasViewEntity(hiddenId));
    EXPECT_TRUE(pBody->getFeatureRep(4)->hasViewEntity(hiddenId));
    EXPECT_TRUE(pBody->hasViewEntity(hiddenId));
    // The search covers the rep asked and what lies below it: another body, or another feature of
    // the same body, does not know the entity.
    EXPECT_FALSE(tree.getBodyInstanceRep(7)->hasViewEntity(hiddenId));
    EXPECT_FALSE(pBody->getFeatureRep(0xFFFFFFFFu)->hasViewEntity(hiddenId));
    // An edge takes its marker from the entity of its first segment, whereas a body takes it from
    // its own id.
    EXPECT_EQ(pSilhouette->getGsMarker(), segments[0].first.asOldId());

    // The array starts with one null id to show that getSegments appends: that id keeps position 0
    // and the body's four entities follow it. They come in ascending order of feature id, so those
    // of feature 4 precede the one at position 4, which belongs to feature 0xFFFFFFFF.
    TyDbObjectIdArray ids{TyDbObjectId()};
    pBody->getSegments(ids, true);
    ASSERT_EQ(ids.length(), 5);
    EXPECT_TRUE(ids[0].isNull());
    EXPECT_EQ(ids[1], segments[0].first);
    EXPECT_EQ(ids[2], hiddenId);
    EXPECT_TRUE(pBody->getFeatureRep(0xFFFFFFFFu)->hasViewEntity(ids[4]));
}

TEST_F(LogicalTreeTest, SegmentsOfAnEdgeIndexComeFromTheFeatureWithTheSmallestId)
{
    TyDbViewRepLogical tree;
    TyDbBodyInstanceRep* pBody = tree.addBodyInstanceRep(1);
    const TyDbObjectId inHigh = addEntity();
    const TyDbObjectId inLow = addEntity();
    // Edge index 2 exists under both features. Feature 9 is added first, yet feature 4 must
    // answer, because features are searched by ascending id.
    pBody->addFeatureRep(9)->addEdgeRep(2)->addEdgeSegment({inHigh, true});
    pBody->addFeatureRep(4)->addEdgeRep(2)->addEdgeSegment({inLow, false});

    TyDbObjectIdArray ids;
    pBody->getSegments(2, ids, false);
    EXPECT_EQ(ids, TyDbObjectIdArray{inLow});
    // No feature has edge 3, so nothing is added, and the array keeps the one id from the call
    // before.
    pBody->getSegments(3, ids, false);
    EXPECT_EQ(ids.length(), 1);
}

TEST_F(LogicalTreeTest, ViewEdgesByTypeAppendWhileAllEdgesReplace)
{
    TyDbFeatureRep feature(1);
    feature.addEdgeRep(1)->setEdgeType(64);
    feature.addEdgeRep(2)->setEdgeType(32);
    feature.addEdgeRep(3)->setEdgeType(64);
    // This edge does not belong to the feature. It stands in the vector beforehand to show whether
    // a call keeps or discards earlier contents.
    TyDbEdgeRep earlier(99);

    std::vector<TyDbEdgeRep*> edges{&earlier};
    // The overload with a type answers false here although it appended edges 1 and 3, so a caller
    // has to look at the vector to learn what was found.
    EXPECT_FALSE(feature.viewEdges(64, edges));
    EXPECT_EQ(indicesOf(edges), (std::vector<int32_t>{99, 1, 3}));
    // The overload without a type clears the vector first, so 99 is gone and calling it again
    // would not produce duplicates.
    EXPECT_TRUE(feature.viewEdges(edges));
    EXPECT_EQ(indicesOf(edges), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(LogicalTreeTest, ViewEdgeOfATypeNeedsASegmentWithAnEntityThatPassesTheFilter)
{
    TyDbFeatureRep feature(1);
    TyDbEdgeRep* pTrail = feature.addEdgeRep(1);
    pTrail->setEdgeType(32);
    // A segment whose entity id is null does not count, so the edge is not found even without a
    // filter.
    pTrail->addEdgeSegment({TyDbObjectId(), true});
    const bool kTrue = true;
    const bool kFalse = false;
    EXPECT_FALSE(feature.hasViewEdge(32, nullptr));
    // This segment has an entity and carries false. A null filter accepts it, as does a pointer to
    // false; a pointer to true rejects it. The null segment added earlier carries true but still
    // cannot satisfy that filter.
    pTrail->addEdgeSegment({addEntity(), false});
    EXPECT_TRUE(feature.hasViewEdge(32, nullptr));
    EXPECT_TRUE(feature.hasViewEdge(32, &kFalse));
    EXPECT_FALSE(feature.hasViewEdge(32, &kTrue));
    // Edge types are compared whole, not bit by bit: 32 | 64 is 96, which does not match an edge
    // of type 32.
    EXPECT_FALSE(feature.hasViewEdge(32 | 64, nullptr));
    EXPECT_TRUE(pTrail->hasEdgeSegment(nullptr));
    EXPECT_FALSE(pTrail->hasEdgeSegment(&kTrue));
}

TEST_F(LogicalTreeTest, AddViewEdgeTakesAnEdgeOnlyUnderAFreeIndex)
{
    TyDbFeatureRep feature(1);
    feature.addEdgeRep(4)->addEdgeSegment({addEntity(), true});
    TyDbEdgeRep sameIndex(4, 32);
    const TyDbObjectId keptId = addEntity();
    sameIndex.addEdgeSegment({keptId, false});
    // Index 4 is taken, so the call is refused. Despite std::move the argument is left as it was,
    // with its entity and no parent, and the edge already held keeps its default type 1.
    EXPECT_EQ(feature.addViewEdge(std::move(sameIndex)), nullptr);
    EXPECT_EQ(feature.getEdgeRep(4)->edgeType(), 1u);
    EXPECT_EQ(sameIndex.parent(), nullptr);
    EXPECT_TRUE(sameIndex.hasViewEntity(keptId));

    TyDbEdgeRep freeIndex(-5, 32);
    const TyDbObjectId movedId = addEntity();
    freeIndex.addEdgeSegment({movedId, true});
    freeIndex.setFullEdgeCurve(new TyGeLineSeg3d(TyGePoint3d(0.0, 0.0, 0.0), TyGePoint3d(1.0, 0.0, 0.0)));
    // Index -5 is free, so the contents move into an edge held by the feature. The caller must go
    // on with the returned pointer, because the object passed in is left empty.
    TyDbEdgeRep* pHeld = feature.addViewEdge(std::move(freeIndex));
    ASSERT_NE(pHeld, nullptr);
    EXPECT_EQ(feature.getEdgeRep(-5), pHeld);
    // -5 sorts before the existing 4, so the new edge takes position 0.
    EXPECT_EQ(feature.getEdgeRepByIndex(0), pHeld);
    EXPECT_EQ(pHeld->parent(), &feature);
    EXPECT_EQ(pHeld->edgeType(), 32u);
    EXPECT_TRUE(pHeld->hasViewEntity(movedId));
    // fullEdgeCurve hands out a curve the caller must delete, hence the unique_ptr even for a mere
    // null check.
    EXPECT_NE(std::unique_ptr<TyGeCurve3d>(pHeld->fullEdgeCurve()), nullptr);
    EXPECT_TRUE(freeIndex.empty());
    EXPECT_EQ(feature.edgeRepLength(), 2);
}

// The feature holds its edges itself: clearing, whatever it is asked, deletes them.
TEST_F(LogicalTreeTest, ClearingEdgesDeletesThemEitherWay)
{
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        TyDbFeatureRep feature(1);
        feature.addEdgeRep(1);
        feature.addEdgeRep(2);
        feature.clearEdgeReps(destroy);
        EXPECT_EQ(feature.edgeRepLength(), 0);
        EXPECT_EQ(feature.getEdgeRep(2), nullptr);
    }
}

TEST_F(LogicalTreeTest, ClearingDeletesEveryLevelBelow)
{
    TyDbViewRepLogical tree;
    fillSampleTree(tree);
    TyDbBodyInstanceRep* pBody = tree.getBodyInstanceRep(7);
    // Clearing a body's features leaves the body itself in the tree, at the same address. The
    // pointer ends its life with the clear of the whole tree that follows.
    pBody->clearFeatureReps();
    EXPECT_EQ(pBody->featureRepLength(), 0);
    EXPECT_EQ(tree.getBodyInstanceRep(7), pBody);
    tree.clearBodyInstanceReps();
    EXPECT_EQ(tree.getBodyInstanceRepByIndex(0), nullptr);
}

TEST_F(LogicalTreeTest, FlagSettersChangeTheirOwnBitOnly)
{
    TyDbBodyInstanceRep body;
    // Starting from all eight low bits makes a setter that disturbs a neighbour visible. Hidden
    // line and cut off turns 0xFF into 0x9F, a loss of 0x20 and 0x40.
    body.setFlags(0xFF);
    body.setShowHiddenLine(false);
    body.setAllowCut(false);
    EXPECT_EQ(body.flags(), 0x9F);
    // Slice off removes 0x80 and hidden line on restores 0x20, giving 0x3F. Cut, 0x40, stays off
    // from before.
    body.setAllowSlice(false);
    body.setShowHiddenLine(true);
    EXPECT_EQ(body.flags(), 0x3F);
    EXPECT_TRUE(body.isReference() && body.isTrail() && body.isThread() && body.isStandard());
    // Bit 0x08 answers to none of the queries below, so of all of them just the one for cut is
    // true.
    body.setFlags(TyDbBodyInstanceRep::kAllowCut | 0x08);
    EXPECT_FALSE(body.isReference() || body.isTrail() || body.isThread() || body.isStandard());
    EXPECT_TRUE(body.isAllowCut());
    EXPECT_FALSE(body.isAllowSlice() || body.showHiddenLine());
}

TEST_F(LogicalTreeTest, EdgeFeatureTypesAreReplacedAndTestedByAnySharedBit)
{
    TyDbEdgeRep edge(1);
    edge.setEdgeFeatureType(0x6);
    // One shared bit is enough. 0x6 is 0x4 | 0x2, so 0x5 matches through 0x4, while 0x9, being 0x8
    // | 0x1, has nothing in common with it.
    EXPECT_TRUE(edge.isEdgeFeatureType(0x2));
    EXPECT_TRUE(edge.isEdgeFeatureType(0x5));
    EXPECT_FALSE(edge.isEdgeFeatureType(0x9));
    // Setting replaces the old bits. Had they been combined, the value would be 0xE and the test
    // for 0x2 would still succeed.
    edge.setEdgeFeatureType(0x8);
    EXPECT_FALSE(edge.isEdgeFeatureType(0x2));
    // Whether an edge is an interference edge depends on its edge type, here 2048, and not on the
    // feature type bits.
    EXPECT_FALSE(edge.isInterferenceEdge());
    edge.setEdgeType(2048);
    EXPECT_TRUE(edge.isInterferenceEdge());
}

TEST_F(LogicalTreeTest, FullEdgeCurveIsACopyForTheCaller)
{
    TyDbEdgeRep edge(1);
    // The edge takes over the curve passed in, so the test does not delete it.
    edge.setFullEdgeCurve(new TyGeLineSeg3d(TyGePoint3d(1.0, 2.0, 3.0), TyGePoint3d(4.0, 5.0, 6.0)));
    std::unique_ptr<TyGeCurve3d> pFirst(edge.fullEdgeCurve());
    std::unique_ptr<TyGeCurve3d> pSecond(edge.fullEdgeCurve());
    ASSERT_NE(pFirst, nullptr);
    // Two calls give two separate objects, each owned by its caller. Handing out the held curve
    // itself would make these two unique_ptrs delete the same object twice.
    EXPECT_NE(pFirst.get(), pSecond.get());
    ASSERT_EQ(pFirst->type(), TyGe::kLineSeg3d);
    EXPECT_EQ(static_cast<TyGeLineSeg3d&>(*pFirst).endPoint(), TyGePoint3d(4.0, 5.0, 6.0));

    edge.setFullEdgeCurve(new TyGeLineSeg3d(TyGePoint3d(0.0, 0.0, 0.0), TyGePoint3d(0.0, 0.0, 1.0)));
    std::unique_ptr<TyGeCurve3d> pReplaced(edge.fullEdgeCurve());
    EXPECT_EQ(static_cast<TyGeLineSeg3d&>(*pReplaced).endPoint(), TyGePoint3d(0.0, 0.0, 1.0));
}

// A regeneration makes an edge's full curve anew as a copy of a segment's curve; over an edge
// made obsolete it is made in the storage of the curve the edge held, when that is of the same
// kind. Either way the edge holds a curve of the source's kind and points, its own, and while
// obsolete it holds none.
TEST_F(LogicalTreeTest, AFullCurveCopiedOverAnObsoleteEdgeIsTheSourcesWhateverItHeldBefore)
{
    const TyGeLineSeg3d line(TyGePoint3d(1.0, 2.0, 3.0), TyGePoint3d(4.0, 5.0, 6.0));
    const TyGeCircArc3d arc(TyGePoint3d(1.0, 1.0, 0.0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, 0.5, 2.0);
    const TyGeEllipArc3d ellipse(TyGePoint3d(0.0, 0.0, 1.0), TyGeVector3d::kXAxis, TyGeVector3d::kYAxis, 3.0, 1.0,
                                 0.0, 1.0);
    struct Case {
        const char* what;
        const TyGeCurve3d* pBefore;   // null: an edge never given a full curve
        bool obsolete;
        // A reference to one of the local curves above, which stay unchanged and serve as the
        // expected result.
        const TyGeCurve3d& source;
    };
    // The first four cases copy over an obsolete edge, with the old curve of the same kind or of
    // another; the last two copy over an edge with no curve and over one still in use.
    const Case cases[] = {
        {"a line over a line", &line, true, line},
        {"an arc over a line", &line, true, arc},
        {"an ellipse over an arc", &arc, true, ellipse},
        {"an arc over an arc", &arc, true, arc},
        {"a line on a new edge", nullptr, false, line},
        {"a line over the full curve of an edge in use", &arc, false, line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbEdgeRep edge(1);
        // The edge takes ownership of what it is given, so it gets a heap copy and never the
        // address of a local curve.
        if (c.pBefore)
            edge.setFullEdgeCurve(static_cast<TyGeCurve3d*>(c.pBefore->copy()));
        if (c.obsolete) {
            edge.setObsolete();
            // Storage kept for later reuse must not show: until a new curve is set, the edge
            // answers as if it had none.
            EXPECT_EQ(std::unique_ptr<TyGeCurve3d>(edge.fullEdgeCurve()), nullptr);
        }
        std::unique_ptr<TyGeCurve3d> pSource(static_cast<TyGeCurve3d*>(c.source.copy()));
        edge.setFullEdgeCurveCopy(*pSource);
        // Moving the source after the copy shows that the edge shares nothing with it. A shared
        // curve would have its points shifted by 10 along x and fail the comparison with the
        // unmoved original.
        pSource->transformBy(TyGeMatrix3d::translation(TyGeVector3d(10.0, 0.0, 0.0)));
        const std::unique_ptr<TyGeCurve3d> pHeld(edge.fullEdgeCurve());
        ASSERT_NE(pHeld, nullptr);
        ASSERT_EQ(pHeld->type(), c.source.type());
        TyGeInterval held;
        TyGeInterval source;
        pHeld->getInterval(held);
        c.source.getInterval(source);
        EXPECT_EQ(held.lowerBound(), source.lowerBound());
        EXPECT_EQ(held.upperBound(), source.upperBound());
        // Kind and interval alone do not fix a curve, as two arcs may differ in centre or radius,
        // so points at both ends and in the middle are compared too.
        for (double t : {source.lowerBound(), 0.5 * (source.lowerBound() + source.upperBound()), source.upperBound()})
            EXPECT_EQ(pHeld->evalPoint(t), c.source.evalPoint(t)) << t;
    }
}

TEST_F(LogicalTreeTest, FullEdgeCurveOfAnEdgeWithoutOneNeedsACurveEntity)
{
    TyDbEdgeRep edge(1);
    // There is no held curve and no segment to fall back on. The segment added next has an entity,
    // but not one that is a curve, so the answer stays null.
    EXPECT_EQ(edge.fullEdgeCurve(), nullptr);
    edge.addEdgeSegment({addEntity(), true});
    EXPECT_EQ(edge.fullEdgeCurve(), nullptr);
}

namespace {

// Adds a new entity to model space and returns its id. The database owns the entity afterwards, so
// callers pass a fresh object and keep just the id.
TyDbObjectId appendToModelSpace(TyDbDatabase* pDatabase, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pSpace(pDatabase->modelSpaceId(), TyDb::kForWrite);
    TyDbObjectId id;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_EQ(pSpace->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    // The entity is still open from being appended. It has to be closed before fullEdgeCurve can
    // open it through its id.
    pEntity->close();
    return id;
}

}

TEST_F(LogicalTreeTest, FullEdgeCurveWithoutOneIsTheGeometryOfTheFirstSegmentsCurve)
{
    TyDbEdgeRep lineEdge(1);
    lineEdge.addEdgeSegment({appendToModelSpace(db(), new TyDbLine({1.0, 2.0, 3.0}, {4.0, 5.0, 6.0})), true});
    // The second line has other end points, so the checks below would notice if the curve came
    // from it or were joined from both segments.
    lineEdge.addEdgeSegment({appendToModelSpace(db(), new TyDbLine({9.0, 9.0, 9.0}, {8.0, 8.0, 8.0})), false});
    std::unique_ptr<TyGeCurve3d> pLine(lineEdge.fullEdgeCurve());
    ASSERT_NE(pLine, nullptr);
    ASSERT_EQ(pLine->type(), TyGe::kLineSeg3d);
    EXPECT_EQ(static_cast<TyGeLineSeg3d&>(*pLine).startPoint(), TyGePoint3d(1.0, 2.0, 3.0));
    EXPECT_EQ(static_cast<TyGeLineSeg3d&>(*pLine).endPoint(), TyGePoint3d(4.0, 5.0, 6.0));

    TyDbEdgeRep circleEdge(2);
    const TyDbObjectId circleId = appendToModelSpace(db(), new TyDbCircle({1.0, 1.0, 0.0}, TyGeVector3d::kZAxis, 2.5));
    circleEdge.addEdgeSegment({circleId, true});
    std::unique_ptr<TyGeCurve3d> pCircle(circleEdge.fullEdgeCurve());
    ASSERT_NE(pCircle, nullptr);
    // A full circle has no separate geometry kind: it comes back as a circular arc that is closed.
    ASSERT_EQ(pCircle->type(), TyGe::kCircArc3d);
    EXPECT_DOUBLE_EQ(static_cast<TyGeCircArc3d&>(*pCircle).radius(), 2.5);
    EXPECT_TRUE(pCircle->isClosed());
}

TEST_F(LogicalTreeTest, FullEdgeCurveIsNullWhenTheFirstSegmentIsNoReadableCurve)
{
    const TyDbObjectId lineId = appendToModelSpace(db(), new TyDbLine({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}));
    {
        // The inner block closes the line again before the edge tries to read it. The id stays
        // non-null after the erase, so the failure comes from opening the entity and must end in a
        // null curve.
        TyDbObjectPointer<TyDbEntity> pLine(lineId, TyDb::kForWrite);
        ASSERT_EQ(pLine->erase(), Tyrn::eOk);
    }
    TyDbEdgeRep erasedFirst(1);
    erasedFirst.addEdgeSegment({lineId, true});
    EXPECT_EQ(erasedFirst.fullEdgeCurve(), nullptr);

    // Only the first segment is asked, even when a later one is a curve.
    TyDbEdgeRep plainFirst(2);
    plainFirst.addEdgeSegment({addEntity(), true});
    plainFirst.addEdgeSegment({appendToModelSpace(db(), new TyDbLine({0.0, 0.0, 0.0}, {0.0, 1.0, 0.0})), true});
    EXPECT_EQ(plainFirst.fullEdgeCurve(), nullptr);

    TyDbEdgeRep nullFirst(3);
    // A null id in the first segment gives a null curve as well, the same answer as for an entity
    // that is erased or not a curve.
    nullFirst.addEdgeSegment({TyDbObjectId(), true});
    EXPECT_EQ(nullFirst.fullEdgeCurve(), nullptr);
}

TEST_F(LogicalTreeTest, ThreadInfoIsTakenOverAndReplaced)
{
    TyDbEdgeRep edge(1);
    auto* pFirst = new tybr::DVO::ThreadInfo;
    pFirst->mFaceId = 1;
    // The edge stores this very pointer and owns it from here on, so the test does not delete it.
    edge.setThreadInfo(pFirst);
    EXPECT_EQ(edge.getThreadInfo(), pFirst);
    auto* pSecond = new tybr::DVO::ThreadInfo;
    pSecond->mFaceId = 2;
    // Setting another one replaces the first, after which pFirst must no longer be used. Passing
    // null, as below, leaves the edge without thread info.
    edge.setThreadInfo(pSecond);
    EXPECT_EQ(edge.getThreadInfo()->mFaceId, 2u);
    edge.setThreadInfo(nullptr);
    EXPECT_EQ(edge.getThreadInfo(), nullptr);
}

TEST_F(LogicalTreeTest, BodyObjectOfAnEmptyPathIsRefused)
{
    TyDbBodyInstanceRep body(1);
    TyDbObjectId bodyId = addEntity();
    const TyDbObjectId before = bodyId;
    // A body made this way has an empty path and so no object to name. The call fails and leaves
    // the caller's id as it was.
    EXPECT_EQ(body.bodyObjId(db(), bodyId), Tyrn::eInvalidInput);
    EXPECT_EQ(bodyId, before);
    // The full path, unlike the single object, is valid when empty: the call succeeds and the id
    // put in beforehand is cleared out instead of being kept in front.
    TyDbObjectIdArray path{before};
    EXPECT_EQ(body.fullBodyObjPath(db(), path), Tyrn::eOk);
    EXPECT_TRUE(path.isEmpty());
    // A null database is refused even though an empty path has nothing to look up in it.
    EXPECT_EQ(body.fullBodyObjPath(nullptr, path), Tyrn::eInvalidInput);
}
