#include "BenchSupport.h"

#include "TyHvResultStreamWriter.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"

#include <algorithm>
#include <malloc.h>
#include <numbers>
#include <string>

namespace bench {

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}

std::vector<uint8_t> resultOfEdges(int edgeCount, uint64_t sourceViewId, int edgesPerBody)
{
    TyHvResultStreamWriter writer;
    TyHvResultStreamWriter::Header header;
    header.sourceDrawingViewId = sourceViewId;
    header.label = u"Bench";
    header.eye = TyGePoint3d(0, 0, 100);
    header.upVector = TyGeVector3d(0, 1, 0);
    writer.header(header);
    TyGeCircArc3d circle(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, 2.0);
    TyGeCircArc3d front(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, std::numbers::pi,
                        2 * std::numbers::pi);
    TyGeCircArc3d back(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, 0.0, std::numbers::pi);
    for (int first = 0; first < edgeCount; first += edgesPerBody) {
        TyHvResultStreamWriter::Body body;
        body.bodyId = uint64_t(first / edgesPerBody + 1);
        body.occPath = {1, body.bodyId};
        body.transform = TyGeMatrix3d::translation(TyGeVector3d(double(first), 0, 0));
        writer.body(body);
        for (int i = first; i < std::min(first + edgesPerBody, edgeCount); ++i) {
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

size_t liveHeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void Rounds::module(benchmark::State& state, const Round& round)
{
    const double seconds = round.seconds();
    mModule.push_back(seconds);
    state.SetIterationTime(seconds);
}

void Rounds::report(benchmark::State& state, int edgeCount, const char* floorName) const
{
    const double moduleNs = median(mModule) * 1e9 / edgeCount;
    state.counters["ns_per_edge"] = moduleNs;
    if (!mFloor.empty()) {
        const double floorNs = median(mFloor) * 1e9 / edgeCount;
        state.counters[std::string(floorName) + "_ns_per_edge"] = floorNs;
        state.counters["ratio_to_" + std::string(floorName)] = floorNs > 0.0 ? moduleNs / floorNs : 0.0;
    }
    if (mBaseline.empty())
        return;
    const double baselineNs = median(mBaseline) * 1e9 / edgeCount;
    state.counters["baseline_ns_per_edge"] = baselineNs;
    state.counters["ratio"] = baselineNs > 0.0 ? moduleNs / baselineNs : 0.0;
}

}
