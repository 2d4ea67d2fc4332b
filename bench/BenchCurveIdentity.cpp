// Speed of reading a view curve's edge path: on the plate's sheet a layout of 10 or 100 views of
// 1,000 curves each (10k and 100k curves), every curve opened for read once beforehand, and each
// round reads the edge path of every curve with getEdgePathFromObject. Each round is timed with a
// plain baseline in turn: the same curves' identity data copied out and released, with no value
// read (what a reader that copies the data costs, at least; the path is read in place). The
// counters give the time per call, the baseline's and their ratio. The aim: at most 0.2 us per call, flat with the number of curves.
#include "BenchModuleHost.h"
#include "TyHvCurveLayout.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"
#include "output/TyDbViewRepOutput.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kCurvesPerView = 1000;

// The layout's curves, each held open for read.
class OpenCurves {
public:
    explicit OpenCurves(int viewCount) : mpDatabase(std::make_unique<TyDbDatabase>())
    {
        mpDatabase->setMeasurement(TyDb::kMetric);
        TyHvCurveLayout::Layout layout;
        if (TyHvCurveLayout::make(*mpDatabase, viewCount, kCurvesPerView, layout) != Tyrn::eOk)
            return;
        for (const TyHvCurveLayout::LayoutView& view : layout.views) {
            for (const TyDbObjectId& curveId : view.curveIds) {
                mCurves.push_back(std::make_unique<TyDbObjectPointer<TyDbEntity>>(curveId, TyDb::kForRead));
                if (mCurves.back()->openStatus() != Tyrn::eOk)
                    return;
            }
        }
        mMade = mCurves.size() == size_t(viewCount) * kCurvesPerView;
    }

    bool made() const { return mMade; }
    const std::vector<std::unique_ptr<TyDbObjectPointer<TyDbEntity>>>& curves() const { return mCurves; }

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
    std::vector<std::unique_ptr<TyDbObjectPointer<TyDbEntity>>> mCurves;
    bool mMade = false;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The number of curves whose path reads and names a model edge of the expected feature.
size_t readEveryPath(const OpenCurves& curves)
{
    size_t read = 0;
    for (const auto& pCurve : curves.curves()) {
        TyDbViewEdgePath path;
        if (TyDbViewRepUtil::getEdgePathFromObject(pCurve->object(), path) == Tyrn::eOk
            && path.mFeatureId == TyHvCurveLayout::kFeatureId)
            ++read;
    }
    return read;
}

size_t fetchEveryIdentity(const OpenCurves& curves)
{
    size_t fetched = 0;
    for (const auto& pCurve : curves.curves()) {
        resbuf* pData = (*pCurve)->xData(kTyViewEdgeIdAppName);
        fetched += pData ? 1 : 0;
        tyutRelRb(pData);
    }
    return fetched;
}

void BM_GetEdgePathFromObject(benchmark::State& state)
{
    bench::startModuleHost();
    const OpenCurves curves(int(state.range(0)));
    if (!curves.made()) {
        state.SkipWithError("the layout's views could not be made");
        return;
    }
    const double count = double(curves.curves().size());
    std::vector<double> rounds;
    std::vector<double> baseline;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const size_t read = readEveryPath(curves);
        rounds.push_back(secondsSince(start));
        state.SetIterationTime(rounds.back());
        const auto baselineStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fetchEveryIdentity(curves));
        baseline.push_back(secondsSince(baselineStart));
        if (read != curves.curves().size())
            state.SkipWithError("a curve's edge path did not read");
    }
    state.counters["curves"] = count;
    state.counters["us_per_call"] = median(rounds) / count * 1e6;
    state.counters["baseline_us"] = median(baseline) / count * 1e6;
    state.counters["ratio"] = median(baseline) > 0.0 ? median(rounds) / median(baseline) : 0.0;
}

}

BENCHMARK(BM_GetEdgePathFromObject)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
