// Speed of the creation interface over results of 1k, 10k and 100k edges, on the plate's sheet
// with the base view's record: a new view made from the record and its result (createViewRep),
// the view regenerated in place from its result again (updateViewRep), and the view's display
// style edited between showing and hiding its hidden edges (editViewRep), which makes and erases
// nothing. Each round is followed by a round of its plain baseline over the same bytes, timed in
// turn: plain decoding with one new host entity per segment; plain decoding with each entity
// made before opened for write and given its geometry; each entity of a hidden segment opened for
// write and shown or hidden. Each reports its time per edge, its baseline's and the ratio of the
// two. The results come as bodies of 1000 edges, and as one body holding every edge (the second
// argument: edges per body), the shape of one large part. The aims: an update at most 1.2 us per
// edge and an edit at most 0.1 us per edge, both flat per edge as the count grows.
#include "BenchModuleHost.h"
#include "BenchPlainEntities.h"
#include "BenchSupport.h"
#include "TyHvPlateSheet.h"
#include "TyHvResultFixtures.h"
#include "db/TyDbDatabase.h"
#include "viewrep/TyDbViewRepHelper.h"
#include "viewrep/TyDbViewRepHiddenLineData.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using TyHvPlateSheet::kBase;

// A drawing with the plate's sheet set up and the base view's record given a result of
// `edgeCount` edges, which names the base view as its source.
class SheetDrawing {
public:
    explicit SheetDrawing(const std::vector<uint8_t>& stream)
        : mpDatabase(std::make_unique<TyDbDatabase>()), mResult(stream.data(), stream.size())
    {
        mpDatabase->setMeasurement(TyDb::kMetric);
        mPrepared = TyHvPlateSheet::prepare(*mpDatabase, mSheet);
        mpRecord = std::make_unique<TyHvPlateSheet::Record>(mSheet, kBase, TyDbObjectId());
        mpRecord->info().setViewRepHiddenLineData(&mResult);
    }

    bool prepared() const { return mPrepared == Tyrn::eOk; }
    uint64_t handseed() const { return mpDatabase->handseed().value(); }

    // Functions of their own, so that a profiler can count their instructions alone.
    [[gnu::noinline]] bool create() { return TyDbViewRepHelper::createViewRep(&mpRecord->info(), mViewId) == Tyrn::eOk; }
    [[gnu::noinline]] bool update()
    {
        return TyDbViewRepHelper::updateViewRep(&mResult, mSheet.layoutId) == Tyrn::eOk;
    }
    [[gnu::noinline]] bool edit(TyDbViewRep::ViewStyleType style)
    {
        TyDbViewRepInfo& info = mpRecord->info();
        info.setViewRepId(mViewId);
        info.setViewStyleType(style);
        return TyDbViewRepHelper::editViewRep(&info, false) == Tyrn::eOk;
    }

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbViewRepHiddenLineData mResult;
    TyHvPlateSheet::Sheet mSheet;
    Tyrn::ErrorStatus mPrepared = Tyrn::eOk;
    std::unique_ptr<TyHvPlateSheet::Record> mpRecord;
    TyDbObjectId mViewId;
};

std::vector<uint8_t> baseViewResult(benchmark::State& state)
{
    return bench::resultOfEdges(int(state.range(0)), TyHvResultFixtures::kPlateBaseViewId, int(state.range(1)));
}

// Each round makes the view in a new drawing set up outside the timing, and is followed by a
// round of plain creation into a new drawing.
void BM_CreateViewRep(benchmark::State& state)
{
    bench::startModuleHost();
    const std::vector<uint8_t> stream = baseViewResult(state);
    bench::Rounds rounds;
    for (auto _ : state) {
        auto pDrawing = std::make_unique<SheetDrawing>(stream);
        if (!pDrawing->prepared()) {
            state.SkipWithError("the sheet was not set up");
            return;
        }
        const bench::Round round;
        if (!pDrawing->create()) {
            state.SkipWithError("the view was not made");
            return;
        }
        rounds.module(state, round);
        pDrawing.reset();
        auto pPlain = std::make_unique<bench::PlainDrawing>();
        const bench::Round baselineRound;
        pPlain->create(stream);
        rounds.baseline(baselineRound);
    }
    rounds.report(state, int(state.range(0)));
}

// Each round regenerates the view over its entities of the round before, and is followed by a
// round of plain update of the entities made before. The first two regenerations, outside the
// timing, bring the view into the state every later one is in.
void BM_UpdateViewRep(benchmark::State& state)
{
    bench::startModuleHost();
    const std::vector<uint8_t> stream = baseViewResult(state);
    SheetDrawing drawing(stream);
    if (!drawing.prepared() || !drawing.create() || !drawing.update() || !drawing.update()) {
        state.SkipWithError("the view was not made and regenerated");
        return;
    }
    bench::PlainDrawing plain;
    plain.create(stream);
    bench::Rounds rounds;
    for (auto _ : state) {
        const bench::Round round;
        if (!drawing.update()) {
            state.SkipWithError("the view was not regenerated");
            return;
        }
        rounds.module(state, round);
        const bench::Round baselineRound;
        plain.update(stream);
        rounds.baseline(baselineRound);
    }
    rounds.report(state, int(state.range(0)));
}

// The rounds show and hide the hidden edges in turn, each followed by a plain round that does
// the same to the plain entities. An edit that adds an object to the drawing fails the run.
void BM_EditViewRepStyle(benchmark::State& state)
{
    bench::startModuleHost();
    const std::vector<uint8_t> stream = baseViewResult(state);
    SheetDrawing drawing(stream);
    if (!drawing.prepared() || !drawing.create()) {
        state.SkipWithError("the view was not made");
        return;
    }
    bench::PlainDrawing plain;
    plain.create(stream);
    const uint64_t handseed = drawing.handseed();
    bool showHidden = false;
    bench::Rounds rounds;
    for (auto _ : state) {
        showHidden = !showHidden;
        const TyDbViewRep::ViewStyleType style =
            showHidden ? TyDbViewRep::kHiddenEdgesStyle1 : TyDbViewRep::kHiddenEdgesStyle0;
        const bench::Round round;
        if (!drawing.edit(style)) {
            state.SkipWithError("the view's style was not edited");
            return;
        }
        rounds.module(state, round);
        const bench::Round baselineRound;
        plain.restyle(showHidden);
        rounds.baseline(baselineRound);
    }
    if (drawing.handseed() != handseed) {
        state.SkipWithError("the edit made objects");
        return;
    }
    rounds.report(state, int(state.range(0)));
}

void sizes(benchmark::internal::Benchmark* pBenchmark)
{
    for (const int64_t edgeCount : {1000, 10000, 100000})
        pBenchmark->Args({edgeCount, bench::kEdgesPerBody});
    for (const int64_t edgeCount : {10000, 100000})
        pBenchmark->Args({edgeCount, edgeCount});
    pBenchmark->ArgNames({"edges", "per_body"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

}

BENCHMARK(BM_CreateViewRep)->Apply(sizes);
BENCHMARK(BM_UpdateViewRep)->Apply(sizes);
BENCHMARK(BM_EditViewRepStyle)->Apply(sizes);

BENCHMARK_MAIN();
