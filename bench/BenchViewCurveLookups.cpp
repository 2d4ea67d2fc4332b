// Speed of the lookups from a view curve: on one layout 100 views, made through the module's view
// creation from results of many small edges, holding 10,000 or 100,000 curves in all. A round asks
// `getViewRepId` of 1,000 curves spread over every view, or `getEdgeRep` of their edges; each
// round is followed by its plain baseline over the same curves: the curve (or the view) opened
// for read and its owner read, what any lookup costs at least. The counters give the time per
// call, the baseline's and their ratio. The aims: at most 5 us per getViewRepId and 0.5 us per
// getEdgeRep, flat as the number of curves grows.
#include "BenchModuleHost.h"
#include "BenchSupport.h"
#include "TyHvPlateSheet.h"
#include "TyHvResultFixtures.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepHelper.h"
#include "viewrep/TyDbViewRepHiddenLineData.h"
#include "viewutil/TyDbViewRepUtilBodyReps.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"
#include "viewutil/TyDbViewRepUtilViewEdges.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kViewCount = 100;
constexpr int kSampleCount = 1000;

// One curve asked about: its id, its view and its edge path.
struct SampledCurve {
    TyDbObjectId curveId;
    TyDbObjectId viewId;
    TyDbViewEdgePath path;
};

// The drawing: the views on the plate's sheet and the sampled curves, the current document's
// while it lives.
class LayoutOfViews {
public:
    explicit LayoutOfViews(int curveCount) : mpDatabase(std::make_unique<TyDbDatabase>())
    {
        mpDatabase->setMeasurement(TyDb::kMetric);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(mpDatabase.get());
        TyHvPlateSheet::Sheet sheet;
        if (TyHvPlateSheet::prepare(*mpDatabase, sheet) != Tyrn::eOk)
            return;
        // Every eighth edge of the result is drawn as two curves.
        const int edgesPerView = curveCount * 8 / 9 / kViewCount;
        const std::vector<uint8_t> stream =
            bench::resultOfEdges(edgesPerView, TyHvResultFixtures::kPlateBaseViewId);
        std::vector<std::vector<TyDbObjectId>> curvesOfViews;
        for (int view = 0; view < kViewCount; ++view) {
            TyDbViewRepHiddenLineData result(stream.data(), stream.size());
            TyHvPlateSheet::Record record(sheet, TyHvPlateSheet::kBase, TyDbObjectId());
            record.info().setViewRepHiddenLineData(&result);
            TyDbObjectId viewId;
            if (TyDbViewRepHelper::createViewRep(&record.info(), viewId) != Tyrn::eOk)
                return;
            curvesOfViews.push_back(curvesOf(viewId));
            mViewIds.push_back(viewId);
            mCurveCount += int(curvesOfViews.back().size());
        }
        sample(curvesOfViews);
    }
    ~LayoutOfViews() { tydbHostApplicationServices()->setCurrentDocumentDatabase(nullptr); }

    bool made() const { return int(mSample.size()) == kSampleCount; }
    int curveCount() const { return mCurveCount; }
    const std::vector<SampledCurve>& sampled() const { return mSample; }

private:
    static std::vector<TyDbObjectId> curvesOf(const TyDbObjectId& viewId)
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return {};
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(TyDbImpViewRep::of(pView.object())->blockTableRecordId(),
                                                       TyDb::kForRead);
        if (pBlock.openStatus() != Tyrn::eOk)
            return {};
        const TyDbObjectIdArray ids = pBlock->entityIds();
        return std::vector<TyDbObjectId>(ids.begin(), ids.end());
    }

    // The same number of curves from each view, spread over its block.
    void sample(const std::vector<std::vector<TyDbObjectId>>& curvesOfViews)
    {
        const size_t perView = kSampleCount / kViewCount;
        for (size_t view = 0; view < curvesOfViews.size(); ++view) {
            const std::vector<TyDbObjectId>& curves = curvesOfViews[view];
            for (size_t i = 0; i < perView && curves.size() >= perView; ++i) {
                SampledCurve sampled{curves[i * (curves.size() / perView)], mViewIds[view], {}};
                if (TyDbViewRepUtil::getEdgePathFromObjectId(sampled.curveId, sampled.path) == Tyrn::eOk)
                    mSample.push_back(sampled);
            }
        }
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    std::vector<TyDbObjectId> mViewIds;
    std::vector<SampledCurve> mSample;
    int mCurveCount = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The time per call of the rounds and of the baseline, and their ratio.
void report(benchmark::State& state, const std::vector<double>& rounds, const std::vector<double>& baseline,
            int curveCount)
{
    const double perCall = median(rounds) * 1e6 / kSampleCount;
    const double baselinePerCall = median(baseline) * 1e6 / kSampleCount;
    state.counters["us_per_call"] = perCall;
    state.counters["baseline_us_per_call"] = baselinePerCall;
    state.counters["ratio"] = baselinePerCall > 0.0 ? perCall / baselinePerCall : 0.0;
    state.counters["curves"] = curveCount;
}

// The plain work per curve: the object opened for read and its owner read.
void openEach(const std::vector<SampledCurve>& curves, TyDbObjectId SampledCurve::*pId)
{
    for (const SampledCurve& curve : curves) {
        TyDbObjectPointer<TyDbObject> pObject(curve.*pId, TyDb::kForRead);
        benchmark::DoNotOptimize(pObject->ownerId());
    }
}

template <class Lookup>
void lookUpEachCurve(benchmark::State& state, const Lookup& lookUp, TyDbObjectId SampledCurve::*pBaselineId)
{
    bench::startModuleHost();
    const LayoutOfViews layout(int(state.range(0)));
    if (!layout.made()) {
        state.SkipWithError("the views could not be made");
        return;
    }
    std::vector<double> rounds;
    std::vector<double> baseline;
    for (auto _ : state) {
        const bench::Round round;
        for (const SampledCurve& curve : layout.sampled()) {
            if (!lookUp(curve)) {
                state.SkipWithError("a lookup failed");
                return;
            }
        }
        rounds.push_back(round.seconds());
        state.SetIterationTime(rounds.back());
        const bench::Round plain;
        openEach(layout.sampled(), pBaselineId);
        baseline.push_back(plain.seconds());
    }
    report(state, rounds, baseline, layout.curveCount());
}

void BM_GetViewRepIdOfACurve(benchmark::State& state)
{
    lookUpEachCurve(
        state,
        [](const SampledCurve& curve) {
            TyDbObjectPointer<TyDbEntity> pCurve(curve.curveId, TyDb::kForRead);
            TyDbObjectId viewId;
            return TyDbViewRepUtil::getViewRepId(pCurve.object(), viewId) == Tyrn::eOk && viewId == curve.viewId;
        },
        &SampledCurve::curveId);
}

void BM_GetEdgeRepOfACurve(benchmark::State& state)
{
    lookUpEachCurve(
        state,
        [](const SampledCurve& curve) {
            return TyDbViewRepUtil::getEdgeRep(curve.viewId, curve.path.mBodyId, curve.path.mEdgeIndex) != nullptr;
        },
        &SampledCurve::viewId);
}

}

BENCHMARK(BM_GetViewRepIdOfACurve)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetEdgeRepOfACurve)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
