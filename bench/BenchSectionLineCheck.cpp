// Speed of the section-line geometry check: a staircase of 10, 100 and 1,000 segments added to
// the checker one by one (each tested against every earlier one) and handed back as one chain.
// Each round is timed in turn with a plain baseline that runs the same pairwise crossing test on
// bare coordinates, with no records, links or tolerances; the counters give the time of a whole
// check and its ratio to the baseline. The aim: the check of 1,000 segments within 50 ms.
#include "symbols/TyDbViewSymbolGeomChecker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// A staircase: right, up, right, up, ... so that no two segments cross.
std::vector<TyGePoint3d> staircase(int segmentCount)
{
    std::vector<TyGePoint3d> points;
    points.emplace_back(0.0, 0.0, 0.0);
    for (int i = 0; i < segmentCount; ++i) {
        const TyGePoint3d& last = points.back();
        points.push_back(i % 2 == 0 ? TyGePoint3d(last.x + 10.0, last.y, 0.0) : TyGePoint3d(last.x, last.y + 10.0, 0.0));
    }
    return points;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// The bare pairwise test: whether segment j properly crosses an earlier one.
int plainCrossings(const std::vector<TyGePoint3d>& points)
{
    int crossings = 0;
    for (size_t j = 1; j < points.size(); ++j) {
        const TyGePoint3d& p = points[j - 1];
        const TyGePoint3d& q = points[j];
        for (size_t i = 1; i < j; ++i) {
            const TyGePoint3d& a = points[i - 1];
            const TyGePoint3d& b = points[i];
            const double d1 = cross(q.x - p.x, q.y - p.y, a.x - p.x, a.y - p.y);
            const double d2 = cross(q.x - p.x, q.y - p.y, b.x - p.x, b.y - p.y);
            const double d3 = cross(b.x - a.x, b.y - a.y, p.x - a.x, p.y - a.y);
            const double d4 = cross(b.x - a.x, b.y - a.y, q.x - a.x, q.y - a.y);
            crossings += (d1 * d2 < 0.0 && d3 * d4 < 0.0) ? 1 : 0;
        }
    }
    return crossings;
}

void BM_SectionLineCheck(benchmark::State& state)
{
    const std::vector<TyGePoint3d> points = staircase(int(state.range(0)));
    TyArray<TyGePoint3d> input;
    for (const TyGePoint3d& point : points)
        input.append(point);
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
        benchmark::DoNotOptimize(plainCrossings(points));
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
