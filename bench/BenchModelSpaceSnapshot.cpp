// Speed of the model-space snapshot and of the exchange files written from it, over model space
// holding 1k to 100k occurrences of one solid through nested blocks (a block of ten references to
// the solid's block, referenced a tenth of the count times from model space):
// - the walk that rebuilds the snapshot, beside a plain walk that opens every reference and
//   solid and keeps each occurrence's path and transform; aim at most 1 us per occurrence, flat
//   as the count grows;
// - the dump after one reference moved (ten occurrences changed) on a current snapshot, beside a
//   plain writing of every occurrence's path and transform into a file; aim at most 0.5 us per
//   occurrence, flat;
// - the second question whether a view is out of date on a current snapshot, which the cache
//   answers, beside the first, which compares.
// Module and baseline rounds are timed in turn, so the ratio holds whatever the machine's load.
#include "BenchModuleHost.h"
#include "BenchSupport.h"
#include "TyHvModelSpaceBuilder.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "pal/TyPal.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtil.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kReferencesPerGroup = 10;

// A metric drawing with a model-space source and the nested assembly of `occurrences`
// occurrences; its manager writes into a folder of its own under the temporary folder.
class AssemblyDrawing {
public:
    explicit AssemblyDrawing(int occurrences) : mpDatabase(std::make_unique<TyDbDatabase>())
    {
        mpDatabase->setMeasurement(TyDb::kMetric);
        TyDbViewRepInfo info;
        info.setDatabase(db());
        info.setSourceType(TyDbViewRep::kModelSpaceSource);
        TyDbObjectId sourceId;
        TyDbViewRepSourceMgrUtil::createViewRepSource(&info, sourceId);
        const TyString folder = TyDbViewRepUtil::getTempDirEndsWithBackSlash() + u"bench_model_space";
        std::filesystem::create_directories(tyToPosixPath(folder));
        mpManager = TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(db(), true, folder);
        mpManager->setDirectory(folder);

        const TyHvModelSpaceBuilder builder(db());
        const TyDbObjectId part = builder.addBlock(u"PART");
        builder.addSolid(part, TyGePoint3d(0, 0, 0), TyGePoint3d(1, 2, 3));
        const TyDbObjectId group = builder.addBlock(u"GROUP");
        for (int i = 0; i < kReferencesPerGroup; ++i)
            builder.addReference(group, part, TyGeMatrix3d::translation(TyGeVector3d(2.0 * i, 0, 0)));
        for (int i = 0; i < occurrences / kReferencesPerGroup; ++i)
            mGroupReferences.push_back(builder.addReference(builder.modelSpace(), group,
                                                            TyGeMatrix3d::translation(TyGeVector3d(0, 5.0 * i, 0))));
    }

    TyDbDatabase* db() const { return mpDatabase.get(); }
    TyDbViewRepModelSpaceViewMgr* manager() const { return mpManager; }
    TyString folder() const { return mpManager->getDirectoryEndsWithBackSlash(); }

    // A view of all of model space, kept in the named-objects dictionary.
    TyDbObjectId addView() const
    {
        TyDbObjectPointer<TyDbDictionary> pDictionary(mpDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbViewRep> pView;
        pView.create();
        TyDbObjectId viewId;
        pDictionary->setAt(u"BENCHVIEW", pView.object(), viewId);
        return viewId;
    }

    // Moves the middle reference of model space along x, back and forth from one call to the next.
    void moveOneReference()
    {
        mMoved = !mMoved;
        const TyHvModelSpaceBuilder builder(db());
        builder.move(mGroupReferences[mGroupReferences.size() / 2], TyGeVector3d(mMoved ? 1.0 : -1.0, 0, 0));
    }

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbViewRepModelSpaceViewMgr* mpManager = nullptr;
    std::vector<TyDbObjectId> mGroupReferences;
    bool mMoved = false;
};

// One occurrence as the plain walk keeps it.
struct PlainOccurrence {
    std::vector<TyDbObjectId> path;
    TyDbObjectId body;
    TyGeMatrix3d transform;
};

// The plain walk: every entity of the block opened for read, references followed into their
// blocks with their transforms composed, every other entity kept as a body occurrence.
void plainWalk(const TyDbObjectId& blockId, std::vector<TyDbObjectId>& path, const TyGeMatrix3d& transform,
               std::vector<PlainOccurrence>& found)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    TyDbBlockTableRecordIterator* pIterator = nullptr;
    pBlock->newIterator(pIterator);
    const std::unique_ptr<TyDbBlockTableRecordIterator> pEntities(pIterator);
    for (; !pEntities->done(); pEntities->step()) {
        TyDbObjectId id;
        pEntities->getEntityId(id);
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
        const auto* pReference = TyDbBlockReference::cast(pEntity.object());
        if (!pReference) {
            found.push_back({path, id, transform});
            continue;
        }
        const TyDbObjectId referenced = pReference->blockTableRecord();
        const TyGeMatrix3d inner = transform * pReference->blockTransform();
        pEntity.close();
        path.push_back(id);
        plainWalk(referenced, path, inner, found);
        path.pop_back();
    }
}

[[gnu::noinline]] size_t plainSnapshot(TyDbDatabase* pDb)
{
    std::vector<PlainOccurrence> found;
    std::vector<TyDbObjectId> path;
    plainWalk(pDb->modelSpaceId(), path, TyGeMatrix3d::kIdentity, found);
    return found.size();
}

// The plain file: every occurrence's path handles and its sixteen transform entries.
[[gnu::noinline]] bool plainWrite(const std::vector<PlainOccurrence>& occurrences, const std::string& path)
{
    std::vector<uint8_t> bytes;
    const auto append = [&bytes](const void* pValue, size_t size) {
        const auto* pBytes = static_cast<const uint8_t*>(pValue);
        bytes.insert(bytes.end(), pBytes, pBytes + size);
    };
    for (const PlainOccurrence& occurrence : occurrences) {
        for (const TyDbObjectId& id : occurrence.path) {
            const uint64_t handle = id.handle().value();
            append(&handle, sizeof handle);
        }
        append(occurrence.transform.entry, sizeof occurrence.transform.entry);
    }
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    return std::fclose(pFile) == 0 && written;
}

// The medians of module and baseline rounds per occurrence, and their ratio.
class Timings {
public:
    void module(const bench::Round& round) { mModule.push_back(round.seconds()); }
    void baseline(const bench::Round& round) { mBaseline.push_back(round.seconds()); }
    void report(benchmark::State& state, int occurrences)
    {
        const double moduleNs = median(mModule) * 1e9 / occurrences;
        const double baselineNs = median(mBaseline) * 1e9 / occurrences;
        state.counters["ns_per_occurrence"] = moduleNs;
        state.counters["baseline_ns_per_occurrence"] = baselineNs;
        state.counters["ratio"] = baselineNs > 0.0 ? moduleNs / baselineNs : 0.0;
    }

private:
    static double median(std::vector<double> values)
    {
        if (values.empty())
            return 0.0;
        std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
        return values[values.size() / 2];
    }

    std::vector<double> mModule;
    std::vector<double> mBaseline;
};

[[gnu::noinline]] size_t snapshotNow(TyDbViewRepModelSpaceViewMgr* pManager)
{
    return pManager->getOccurrenceSnapshot()->getOccurrences().size();
}

void BM_SnapshotWalk(benchmark::State& state)
{
    bench::startModuleHost();
    const int occurrences = int(state.range(0));
    AssemblyDrawing drawing(occurrences);
    if (snapshotNow(drawing.manager()) != size_t(occurrences) || plainSnapshot(drawing.db()) != size_t(occurrences)) {
        state.SkipWithError("the walks did not meet every occurrence");
        return;
    }
    Timings timings;
    for (auto _ : state) {
        drawing.manager()->setSnapshotNeedUpdate(true);
        const bench::Round round;
        benchmark::DoNotOptimize(snapshotNow(drawing.manager()));
        timings.module(round);
        state.SetIterationTime(round.seconds());
        const bench::Round baselineRound;
        benchmark::DoNotOptimize(plainSnapshot(drawing.db()));
        timings.baseline(baselineRound);
    }
    timings.report(state, occurrences);
}

// The stored snapshot is the one before the first move; every round moves the one reference
// (back or forth), lets the snapshot be rebuilt outside the timing and times the dump. The
// body file exists from the first dump, so no round writes it again.
void BM_DumpAfterMovingOneReference(benchmark::State& state)
{
    bench::startModuleHost();
    const int occurrences = int(state.range(0));
    AssemblyDrawing drawing(occurrences);
    TyDbViewRepSourceMgrUtil::setModelSpaceViewSnapshot(drawing.db(), *drawing.manager()->getOccurrenceSnapshot());
    if (drawing.manager()->dumpToSAB(true, {}, 0) != Tyrn::eOk) {
        state.SkipWithError("the first dump failed");
        return;
    }
    std::vector<PlainOccurrence> plain;
    for (const TyDbViewRepModelSpaceOccurrence& occurrence : drawing.manager()->getOccurrenceSnapshot()->getOccurrences()) {
        PlainOccurrence copy{{}, occurrence.bodyObjId(), occurrence.transform()};
        for (const TyDbViewRepModelSpaceBodyPathSegment& segment : occurrence.bodyPath())
            copy.path.push_back(segment.objectId);
        plain.push_back(std::move(copy));
    }
    const std::string plainFile = tyToPosixPath(drawing.folder() + u"plain.bin");
    Timings timings;
    for (auto _ : state) {
        drawing.moveOneReference();
        snapshotNow(drawing.manager());
        const bench::Round round;
        if (drawing.manager()->dumpToSAB(false, {}, 0) != Tyrn::eOk) {
            state.SkipWithError("a dump failed");
            return;
        }
        timings.module(round);
        state.SetIterationTime(round.seconds());
        const bench::Round baselineRound;
        plainWrite(plain, plainFile);
        timings.baseline(baselineRound);
    }
    timings.report(state, occurrences);
}

// Whether a view is out of date, asked twice of a current snapshot: the first question compares
// the view's part of the snapshot with the stored one (the baseline), the second comes from what
// the first left in the cache. The snapshot is rebuilt outside the timing.
void BM_SecondDirtyQuestion(benchmark::State& state)
{
    bench::startModuleHost();
    const int occurrences = int(state.range(0));
    AssemblyDrawing drawing(occurrences);
    TyDbViewRepModelSpaceViewMgr* pManager = drawing.manager();
    TyDbViewRepSourceMgrUtil::setModelSpaceViewSnapshot(drawing.db(), *pManager->getOccurrenceSnapshot());
    const TyDbObjectId viewId = drawing.addView();
    Timings timings;
    for (auto _ : state) {
        pManager->clearMapViewRepObjId2Dirty();
        const bench::Round firstRound;
        const bool first = pManager->isModelSpaceViewDirty(viewId, false);
        timings.baseline(firstRound);
        const bench::Round round;
        const bool second = pManager->isModelSpaceViewDirty(viewId, false);
        timings.module(round);
        state.SetIterationTime(round.seconds());
        if (first || second) {
            state.SkipWithError("the view reads as out of date");
            return;
        }
    }
    timings.report(state, occurrences);
}

void sizes(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}

BENCHMARK(BM_SnapshotWalk)->Apply(sizes);
BENCHMARK(BM_DumpAfterMovingOneReference)->Apply(sizes);
BENCHMARK(BM_SecondDirtyQuestion)->Apply(sizes);

BENCHMARK_MAIN();
