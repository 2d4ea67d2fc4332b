// Speed of flattening a layout for the export: 10 view blocks of 10,000 curves each (half of
// them lines, half circles seen at an angle, which become ellipses taking over the circles' ids),
// every view shown in a viewport looking down z, flattened view by view. Each round is timed in
// turn with a plain baseline that opens the same curves of an equal drawing for write and moves
// the lines' end points onto the plane, with no projection, class change or id swap. The
// counters give the time per curve of each and their ratio. The aim: at most 2 us per curve.
#include "BenchModuleHost.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "output/TyDbViewRepBlockReference.h"
#include "viewutil/TyHvExportLayout.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kViews = 10;
constexpr int kCurvesPerView = 10000;
constexpr int kCurves = kViews * kCurvesPerView;

TyDbObjectId append(const TyDbObjectId& blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    pBlock->appendTyDbEntity(id, pEntity);
    pEntity->close();
    return id;
}

TyDbObjectId newBlock(TyDbDatabase& db)
{
    TyDbObjectPointer<TyDbBlockTable> pTable(db.blockTableId(), TyDb::kForWrite);
    auto* pBlock = new TyDbBlockTableRecord;
    pBlock->setName(u"*U");
    TyDbObjectId id;
    pTable->add(id, pBlock);
    pBlock->close();
    return id;
}

// The layout's view block references, and the ids of their curves.
struct Layout {
    std::unique_ptr<TyDbDatabase> pDb;
    std::vector<TyDbObjectId> references;
    std::vector<TyDbObjectId> curves;
};

Layout makeLayout()
{
    Layout layout;
    layout.pDb = std::make_unique<TyDbDatabase>();
    TyDbDatabase& db = *layout.pDb;
    const TyGeVector3d tilted = TyGeVector3d(1, 0, 1).normal();
    for (int view = 0; view < kViews; ++view) {
        auto* pViewport = new TyDbViewport;
        pViewport->setViewDirection(TyGeVector3d(0, 0, 1));
        const TyDbObjectId viewportId = append(db.paperSpaceId(), pViewport);
        const TyDbObjectId blockId = newBlock(db);
        for (int i = 0; i < kCurvesPerView; ++i) {
            const double x = i * 0.01;
            TyDbEntity* pCurve = i % 2 == 0 ? static_cast<TyDbEntity*>(new TyDbLine({x, 0, 1}, {x, 1, 2}))
                                            : new TyDbCircle({x, 5, 3}, tilted, 0.5);
            layout.curves.push_back(append(blockId, pCurve));
        }
        auto* pReference = new TyDbViewRepBlockReference(TyGePoint3d(view * 200.0, 0, 0), blockId);
        pReference->setOwnerViewportId(viewportId);
        layout.references.push_back(append(db.modelSpaceId(), pReference));
    }
    return layout;
}

void plainFlatten(const Layout& layout)
{
    for (const TyDbObjectId& id : layout.curves) {
        TyDbObjectPointer<TyDbLine> pLine(id, TyDb::kForWrite);
        if (pLine.openStatus() != Tyrn::eOk)
            continue;
        TyGePoint3d start = pLine->startPoint();
        TyGePoint3d end = pLine->endPoint();
        start.z = 0.0;
        end.z = 0.0;
        pLine->setStartPoint(start);
        pLine->setEndPoint(end);
    }
}

double secondsOf(void (*run)(const Layout&), const Layout& layout)
{
    const auto start = std::chrono::steady_clock::now();
    run(layout);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void flattenAll(const Layout& layout)
{
    for (const TyDbObjectId& id : layout.references)
        benchmark::DoNotOptimize(tyhviFlattenViewRep(id));
}

void BM_FlattenLayout(benchmark::State& state)
{
    bench::startModuleHost();
    double flattening = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const Layout flattened = makeLayout();
        const Layout baseline = makeLayout();
        state.ResumeTiming();
        flattening += secondsOf(flattenAll, flattened);
        state.PauseTiming();
        plain += secondsOf(plainFlatten, baseline);
        state.ResumeTiming();
    }
    const double rounds = double(state.iterations());
    state.counters["us_per_curve"] = flattening / rounds / kCurves * 1e6;
    state.counters["plain_us_per_curve"] = plain / rounds / kCurves * 1e6;
    state.counters["ratio_to_plain"] = plain > 0.0 ? flattening / plain : 0.0;
}

BENCHMARK(BM_FlattenLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

}

BENCHMARK_MAIN();
