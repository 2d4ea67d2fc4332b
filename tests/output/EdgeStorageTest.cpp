// A feature holds its edges by value in one block in ascending index order, and each edge holds
// its first segments and a line full curve itself: edges the feature moves, when it puts them in
// order or prunes them, keep everything they hold, and memory running out while an edge, the
// block or a record read grows leaves the tree as it was.
#include "LogicalTreeTestSupport.h"
#include "TyHvAllocationSweep.h"

#include "db/TyDbMemoryDwgFiler.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "output/TyHvDrawingViewOutput.h"

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Sweep = TyHvAllocationSweep;

namespace {

constexpr int32_t kCurrentVersion = 1;

}

class EdgeStorageTest : public LogicalTreeTest {
protected:
    void SetUp() override
    {
        LogicalTreeTest::SetUp();
        for (int i = 0; i < 3; ++i)
            mEntities.push_back(addEntity());
    }

    // Edge `index` as its index makes it: three segments (more than the edge holds itself), a
    // line full curve for odd indices and an arc for even ones, thread data on multiples of 5.
    void addEdge(TyDbFeatureRep& feature, int32_t index)
    {
        TyDbEdgeRep* pEdge = feature.addEdgeRep(index);
        ASSERT_NE(pEdge, nullptr);
        pEdge->setEdgeType(uint32_t(1) << (index & 7));
        pEdge->setEdgeFeatureType(uint32_t(index) * 3);
        for (size_t i = 0; i < mEntities.size(); ++i)
            pEdge->addEdgeSegment({mEntities[(size_t(index) + i) % mEntities.size()], (index + int32_t(i)) % 2 == 0});
        const double at = double(index);
        if (index % 2 != 0)
            pEdge->setFullEdgeCurve(new TyGeLineSeg3d(TyGePoint3d(at, 0.0, 0.0), TyGePoint3d(at, 1.0, 0.5)));
        else
            pEdge->setFullEdgeCurve(new TyGeCircArc3d(TyGePoint3d(at, 2.0, 0.0), TyGeVector3d::kZAxis, 1.5));
        if (index % 5 != 0)
            return;
        auto* pInfo = new tybr::DVO::ThreadInfo;
        pInfo->mFaceId = uint32_t(index) + 100;
        pInfo->mPairs.append(std::pair<uint32_t, uint32_t>(uint32_t(index), 9u));
        pEdge->setThreadInfo(pInfo);
    }

    // A tree of one body and feature whose edges are added in the order given.
    TyDbFeatureRep* fill(TyDbViewRepLogical& tree, std::initializer_list<int32_t> indices)
    {
        TyDbFeatureRep* pFeature = tree.addBodyInstanceRep(1)->addFeatureRep(1);
        for (int32_t index : indices)
            addEdge(*pFeature, index);
        return pFeature;
    }

    std::vector<TyDbObjectId> mEntities;
};

TEST_F(EdgeStorageTest, EdgesTheFeatureMovesKeepEverythingTheyHold)
{
    TyDbViewRepLogical ascending;
    fill(ascending, {-3, -1, 1, 2, 4, 5, 7, 8, 10, 11, 13});
    TyDbViewRepLogical shuffled;
    TyDbFeatureRep* pShuffled = fill(shuffled, {10, 11, 13, 1, 4, 2, -1, 8, 5, 7, -3});
    EXPECT_EQ(describe(shuffled), describe(ascending));

    pShuffled->getEdgeRep(-1)->setObsolete();
    pShuffled->getEdgeRep(5)->setObsolete();
    pShuffled->getEdgeRep(8)->setObsolete();
    pShuffled->removeObsoleteChildren();
    TyDbViewRepLogical pruned;
    fill(pruned, {-3, 1, 2, 4, 7, 10, 11, 13});
    EXPECT_EQ(describe(shuffled), describe(pruned));
}

// An edge added above those held goes at the end of the block, one added below them is given
// its place in the order of positions: memory running out for either leaves the feature as it
// was, and answers the failure.
TEST_F(EdgeStorageTest, AnEdgeThatCannotBeAddedLeavesTheFeatureAsItWas)
{
    struct Case {
        const char* what;
        std::initializer_list<int32_t> held;
        int32_t added;
    };
    const Case cases[] = {
        {"below the edges of an ascending block", {1, 2, 3, 4}, 0},
        {"below the edges of a block already out of order", {1, 2, 3, 4, -1}, 0},
        {"above the edges of a block out of order", {1, 2, 3, 4, -1}, 9},
        {"above the edges of an ascending block that is full", {1, 2, 3, 4}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbViewRepLogical tree;
        TyDbFeatureRep* pFeature = nullptr;
        std::string before;
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = Sweep::sweep(
            Sweep::Source::OperatorNew,
            [&] {
                tree.clearBodyInstanceReps();
                pFeature = fill(tree, c.held);
                before = describe(tree);
            },
            [&] { return pFeature->addEdgeRep(c.added) ? Tyrn::eOk : Tyrn::eOutOfMemory; },
            [&](uint64_t, const Sweep::Outcome& outcome) {
                ASSERT_TRUE(outcome.failed());
                EXPECT_FALSE(outcome.threw) << "the failure is answered, not thrown";
                EXPECT_EQ(describe(tree), before);
            });
        Sweep::report(c.what, Sweep::Source::OperatorNew, runs, started);
    }
}

// A feature whose edges came out of order answers and files them in ascending order, before it
// is pruned and after.
TEST_F(EdgeStorageTest, EdgesAddedOutOfOrderAreFiledAscending)
{
    const auto filed = [&](const TyDbViewRepLogical& tree) {
        TyDbMemoryDwgFiler filer(db());
        tree.dwgOutFields(&filer);
        return std::vector<uint8_t>(filer.data(), filer.data() + filer.size());
    };
    TyDbViewRepLogical ascending;
    fill(ascending, {-7, -2, 0, 3, 6, 12});
    TyDbViewRepLogical shuffled;
    TyDbFeatureRep* pShuffled = fill(shuffled, {3, 12, -2, 6, -7, 0});
    EXPECT_EQ(filed(shuffled), filed(ascending));
    std::vector<TyDbEdgeRep*> edges;
    pShuffled->viewEdges(edges);
    std::vector<int32_t> indices;
    for (const TyDbEdgeRep* pEdge : edges)
        indices.push_back(pEdge->id());
    EXPECT_EQ(indices, (std::vector<int32_t>{-7, -2, 0, 3, 6, 12}));
    pShuffled->removeObsoleteChildren();
    EXPECT_EQ(filed(shuffled), filed(ascending));
    EXPECT_EQ(pShuffled->getEdgeRepByIndex(2), pShuffled->getEdgeRep(0));
}

// An edge holds a few segments in the room an inline line would take, and the inline line only
// beside a single segment and nothing held apart; its kind and feature-type bits are held apart
// when the header cannot hold them. What goes beyond needs memory.
TEST_F(EdgeStorageTest, WhatCannotBeAddedToAnEdgeLeavesItAsItWas)
{
    using Change = void (*)(TyDbEdgeRep&, const std::vector<TyDbObjectId>&);
    const Change addSegment = [](TyDbEdgeRep& edge, const std::vector<TyDbObjectId>& entities) {
        edge.addEdgeSegment({entities.back(), false});
    };
    const Change addThreadInfo = [](TyDbEdgeRep& edge, const std::vector<TyDbObjectId>&) {
        auto pInfo = std::make_unique<tybr::DVO::ThreadInfo>();
        pInfo->mFaceId = 7;
        edge.setThreadInfo(pInfo.get());
        pInfo.release();
    };
    const Change setTwoBitType = [](TyDbEdgeRep& edge, const std::vector<TyDbObjectId>&) { edge.setEdgeType(6); };
    const Change setHighFeatureBits = [](TyDbEdgeRep& edge, const std::vector<TyDbObjectId>&) {
        edge.setEdgeFeatureType(0x80000002u);
    };
    struct Case {
        const char* what;
        Sweep::Source source;
        int32_t segmentsBefore;
        bool lineBefore;
        Change change;
    };
    const Case cases[] = {
        {"a segment beyond those held", Sweep::Source::Heap, 5, false, addSegment},
        {"a segment beyond those held, with the handler", Sweep::Source::HeapWithHandler, 5, false, addSegment},
        {"a segment beside an inline line", Sweep::Source::OperatorNew, 1, true, addSegment},
        {"thread data beside an inline line", Sweep::Source::OperatorNew, 1, true, addThreadInfo},
        {"thread data on an edge without a full curve", Sweep::Source::OperatorNew, 2, false, addThreadInfo},
        {"a kind of two bits beside an inline line", Sweep::Source::OperatorNew, 1, true, setTwoBitType},
        {"high feature-type bits beside an inline line", Sweep::Source::OperatorNew, 1, true, setHighFeatureBits},
    };
    while (mEntities.size() < 6)
        mEntities.push_back(addEntity());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbViewRepLogical tree;
        TyDbEdgeRep* pEdge = nullptr;
        std::string before;
        const std::vector<TyDbObjectId> next(mEntities.begin(), mEntities.begin() + c.segmentsBefore + 1);
        Sweep::sweep(
            c.source,
            [&] {
                tree.clearBodyInstanceReps();
                pEdge = tree.addBodyInstanceRep(1)->addFeatureRep(1)->addEdgeRep(1);
                for (int32_t i = 0; i < c.segmentsBefore; ++i)
                    pEdge->addEdgeSegment({mEntities[size_t(i)], i % 2 == 0});
                if (c.lineBefore)
                    pEdge->setFullEdgeCurve(new TyGeLineSeg3d(TyGePoint3d(1.0, 2.0, 3.0), TyGePoint3d(4.0, 5.0, 6.0)));
                before = describe(tree);
            },
            [&] {
                c.change(*pEdge, next);
                return Tyrn::eOk;
            },
            [&](uint64_t, const Sweep::Outcome& outcome) {
                ASSERT_TRUE(outcome.threw);
                EXPECT_EQ(describe(tree), before);
            });
    }
}

// The header holds a kind of one bit and the lowest feature-type bits; others are held apart,
// and every value is answered and filed as it was given, beside a line full curve.
TEST_F(EdgeStorageTest, KindsAndFeatureBitsHeldApartAreAnsweredAndFiledAsGiven)
{
    struct Case {
        uint32_t edgeType;
        uint32_t featureTypeBits;
    };
    const Case cases[] = {
        {0, 0},
        {1u << 31, 0x3FFF},
        {6, 0x4000},
        {0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edgeType);
        TyDbViewRepLogical tree;
        TyDbEdgeRep* pEdge = tree.addBodyInstanceRep(1)->addFeatureRep(1)->addEdgeRep(3);
        pEdge->addEdgeSegment({mEntities[0], true});
        pEdge->setFullEdgeCurve(new TyGeLineSeg3d(TyGePoint3d(1.0, 2.0, 3.0), TyGePoint3d(4.0, 5.0, 6.0)));
        pEdge->setEdgeType(c.edgeType);
        pEdge->setEdgeFeatureType(c.featureTypeBits);
        EXPECT_EQ(pEdge->edgeType(), c.edgeType);
        EXPECT_EQ(pEdge->edgeFeatureType(), c.featureTypeBits);
        EXPECT_EQ(TyDbEdgeRep(5, c.edgeType).edgeType(), c.edgeType);

        TyDbMemoryDwgFiler filer(db());
        tree.dwgOutFields(&filer);
        filer.rewind();
        TyDbViewRepLogical read;
        ASSERT_EQ(read.dwgInFields(&filer, kCurrentVersion), Tyrn::eOk);
        EXPECT_EQ(describe(read), describe(tree));
        pEdge->setEdgeType(TyDbEdgeRep::kDefaultEdgeType);
        pEdge->setEdgeFeatureType(0);
        EXPECT_EQ(pEdge->edgeType(), TyDbEdgeRep::kDefaultEdgeType);
        EXPECT_EQ(pEdge->edgeFeatureType(), 0u);
    }
}

TEST_F(EdgeStorageTest, ARecordThatCannotBeReadForLackOfMemoryLeavesTheTreeAsItWas)
{
    TyDbViewRepLogical written;
    fill(written, {-3, 2, 5, 7});
    fillSampleTree(written);
    std::unique_ptr<TyDbMemoryDwgFiler> pFiler;
    TyDbViewRepLogical tree;
    std::string before;
    for (Sweep::Source source : Sweep::kSources) {
        SCOPED_TRACE(Sweep::nameOf(source));
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = Sweep::sweep(
            source,
            [&] {
                tree.clearBodyInstanceReps();
                fill(tree, {4, 6});
                before = describe(tree);
                pFiler = std::make_unique<TyDbMemoryDwgFiler>(db());
                written.dwgOutFields(pFiler.get());
                pFiler->rewind();
            },
            [&] { return tree.dwgInFields(pFiler.get(), kCurrentVersion); },
            [&](uint64_t, const Sweep::Outcome& outcome) {
                if (!outcome.failed()) {
                    EXPECT_EQ(describe(tree), describe(written));
                    return;
                }
                EXPECT_EQ(describe(tree), before);
            });
        Sweep::report("reading a tree's record", source, runs, started);
    }
}

// Records this code writes hold the edges in ascending order; a record in any other order is
// read in ascending order all the same, the first edge read of an index kept.
TEST_F(EdgeStorageTest, EdgesFiledOutOfOrderAreReadAscendingKeepingTheFirstOfAnIndex)
{
    TyDbViewRepLogical source;
    TyDbFeatureRep* pSource = fill(source, {-4, 3, 6, 9});
    TyDbEdgeRep laterSix(6, 64);
    TyDbMemoryDwgFiler filer(db());
    filer.writeUInt32(1);
    filer.writeInt32(5);
    for (int32_t index : {9, 6, -4, 3})
        pSource->getEdgeRep(index)->dwgOutFields(&filer);
    laterSix.dwgOutFields(&filer);
    filer.rewind();

    TyDbViewRepLogical tree;
    TyDbFeatureRep* pRead = tree.addBodyInstanceRep(1)->addFeatureRep(1);
    ASSERT_EQ(pRead->dwgInFields(&filer, kCurrentVersion), Tyrn::eOk);
    EXPECT_EQ(filer.bytesLeft(), 0u);
    EXPECT_EQ(describe(tree), describe(source));
}
