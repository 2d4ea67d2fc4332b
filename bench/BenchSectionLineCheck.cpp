// Speed of the section-line geometry check: a staircase of 10, 100 and 1,000 segments added to
// the checker one by one (each tested against every earlier one) and handed back as one chain.
// Each round is timed in turn with a plain baseline that runs the same pairwise crossing test on
// bare coordinates, with no records, links or tolerances; the counters give the time of a whole
// check and its ratio to the baseline. The aim: the check of 1,000 segments within 50 ms.
#include "symbols/TyDbViewSymbolGeomChecker.h"

#include "BenchSectionLines.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using bench::median;
using bench::plainCrossings;
using bench::secondsSince;
using bench::staircase;

void BM_SectionLineCheck(benchmark::State& state)
{
    const TyGePoint3dArray input = staircase(int(state.range(0)));
    std::vector<double> rounds;
    std::vector<double> baseline;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TyDbViewSymbolGeomChecker checker(false);
        TyArray<TyGePoint3d> chain;
        const bool formed = checker.addSegments(input) && checker.getPolyline(chain);
        benchmark::DoNotOptimize(formed);
        rounds.push_back(secondsSince(start));
        state.SetIterationTime(rounds.back());
        const auto baselineStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plainCrossings(input));
        baseline.push_back(secondsSince(baselineStart));
        if (!formed)
            state.SkipWithError("the staircase did not check as one chain");
    }
    state.counters["ms_per_check"] = median(rounds) * 1e3;
    state.counters["baseline_ms"] = median(baseline) * 1e3;
    state.counters["ratio"] = median(baseline) > 0.0 ? median(rounds) / median(baseline) : 0.0;
}

}

BENCHMARK(BM_SectionLineCheck)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime();

BENCHMARK_MAIN();
