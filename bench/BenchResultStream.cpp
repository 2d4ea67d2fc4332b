// Decoding speed of projection results: results of 1k to 1M edges decoded into a counting
// receiver. The aim is at most 100 ns per edge, flat as the count grows (the reader reuses its
// records, so only the curves themselves are allocated).
#include "TyHvRecordingOutput.h"
#include "TyHvResultStreamWriter.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "output/TyHvResultReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {

constexpr int kEdgesPerBody = 1000;

// A result as a projection of many small parts gives it: bodies of 1000 edges, most edges one
// visible line segment, every eighth a visible and a hidden arc with the full circle.
std::vector<uint8_t> resultOfEdges(int edgeCount)
{
    TyHvResultStreamWriter writer;
    TyHvResultStreamWriter::Header header;
    header.label = u"Bench";
    header.eye = TyGePoint3d(0, 0, 100);
    header.upVector = TyGeVector3d(0, 1, 0);
    writer.header(header);
    TyGeCircArc3d circle(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, 2.0);
    TyGeCircArc3d front(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, std::numbers::pi,
                        2 * std::numbers::pi);
    TyGeCircArc3d back(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, 0.0, std::numbers::pi);
    for (int first = 0; first < edgeCount; first += kEdgesPerBody) {
        TyHvResultStreamWriter::Body body;
        body.bodyId = uint64_t(first / kEdgesPerBody + 1);
        body.occPath = {1, body.bodyId};
        body.transform = TyGeMatrix3d::translation(TyGeVector3d(double(first), 0, 0));
        writer.body(body);
        for (int i = first; i < std::min(first + kEdgesPerBody, edgeCount); ++i) {
            TyGeLineSeg3d seg(TyGePoint3d(i, 0, 0), TyGePoint3d(i, 1, 0));
            TyHvResultStreamWriter::Edge edge;
            edge.index = i - first;
            edge.featureId = uint32_t((i - first) / 16);
            if (i % 8 == 0) {
                edge.pFullCurve = &circle;
                edge.segments = {{&front, true}, {&back, false}};
            } else {
                edge.segments = {{&seg, true}};
            }
            writer.edge(edge);
        }
        writer.endOfEdges();
    }
    writer.endOfBodies();
    return writer.bytes();
}

void BM_DecodeResultStream(benchmark::State& state)
{
    const int edgeCount = int(state.range(0));
    const std::vector<uint8_t> bytes = resultOfEdges(edgeCount);
    tybr::DVO::ResultReader::resetCurrentRecords();
    for (auto _ : state) {
        TyHvRecordingOutput output(TyHvRecordingOutput::Detail::kCounts);
        tybr::DVO::ResultReader reader(bytes.data(), bytes.size(), &output);
        reader.readAll();
        if (reader.status() != Tyrn::eOk || output.counts().edges != edgeCount) {
            state.SkipWithError("the result did not decode whole");
            return;
        }
        benchmark::DoNotOptimize(output.counts().segments);
    }
    state.counters["per_edge"] = benchmark::Counter(double(edgeCount),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

}

BENCHMARK(BM_DecodeResultStream)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
