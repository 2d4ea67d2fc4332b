// Speed of the section-line validity check and of the collection of a view's cut curves. The
// check runs over a stepped section line of 10, 100 and 1,000 segments cut to a depth: the line
// is checked as one chain, then its cut region, closed through both depth extensions, as one
// outline. Its baseline is the bare pairwise crossing test over the same line and outline, with
// no records, links or tolerances. The collection copies and scales 1,000, 10,000 and 100,000 cut
// curves of a section view into engine units; its baseline copies and scales the same curves in a
// plain loop. Each round is timed in turn with its baseline; the counters give the time of one
// call and its ratio to the baseline.
#include "BenchModuleHost.h"
#include "BenchSectionLines.h"

#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeMatrix3d.h"
#include "symbols/TyDbSectionSymbol.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtilSectionGeometry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using bench::median;
using bench::plainCrossings;
using bench::secondsSince;
using bench::staircase;

void reportRatio(benchmark::State& state, const std::vector<double>& rounds, const std::vector<double>& baseline)
{
    state.counters["ms_per_call"] = median(rounds) * 1e3;
    state.counters["baseline_ms"] = median(baseline) * 1e3;
    state.counters["ratio"] = median(baseline) > 0.0 ? median(rounds) / median(baseline) : 0.0;
}

void BM_SectionLineValidity(benchmark::State& state)
{
    bench::startModuleHost();
    const TyGePoint3dArray points = staircase(int(state.range(0)));
    TyDbSectionSymbol symbol;
    symbol.setSectionPoints(points);
    symbol.setViewDirectionLeft(true);
    TyDbViewRepInfo info;
    info.setScale(1.0);
    info.setSectionDepth(5.0);
    // The baseline's outline: the line closed high above its top step.
    TyGePoint3dArray outline = points;
    outline.insertAt(0, TyGePoint3d(0.0, points.last().y + 50.0, 0.0));
    outline.append(TyGePoint3d(points.last().x, points.last().y + 50.0, 0.0));
    outline.append(outline.first());
    std::vector<double> rounds;
    std::vector<double> baseline;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool valid = TyDbViewRepUtil::isValidSectionLine(&symbol, &info, false);
        rounds.push_back(secondsSince(start));
        state.SetIterationTime(rounds.back());
        const auto baselineStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plainCrossings(points) + plainCrossings(outline));
        baseline.push_back(secondsSince(baselineStart));
        if (!valid)
            state.SkipWithError("the stepped section line did not check as valid");
    }
    reportRatio(state, rounds, baseline);
}

void BM_CutCurveCollection(benchmark::State& state)
{
    bench::startModuleHost();
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<TyGeLineSeg3d>> cuts;
    TyArray<TyGeCurve3d*> cutCurves;
    for (int i = 0; i < count; ++i) {
        cuts.push_back(std::make_unique<TyGeLineSeg3d>(TyGePoint3d(i, 0, 0), TyGePoint3d(i, 10, 0)));
        cutCurves.append(cuts.back().get());
    }
    TyDbViewRepInfo info;
    info.setViewType(TyDbViewRep::kSectionView);
    info.setCutCurves(cutCurves);
    const TyGeMatrix3d toEngine = TyGeMatrix3d::scaling(0.1);
    std::vector<double> rounds;
    std::vector<double> baseline;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TyArray<TyArray<TyGeCurve3d*>> sets;
        TyArray<TyGeVector3d> directions;
        TyDbViewRepUtil::collectSectionSymbolInfoRecursive(&info, sets, directions);
        TyDbViewRepUtil::cleanSectionSymbol(sets);
        rounds.push_back(secondsSince(start));
        state.SetIterationTime(rounds.back());
        const auto baselineStart = std::chrono::steady_clock::now();
        std::vector<TyGeCurve3d*> copies;
        copies.reserve(size_t(count));
        for (const TyGeCurve3d* pCurve : info.cutCurves()) {
            auto* pCopy = static_cast<TyGeCurve3d*>(pCurve->copy());
            pCopy->transformBy(toEngine);
            copies.push_back(pCopy);
        }
        for (TyGeCurve3d* pCopy : copies)
            delete pCopy;
        baseline.push_back(secondsSince(baselineStart));
        if (sets.length() != 1 || sets[0].length() != count)
            state.SkipWithError("the cut curves were not collected as one set");
    }
    reportRatio(state, rounds, baseline);
}

}

BENCHMARK(BM_SectionLineValidity)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_CutCurveCollection)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime();

BENCHMARK_MAIN();
