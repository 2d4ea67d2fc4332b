// Decoding speed of projection results: results of 1k to 1M edges decoded into a counting
// receiver, beside their plain baselines over the same bytes (a copy of the stream, and a plain
// bounds-checked decoder of its layout into plain records). The module's decoding reports its
// ratio to the plain decoder and to the copy, timed round by round in turn in the same run; the
// aim is at most 2 to the plain decoder, flat as the count grows.
#include "BenchPlainDecoder.h"
#include "BenchSupport.h"
#include "TyHvRecordingOutput.h"
#include "output/TyHvResultReader.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

bool moduleDecode(const std::vector<uint8_t>& bytes, int edgeCount)
{
    TyHvRecordingOutput output(TyHvRecordingOutput::Detail::kCounts);
    tybr::DVO::ResultReader reader(bytes.data(), bytes.size(), &output);
    reader.readAll();
    benchmark::DoNotOptimize(output.counts().segments);
    return reader.status() == Tyrn::eOk && output.counts().edges == edgeCount;
}

bool plainDecode(const std::vector<uint8_t>& bytes, bench::PlainResult& records, int edgeCount)
{
    const bool whole = bench::plainDecode(bytes.data(), bytes.size(), records);
    benchmark::DoNotOptimize(records.segments.data());
    return whole && records.edges.size() == size_t(edgeCount);
}

void BM_CopyStream(benchmark::State& state)
{
    const int edgeCount = int(state.range(0));
    const std::vector<uint8_t> bytes = bench::resultOfEdges(edgeCount);
    std::vector<uint8_t> copy(bytes.size());
    bench::Rounds rounds;
    for (auto _ : state) {
        const bench::Round round;
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
        rounds.module(state, round);
    }
    rounds.report(state, edgeCount);
}

// The plain decoder alone; its records keep their capacity from a first decoding.
void BM_PlainDecode(benchmark::State& state)
{
    const int edgeCount = int(state.range(0));
    const std::vector<uint8_t> bytes = bench::resultOfEdges(edgeCount);
    bench::PlainResult records;
    plainDecode(bytes, records, edgeCount);
    bench::Rounds rounds;
    for (auto _ : state) {
        const bench::Round round;
        if (!plainDecode(bytes, records, edgeCount)) {
            state.SkipWithError("the plain decoder did not decode whole");
            return;
        }
        rounds.module(state, round);
    }
    rounds.report(state, edgeCount);
}

// The module's decoding, each round followed by a round of the plain decoder and a copy of the
// stream, the least any reading of the bytes costs.
void BM_DecodeResultStream(benchmark::State& state)
{
    const int edgeCount = int(state.range(0));
    const std::vector<uint8_t> bytes = bench::resultOfEdges(edgeCount);
    tybr::DVO::ResultReader::resetCurrentRecords();
    bench::PlainResult records;
    plainDecode(bytes, records, edgeCount);
    std::vector<uint8_t> copy(bytes.size());
    bench::Rounds rounds;
    for (auto _ : state) {
        const bench::Round moduleRound;
        if (!moduleDecode(bytes, edgeCount)) {
            state.SkipWithError("the result did not decode whole");
            return;
        }
        rounds.module(state, moduleRound);
        const bench::Round baselineRound;
        plainDecode(bytes, records, edgeCount);
        rounds.baseline(baselineRound);
        const bench::Round copyRound;
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
        rounds.floor(copyRound);
    }
    rounds.report(state, edgeCount, "copy");
}

void sizes(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}

BENCHMARK(BM_CopyStream)->Apply(sizes);
BENCHMARK(BM_PlainDecode)->Apply(sizes);
BENCHMARK(BM_DecodeResultStream)->Apply(sizes);

BENCHMARK_MAIN();
