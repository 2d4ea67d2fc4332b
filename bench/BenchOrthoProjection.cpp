// Speed of the orthographic projection of view curves: on a layout of 10 or 100 views holding
// 1,000 to 100,000 curves that carry edge paths, every curve is projected through its view's
// edge rep and geometry projector into a new database curve (getOrthoProjectedCurve). Each round
// is timed in turn with a plain baseline over the same curves: each opened for read, its own
// geometry taken and projected onto a fixed plane by the geometry library and made a database
// curve, with no edge path read, view found or edge rep looked up. The counters give the time per
// curve, the baseline's and their ratio. The aim: at most 3 us per call, flat with the number of
// curves.
#include "BenchModuleHost.h"
#include "TyHvCurveLayout.h"
#include "db/TyDbCurve.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGePlane.h"
#include "viewutil/TyDbViewRepUtil.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct CurveLayout {
    std::unique_ptr<TyDbDatabase> pDatabase = std::make_unique<TyDbDatabase>();
    TyHvCurveLayout::Layout layout;
    std::vector<TyDbObjectId> curveIds;
    bool made = false;

    CurveLayout(int viewCount, int curvesPerView)
    {
        pDatabase->setMeasurement(TyDb::kMetric);
        made = TyHvCurveLayout::make(*pDatabase, viewCount, curvesPerView, layout) == Tyrn::eOk;
        for (const TyHvCurveLayout::LayoutView& view : layout.views)
            curveIds.insert(curveIds.end(), view.curveIds.begin(), view.curveIds.end());
    }
};

// Every curve through the module; the number that gave a curve.
int projectEveryCurve(const std::vector<TyDbObjectId>& curveIds)
{
    int projected = 0;
    for (const TyDbObjectId& id : curveIds) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
        TyDbCurve* pCurve = nullptr;
        if (TyDbViewRepUtil::getOrthoProjectedCurve(pEntity, pCurve) == Tyrn::eOk && pCurve)
            ++projected;
        delete pCurve;
    }
    return projected;
}

// The plain baseline: each curve's own geometry projected onto the plane z = 0.
int projectEveryCurvePlainly(const std::vector<TyDbObjectId>& curveIds)
{
    const TyGePlane plane;
    int projected = 0;
    for (const TyDbObjectId& id : curveIds) {
        TyDbObjectPointer<TyDbCurve> pEntity(id, TyDb::kForRead);
        TyGeCurve3d* pGeCurve = nullptr;
        if (pEntity.openStatus() != Tyrn::eOk || pEntity->getGeCurve(pGeCurve) != Tyrn::eOk)
            continue;
        const std::unique_ptr<TyGeCurve3d> pOwn(pGeCurve);
        const std::unique_ptr<TyGeEntity3d> pFlat(pOwn->orthoProject(plane));
        TyDbCurve* pCurve = nullptr;
        if (pFlat && tydbConvertGelibCurveToTyDbCurve(static_cast<const TyGeCurve3d&>(*pFlat), pCurve) == Tyrn::eOk)
            ++projected;
        delete pCurve;
    }
    return projected;
}

void BM_OrthoProjectedCurve(benchmark::State& state)
{
    bench::startModuleHost();
    const int viewCount = int(state.range(0));
    const CurveLayout curves(viewCount, int(state.range(1)) / viewCount);
    if (!curves.made) {
        state.SkipWithError("the layout could not be made");
        return;
    }
    const int curveCount = int(curves.curveIds.size());
    std::vector<double> rounds;
    std::vector<double> baseline;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int projected = projectEveryCurve(curves.curveIds);
        rounds.push_back(secondsSince(start));
        state.SetIterationTime(rounds.back());
        const auto baselineStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(projectEveryCurvePlainly(curves.curveIds));
        baseline.push_back(secondsSince(baselineStart));
        if (projected != curveCount)
            state.SkipWithError("a view curve gave no projected curve");
    }
    state.counters["us_per_curve"] = median(rounds) * 1e6 / curveCount;
    state.counters["baseline_us_per_curve"] = median(baseline) * 1e6 / curveCount;
    state.counters["ratio"] = median(baseline) > 0.0 ? median(rounds) / median(baseline) : 0.0;
}

}

BENCHMARK(BM_OrthoProjectedCurve)
    ->Args({10, 1000})
    ->Args({100, 10000})
    ->Args({100, 100000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
