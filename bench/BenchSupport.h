#pragma once
// What the benchmark programs share: the result they decode and regenerate, a timing of the
// module's work interleaved round by round with its plain baseline over the same bytes, so that
// the ratio of the two holds whatever the machine's load, and the bytes live on the heap.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// A result as a projection of many small parts gives it: bodies of 1000 edges (or
// `edgesPerBody`), features of 16 edges, most edges one visible line segment, every eighth a
// visible and a hidden arc with the full circle. The header names the source view
// `sourceViewId`.
inline constexpr int kEdgesPerBody = 1000;
std::vector<uint8_t> resultOfEdges(int edgeCount, uint64_t sourceViewId = 0, int edgesPerBody = kEdgesPerBody);

// Bytes in use on the heap (small blocks and mapped ones).
size_t liveHeapBytes();

// The most the heap held, while one of these lives, above what it held when it was made: the
// benchmark programs' own allocation functions count the usable bytes of each block while it
// lives, and only then, so that what an operation holds only while it runs is seen without
// slowing the timed benchmarks. 0 in a build whose sanitizer owns the heap, or under a tool that
// replaces it.
class HeapPeak {
public:
    HeapPeak();
    ~HeapPeak();
    HeapPeak(const HeapPeak&) = delete;
    HeapPeak& operator=(const HeapPeak&) = delete;
    size_t bytes() const;
};

// One round of work, timed from construction.
class Round {
public:
    Round() : mStart(std::chrono::steady_clock::now()) {}
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count(); }

private:
    std::chrono::steady_clock::time_point mStart;
};

// The seconds of a benchmark's rounds (the benchmark uses manual time) and, when it has one,
// of its baseline's rounds, one of each per iteration in turn.
class Rounds {
public:
    void module(benchmark::State& state, const Round& round);
    void baseline(const Round& round) { mBaseline.push_back(round.seconds()); }
    // A second, lower baseline (a copy of the same bytes, say), reported under its own name.
    void floor(const Round& round) { mFloor.push_back(round.seconds()); }
    // Counters: the median per edge of the rounds, in nanoseconds, and with a baseline its
    // median and the ratio of the two; with a floor `<floorName>_ns_per_edge` and
    // `ratio_to_<floorName>` likewise.
    void report(benchmark::State& state, int edgeCount, const char* floorName = "floor") const;

private:
    std::vector<double> mModule;
    std::vector<double> mBaseline;
    std::vector<double> mFloor;
};

}
