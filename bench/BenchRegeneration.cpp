// Speed and memory of a whole regeneration of a drawing view: a result of 1k to 1M edges read
// into the output sink over the view's geometry block, the first time into an empty block and
// again over the entities of the previous regeneration, beside the plain baselines over the
// same bytes: plain decoding with one new host entity per segment, and plain decoding with
// each previous entity opened for write and given its geometry. Each regeneration reports its
// ratio to its baseline, timed round by round in turn; the aims are at most 2 in time, flat
// per edge as the count grows, and at most 1.2 in memory after any number of regenerations.
#include "BenchPlainDecoder.h"
#include "BenchPlainEntities.h"
#include "BenchModuleHost.h"
#include "BenchSupport.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbViewRepLogical.h"
#include "output/TyDbViewRepOutput.h"
#include "output/TyHvResultReader.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// Makes the view's logical tree, as the view does before its first regeneration.
class TyDbImpViewRepTestPeer {
public:
    static TyDbViewRepLogical* logical(TyDbImpViewRep& imp) { return imp._logical(); }
};

namespace {

// A metric drawing with one view (left open for write) and its empty geometry block.
class ViewDrawing {
public:
    ViewDrawing() : mpDatabase(std::make_unique<TyDbDatabase>())
    {
        mpDatabase->setMeasurement(TyDb::kMetric);
        auto* pView = new TyDbViewRep;
        TyDbObjectPointer<TyDbDictionary> pDictionary(mpDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectId viewId;
        pDictionary->setAt(u"BENCHVIEW", pView, viewId);
        mpView = pView;
        TyDbImpViewRepTestPeer::logical(*TyDbImpViewRep::of(mpView));
        TyDbObjectPointer<TyDbBlockTable> pBlocks(mpDatabase->blockTableId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock;
        pBlock.create();
        pBlock->setName(u"BENCHVIEW_GEOMETRY");
        pBlocks->add(mBlockId, pBlock.object());
    }
    ~ViewDrawing() { mpView->close(); }

    // One regeneration as the view drives it; false when the result did not read whole. Kept a
    // function of its own so that a profiler can count its instructions alone.
    [[gnu::noinline]] bool regenerate(const std::vector<uint8_t>& stream)
    {
        TyDbBlockTableRecord* pBlock = nullptr;
        if (tydbOpenObject(pBlock, mBlockId, TyDb::kForWrite) != Tyrn::eOk)
            return false;
        TyDbViewRepOutput sink(TyDbImpViewRep::of(mpView), nullptr, pBlock);
        sink.setReferenceLineType(TyDbViewProp::kAsParts);
        tybr::DVO::ResultReader reader(stream.data(), stream.size(), &sink);
        reader.readAll();
        sink.applyDrawOrder();
        benchmark::DoNotOptimize(sink.maxPoint());
        pBlock->close();
        return reader.status() == Tyrn::eOk;
    }
    // A regeneration over the entities of earlier ones, a function of its own so that a
    // profiler can count the measured ones apart from those that made the entities.
    [[gnu::noinline]] bool regenerateAgain(const std::vector<uint8_t>& stream) { return regenerate(stream); }
    // Empties the view's logical tree, so that the memory benchmark sees what the tree held.
    void clearLogicalTree() { TyDbImpViewRepTestPeer::logical(*TyDbImpViewRep::of(mpView))->clearBodyInstanceReps(); }

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbViewRep* mpView = nullptr;
    TyDbObjectId mBlockId;
};

void BM_PlainCreate(benchmark::State& state)
{
    bench::startModuleHost();
    const int edgeCount = int(state.range(0));
    const std::vector<uint8_t> stream = bench::resultOfEdges(edgeCount);
    bench::Rounds rounds;
    for (auto _ : state) {
        auto pDrawing = std::make_unique<bench::PlainDrawing>();
        const bench::Round round;
        if (!pDrawing->create(stream)) {
            state.SkipWithError("the plain entities were not made");
            return;
        }
        rounds.module(state, round);
    }
    rounds.report(state, edgeCount);
}

void BM_PlainUpdate(benchmark::State& state)
{
    bench::startModuleHost();
    const int edgeCount = int(state.range(0));
    const std::vector<uint8_t> stream = bench::resultOfEdges(edgeCount);
    bench::PlainDrawing drawing;
    drawing.create(stream);
    bench::Rounds rounds;
    for (auto _ : state) {
        const bench::Round round;
        if (!drawing.update(stream)) {
            state.SkipWithError("the plain entities were not updated");
            return;
        }
        rounds.module(state, round);
    }
    rounds.report(state, edgeCount);
}

// Each round of the regeneration is followed by a round of plain creation, both into a new
// drawing made outside the timing.
void BM_RegenerateIntoEmptyBlock(benchmark::State& state)
{
    bench::startModuleHost();
    const int edgeCount = int(state.range(0));
    const std::vector<uint8_t> stream = bench::resultOfEdges(edgeCount);
    bench::Rounds rounds;
    for (auto _ : state) {
        auto pDrawing = std::make_unique<ViewDrawing>();
        const bench::Round round;
        if (!pDrawing->regenerate(stream)) {
            state.SkipWithError("the result did not read whole");
            return;
        }
        rounds.module(state, round);
        pDrawing.reset();
        auto pPlain = std::make_unique<bench::PlainDrawing>();
        const bench::Round baselineRound;
        pPlain->create(stream);
        rounds.baseline(baselineRound);
    }
    rounds.report(state, edgeCount);
}

// Each round of the regeneration over the entities of the previous one is followed by a round
// of plain update of entities made before. The second regeneration takes the pooled entities
// in the reverse of their first order, so that each gets another edge's identity; from the
// third on each entity gets its own edge again, the state every later regeneration is in,
// which is the one measured.
void BM_RegenerateOverPreviousEntities(benchmark::State& state)
{
    bench::startModuleHost();
    const int edgeCount = int(state.range(0));
    const std::vector<uint8_t> stream = bench::resultOfEdges(edgeCount);
    ViewDrawing drawing;
    drawing.regenerate(stream);
    drawing.regenerate(stream);
    bench::PlainDrawing plain;
    plain.create(stream);
    bench::Rounds rounds;
    for (auto _ : state) {
        const bench::Round round;
        if (!drawing.regenerateAgain(stream)) {
            state.SkipWithError("the result did not read whole");
            return;
        }
        rounds.module(state, round);
        const bench::Round baselineRound;
        plain.update(stream);
        rounds.baseline(baselineRound);
    }
    rounds.report(state, edgeCount);
}

// The heap a drawing holds per edge after one to four regenerations, against a plain drawing
// after its creation and three updates, and the part of it the view's logical tree holds; and
// the most the heap held at any moment of each, what a regeneration holds only while it runs
// included. Timed are the four regenerations.
void BM_RegenerationMemory(benchmark::State& state)
{
    bench::startModuleHost();
    const int edgeCount = int(state.range(0));
    const std::vector<uint8_t> stream = bench::resultOfEdges(edgeCount);
    for (auto _ : state) {
        const size_t before = bench::liveHeapBytes();
        double largest = 0.0;
        double peakPerEdge = 0.0;
        {
            const bench::HeapPeak peak;
            ViewDrawing drawing;
            for (int n = 1; n <= 4; ++n) {
                drawing.regenerate(stream);
                const double perEdge = double(bench::liveHeapBytes() - before) / edgeCount;
                state.counters["bytes_per_edge_" + std::to_string(n)] = perEdge;
                largest = std::max(largest, perEdge);
            }
            peakPerEdge = double(peak.bytes()) / edgeCount;
            state.counters["peak_bytes_per_edge"] = peakPerEdge;
            const size_t withTree = bench::liveHeapBytes();
            drawing.clearLogicalTree();
            state.counters["logical_tree_bytes_per_edge"] = double(withTree - bench::liveHeapBytes()) / edgeCount;
        }
        const size_t plainBefore = bench::liveHeapBytes();
        bench::PlainDrawing plain;
        double plainPeakPerEdge = 0.0;
        {
            const bench::HeapPeak peak;
            plain.create(stream);
            for (int n = 0; n < 3; ++n)
                plain.update(stream);
            plainPeakPerEdge = double(peak.bytes()) / edgeCount;
        }
        plain.releaseRecords();
        const double plainPerEdge = double(bench::liveHeapBytes() - plainBefore) / edgeCount;
        state.counters["baseline_bytes_per_edge"] = plainPerEdge;
        state.counters["ratio"] = largest / plainPerEdge;
        state.counters["baseline_peak_bytes_per_edge"] = plainPeakPerEdge;
        state.counters["peak_ratio"] = peakPerEdge / plainPeakPerEdge;
    }
}

void sizes(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}

BENCHMARK(BM_PlainCreate)->Apply(sizes);
BENCHMARK(BM_PlainUpdate)->Apply(sizes);
BENCHMARK(BM_RegenerateIntoEmptyBlock)->Apply(sizes);
BENCHMARK(BM_RegenerateOverPreviousEntities)->Apply(sizes);
BENCHMARK(BM_RegenerationMemory)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
