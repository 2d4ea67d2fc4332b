// Regenerating a drawing view's geometry block from a small result (the box fixture) with each
// allocation made to fail in turn, of the platform heap and of operator new: no run crashes or
// leaks, and a run that answers success wrote every curve whole, each carrying its
// "TYRN_VIEW_EDGE_ID" data, as a clean regeneration does.
#include "SinkTestSupport.h"
#include "TyHvAllocationSweep.h"
#include "TyHvHost.h"
#include "TyHvResultFixtures.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbCurve.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbViewRepOutput.h"
#include "output/TyHvResultReader.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <chrono>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace Sweep = TyHvAllocationSweep;

namespace {

class RegenerationFaultSweep : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    }
    void TearDown() override
    {
        closeView();
        mpDatabase.reset();
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        TyHvHost::stop();
    }

    // A new metric drawing with a drawing view, open for write, its logical tree made, and an
    // empty geometry block.
    void freshDrawing()
    {
        closeView();
        mpDatabase = std::make_unique<TyDbDatabase>();
        ASSERT_EQ(mpDatabase->setMeasurement(TyDb::kMetric), Tyrn::eOk);
        auto* pView = new TyDbViewRep;
        TyDbObjectPointer<TyDbDictionary> pDictionary(mpDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectId viewId;
        ASSERT_EQ(pDictionary->setAt(u"SWEEPVIEW", pView, viewId), Tyrn::eOk);
        mpView = pView;
        TyDbImpViewRepTestPeer::logical(*TyDbImpViewRep::of(mpView));
        TyDbObjectPointer<TyDbBlockTable> pBlocks(mpDatabase->blockTableId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock;
        ASSERT_EQ(pBlock.create(), Tyrn::eOk);
        ASSERT_EQ(pBlock->setName(u"SWEEPVIEW_GEOMETRY"), Tyrn::eOk);
        ASSERT_EQ(pBlocks->add(mBlockId, pBlock.object()), Tyrn::eOk);
    }

    void closeView()
    {
        if (mpView)
            mpView->close();
        mpView = nullptr;
    }

    // One regeneration as the view drives it: the first failure the reader or the sink answers.
    Tyrn::ErrorStatus regenerate(const std::vector<uint8_t>& stream)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForWrite);
        if (pBlock.openStatus() != Tyrn::eOk)
            return pBlock.openStatus();
        TyDbViewRepOutput sink(TyDbImpViewRep::of(mpView), nullptr, pBlock.object());
        tybr::DVO::ResultReader reader(stream.data(), stream.size(), &sink);
        reader.readAll();
        sink.applyDrawOrder();
        return reader.status() != Tyrn::eOk ? reader.status() : sink.status();
    }

    // The live entities of the block per class, and how many curves lack their identity.
    struct Block {
        std::map<std::string, int> counts;
        int untaggedCurves = 0;
    };
    Block block() const
    {
        Block block;
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForRead);
        for (const TyDbObjectId& id : pBlock->entityIds()) {
            if (id.isErased())
                continue;
            ++block.counts[classNameOf(id)];
            TyDbObjectPointer<TyDbCurve> pCurve(id, TyDb::kForRead);
            if (pCurve.openStatus() == Tyrn::eOk && !storedEdgeIdOf(id))
                ++block.untaggedCurves;
        }
        return block;
    }

    void sweep(std::initializer_list<Sweep::Source> sources);

    TyHvKindLayerEvents mEvents;
    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbViewRep* mpView = nullptr;
    TyDbObjectId mBlockId;
};

void RegenerationFaultSweep::sweep(std::initializer_list<Sweep::Source> sources)
{
    const std::vector<uint8_t> stream = TyHvResultFixtures::box();
    freshDrawing();
    ASSERT_EQ(regenerate(stream), Tyrn::eOk);
    const Block clean = block();
    ASSERT_EQ(clean.untaggedCurves, 0);
    ASSERT_FALSE(clean.counts.empty());
    for (Sweep::Source source : sources) {
        SCOPED_TRACE(Sweep::nameOf(source));
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = Sweep::sweep(
            source, [&] { freshDrawing(); }, [&] { return regenerate(stream); },
            [&](uint64_t n, const Sweep::Outcome& outcome) {
                SCOPED_TRACE(n);
                if (outcome.failed())
                    return;
                const Block written = block();
                EXPECT_EQ(written.untaggedCurves, 0) << "answered success with curves lacking their identity";
                EXPECT_EQ(written.counts, clean.counts) << "answered success for a partial regeneration";
            });
        Sweep::report("regeneration of the box", source, runs, started);
    }
}

TEST_F(RegenerationFaultSweep, ARegenerationThatAnswersSuccessWroteEveryCurveWithItsIdentity)
{
    sweep({Sweep::Source::Heap, Sweep::Source::OperatorNew});
}

TEST_F(RegenerationFaultSweep, ARegenerationWhoseNewHandlerThrowsLeaksNothing)
{
    sweep({Sweep::Source::HeapWithHandler});
}

}
