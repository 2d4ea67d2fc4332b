// Speed of proposing the next free label of a new section symbol: on the plate's sheet 10
// layouts hold 100 or 1,000 section lines between them, each of two points whose labels take
// the next two default names, so that the search reads every line and the free index is the one
// after the last. Each search is timed in turn with a plain baseline: the same layouts walked
// and every entity opened for read and closed, with no labels read or names looked up (what
// any search over the drawing costs, at least). The counters give the time of a whole search,
// the baseline's and their ratio. The aim: the search among 1,000 symbols on 10 layouts within
// 10 ms. The time the sheet took to make is given too (setup_s), so that a set-up growing faster
// than the number of lines (each new line making the style relabel the lines before) shows.
#include "BenchModuleHost.h"
#include "TyHvPlateSheet.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbSectionViewStyle.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyDbViewSymbolLabels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kLayoutCount = 10;

// The sheet, its layouts' blocks and the section lines on them, labelled once all are in.
class LabelledSheet {
public:
    explicit LabelledSheet(int symbolCount) : mpDatabase(std::make_unique<TyDbDatabase>())
    {
        mpDatabase->setMeasurement(TyDb::kMetric);
        if (TyHvPlateSheet::prepare(*mpDatabase, mSheet) != Tyrn::eOk || !addLayouts())
            return;
        std::vector<TyDbObjectId> symbolIds;
        for (int k = 0; k < symbolCount; ++k)
            symbolIds.push_back(addSymbol(mBlockIds[size_t(k % kLayoutCount)], k));
        mMade = std::none_of(symbolIds.begin(), symbolIds.end(), [](const TyDbObjectId& id) { return id.isNull(); })
                && labelSymbols(symbolIds);
        mExpected = defaultName(2 * symbolCount + 1);
    }

    bool made() const { return mMade; }
    const TyDbObjectId& styleId() const { return mSheet.sectionStyleId; }
    const TyString& expected() const { return mExpected; }
    TyDbDatabase& database() const { return *mpDatabase; }

private:
    bool addLayouts()
    {
        TyDbObjectPointer<TyDbLayout> pLayout(mSheet.layoutId, TyDb::kForRead);
        if (pLayout.openStatus() != Tyrn::eOk)
            return false;
        mBlockIds.push_back(pLayout->getBlockTableRecordId());
        pLayout.close();
        for (int i = 1; i < kLayoutCount; ++i) {
            TyDbObjectId layoutId;
            TyDbObjectId blockId;
            const TyString name = TyString::format(u"Sheet%d", i);
            if (tydbLayoutManager()->createLayout(name, layoutId, blockId, mpDatabase.get()) != Tyrn::eOk)
                return false;
            mBlockIds.push_back(blockId);
        }
        return true;
    }

    TyDbObjectId addSymbol(const TyDbObjectId& blockId, int k)
    {
        auto* pSymbol = new TyDbSectionSymbol;
        pSymbol->setSymbolStyleId(mSheet.sectionStyleId);
        pSymbol->setSectionPoints({{10.0 * k, 0, 0}, {10.0 * k, 20, 0}});
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        TyDbObjectId id;
        if (pBlock.openStatus() != Tyrn::eOk || pBlock->appendTyDbEntity(id, pSymbol) != Tyrn::eOk) {
            delete pSymbol;
            return TyDbObjectId();
        }
        pSymbol->close();
        return id;
    }

    // Line k takes the default names 2k + 1 and 2k + 2.
    bool labelSymbols(const std::vector<TyDbObjectId>& symbolIds)
    {
        for (size_t k = 0; k < symbolIds.size(); ++k) {
            TyArray<TyString> labels;
            labels.append(defaultName(int(2 * k + 1)));
            labels.append(defaultName(int(2 * k + 2)));
            TyDbObjectPointer<TyDbSectionSymbol> pSymbol(symbolIds[k], TyDb::kForWrite);
            if (pSymbol.openStatus() != Tyrn::eOk || pSymbol->setLabelNames(labels) != Tyrn::eOk)
                return false;
        }
        return true;
    }

    TyString defaultName(int index) const
    {
        TyDbObjectPointer<TyDbSectionViewStyle> pStyle(mSheet.sectionStyleId, TyDb::kForRead);
        return pStyle.openStatus() == Tyrn::eOk ? pStyle->defaultViewName(index) : TyString();
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyHvPlateSheet::Sheet mSheet;
    std::vector<TyDbObjectId> mBlockIds;
    TyString mExpected;
    bool mMade = false;
};

// The plain walk: every entity of every layout opened for read and closed.
int openEveryEntity(const TyDbDatabase& database)
{
    int opened = 0;
    TyDbObjectPointer<TyDbDictionary> pLayouts(database.layoutDictionaryId(), TyDb::kForRead);
    std::unique_ptr<TyDbDictionaryIterator> pLayout(pLayouts->newIterator());
    for (; !pLayout->done(); pLayout->next()) {
        TyDbObjectPointer<TyDbLayout> pOpened(pLayout->objectId(), TyDb::kForRead);
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pOpened->getBlockTableRecordId(), TyDb::kForRead);
        TyDbBlockTableRecordIterator* pRaw = nullptr;
        pBlock->newIterator(pRaw);
        std::unique_ptr<TyDbBlockTableRecordIterator> pEntities(pRaw);
        for (; !pEntities->done(); pEntities->step()) {
            TyDbObjectId entityId;
            pEntities->getEntityId(entityId);
            TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
            opened += pEntity.openStatus() == Tyrn::eOk ? 1 : 0;
        }
    }
    return opened;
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

void BM_NextSectionSymbolLabel(benchmark::State& state)
{
    bench::startModuleHost();
    const auto setUpStart = std::chrono::steady_clock::now();
    const LabelledSheet sheet(int(state.range(0)));
    const double setUpSeconds = secondsSince(setUpStart);
    if (!sheet.made()) {
        state.SkipWithError("the section lines could not be made");
        return;
    }
    std::vector<double> rounds;
    std::vector<double> baseline;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TyString label;
        const Tyrn::ErrorStatus es = tydbGetNextSectionSymbolLabel(sheet.styleId(), label);
        rounds.push_back(secondsSince(start));
        state.SetIterationTime(rounds.back());
        const auto baselineStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(openEveryEntity(sheet.database()));
        baseline.push_back(secondsSince(baselineStart));
        if (es != Tyrn::eOk || !(label == sheet.expected()))
            state.SkipWithError("the label proposed is not the one after the last line's");
    }
    state.counters["ms_per_search"] = median(rounds) * 1e3;
    state.counters["baseline_ms"] = median(baseline) * 1e3;
    state.counters["ratio"] = median(baseline) > 0.0 ? median(rounds) / median(baseline) : 0.0;
    state.counters["setup_s"] = setUpSeconds;
}

}

BENCHMARK(BM_NextSectionSymbolLabel)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
