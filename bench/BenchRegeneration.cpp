// Speed of a whole regeneration of a drawing view: a result of 1k to 100k edges read into the
// output sink over the view's geometry block, the first time into an empty block and again
// over the entities of the previous regeneration. The aim is at most 1 us per edge, flat as
// the count grows.
#include "TyHvRecordingEventReactor.h"
#include "TyHvResultStreamWriter.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "imported/TyDbHalvornMappings.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "md/TyMdHost.h"
#include "output/TyDbViewRepOutput.h"
#include "output/TyHvResultReader.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>

// Makes the view's logical tree, as the view does before its first regeneration.
class TyDbImpViewRepTestPeer {
public:
    static TyDbViewRepLogical* logical(TyDbImpViewRep& imp) { return imp._logical(); }
};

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

class LayerNamingEvents : public TyHvRecordingEventReactor {
public:
    void getViewEdgeLayerName(int32_t edgeStyleType, TyString& name) override
    {
        name = TyString(u"VE_") + TyString::fromUtf8(std::to_string(edgeStyleType));
    }
};

void startHost()
{
    static const bool started = [] {
        tyrxInitRuntime();
        tymdInitHost();
        TyDbViewRepDetailDefinition::rxInit();
        TyDbViewRep::rxInit();
        TyDbHalvornMappings::rxInit();
        tyrxBuildClassHierarchy();
        TyDbHalvornMappingsUtil::initializeViewRepEdgeLayerInfo();
        static LayerNamingEvents events;
        TyHalvornEventReactorMgr::setHalvornEventReactor(&events);
        return true;
    }();
    (void)started;
}

// A metric drawing with one view (left open for write) and its empty geometry block.
class ViewDrawing {
public:
    ViewDrawing() : mpDatabase(std::make_unique<TyDbDatabase>())
    {
        mpDatabase->setMeasurement(TyDb::kMetric);
        auto* pView = new TyDbViewRep;
        TyDbObjectPointer<TyDbDictionary> pDictionary(mpDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectId viewId;
        pDictionary->setAt(u"BENCHVIEW", pView, viewId);
        mpView = pView;
        TyDbImpViewRepTestPeer::logical(*TyDbImpViewRep::of(mpView));
        TyDbObjectPointer<TyDbBlockTable> pBlocks(mpDatabase->blockTableId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock;
        pBlock.create();
        pBlock->setName(u"BENCHVIEW_GEOMETRY");
        pBlocks->add(mBlockId, pBlock.object());
    }
    ~ViewDrawing() { mpView->close(); }

    // One regeneration as the view drives it; false when the result did not read whole.
    bool regenerate(const std::vector<uint8_t>& stream)
    {
        TyDbBlockTableRecord* pBlock = nullptr;
        if (tydbOpenObject(pBlock, mBlockId, TyDb::kForWrite) != Tyrn::eOk)
            return false;
        TyDbViewRepOutput sink(TyDbImpViewRep::of(mpView), nullptr, pBlock);
        sink.setReferenceLineType(TyDbViewProp::kAsParts);
        tybr::DVO::ResultReader reader(stream.data(), stream.size(), &sink);
        reader.readAll();
        sink.applyDrawOrder();
        benchmark::DoNotOptimize(sink.maxPoint());
        pBlock->close();
        return reader.status() == Tyrn::eOk;
    }

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbViewRep* mpView = nullptr;
    TyDbObjectId mBlockId;
};

void setPerEdge(benchmark::State& state, int edgeCount)
{
    state.counters["per_edge"] = benchmark::Counter(double(edgeCount),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RegenerateIntoEmptyBlock(benchmark::State& state)
{
    startHost();
    const int edgeCount = int(state.range(0));
    const std::vector<uint8_t> stream = resultOfEdges(edgeCount);
    for (auto _ : state) {
        state.PauseTiming();
        auto pDrawing = std::make_unique<ViewDrawing>();
        state.ResumeTiming();
        if (!pDrawing->regenerate(stream)) {
            state.SkipWithError("the result did not read whole");
            return;
        }
        state.PauseTiming();
        pDrawing.reset();
        state.ResumeTiming();
    }
    setPerEdge(state, edgeCount);
}

void BM_RegenerateOverPreviousEntities(benchmark::State& state)
{
    startHost();
    const int edgeCount = int(state.range(0));
    const std::vector<uint8_t> stream = resultOfEdges(edgeCount);
    ViewDrawing drawing;
    drawing.regenerate(stream);
    for (auto _ : state) {
        if (!drawing.regenerate(stream)) {
            state.SkipWithError("the result did not read whole");
            return;
        }
    }
    setPerEdge(state, edgeCount);
}

}

BENCHMARK(BM_RegenerateIntoEmptyBlock)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateOverPreviousEntities)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
