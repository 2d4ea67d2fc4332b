// The extents of a sheet's view curves: getViewBlockCurveExtents over a layout block holding 100
// view blocks, their curves spread evenly (every eighth one an arc), beside a plain walk of the
// same blocks that opens each curve and adds its transformed geometric extents. Measured per
// curve at 1,000 to 100,000 curves: the aim is at most 0.5 us a curve, flat with their number.
#include "BenchModuleHost.h"
#include "BenchSupport.h"

#include "db/TyDbArc.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbExtents.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeMatrix3d.h"
#include "viewutil/TyDbViewRepUtilImages.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kViews = 100;

// A metric drawing whose sheet block holds one reference per view block, placed side by side.
class Sheet {
public:
    explicit Sheet(int curveCount) : mpDatabase(std::make_unique<TyDbDatabase>())
    {
        mpDatabase->setMeasurement(TyDb::kMetric);
        tydbHostApplicationServices()->setWorkingDatabase(mpDatabase.get());
        mSheetId = addBlock(u"SHEET");
        for (int view = 0; view < kViews; ++view) {
            const TyDbObjectId viewBlock = addBlock((u"VIEW" + std::u16string(1, char16_t(u'A' + view % 26)) +
                                                     std::u16string(1, char16_t(u'A' + view / 26))).c_str());
            fill(viewBlock, curveCount / kViews);
            mViewBlocks.push_back(viewBlock);
            auto* pReference = new TyDbBlockReference(TyGePoint3d(view * 150.0, 0, 0), viewBlock);
            TyDbObjectPointer<TyDbBlockTableRecord> pSheet(mSheetId, TyDb::kForWrite);
            TyDbObjectId id;
            pSheet->appendTyDbEntity(id, pReference);
            pReference->close();
        }
    }
    ~Sheet() { tydbHostApplicationServices()->setWorkingDatabase(nullptr); }

    TyDbObjectId sheet() const { return mSheetId; }

    // The plain walk: each view block through its reference's transform, each curve opened and
    // its geometric extents transformed and added.
    [[gnu::noinline]] TyDbExtents plainExtents(const TyGeMatrix3d& transform) const
    {
        TyDbExtents extents;
        TyDbObjectPointer<TyDbBlockTableRecord> pSheet(mSheetId, TyDb::kForRead);
        for (const TyDbObjectId& referenceId : pSheet->entityIds()) {
            TyDbObjectPointer<TyDbBlockReference> pReference(referenceId, TyDb::kForRead);
            const TyGeMatrix3d toSheet = transform * pReference->blockTransform();
            TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pReference->blockTableRecord(), TyDb::kForRead);
            for (const TyDbObjectId& id : pBlock->entityIds()) {
                TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
                TyDbExtents own;
                if (pEntity->getGeomExtents(own) != Tyrn::eOk)
                    continue;
                own.transformBy(toSheet);
                extents.addExt(own);
            }
        }
        return extents;
    }

private:
    TyDbObjectId addBlock(const char16_t* name)
    {
        TyDbObjectPointer<TyDbBlockTable> pTable(mpDatabase->blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(name);
        TyDbObjectId id;
        pTable->add(id, pBlock);
        pBlock->close();
        return id;
    }

    void fill(const TyDbObjectId& blockId, int count)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        for (int i = 0; i < count; ++i) {
            TyDbEntity* pCurve = i % 8 == 7
                ? static_cast<TyDbEntity*>(new TyDbArc(TyGePoint3d(i % 100, i / 100, 0), TyGeVector3d::kZAxis, 2.0, 0.0, 3.0))
                : new TyDbLine(TyGePoint3d(i % 100, i / 100, 0), TyGePoint3d(i % 100 + 1.0, i / 100 + 0.5, 0));
            TyDbObjectId id;
            pBlock->appendTyDbEntity(id, pCurve);
            pCurve->close();
        }
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbObjectId mSheetId;
    std::vector<TyDbObjectId> mViewBlocks;
};

void BM_ViewBlockCurveExtentsPerCurve(benchmark::State& state)
{
    bench::startModuleHost();
    const int curveCount = int(state.range(0));
    const Sheet sheet(curveCount);
    const TyGeMatrix3d toPaper = TyGeMatrix3d::scaling(0.5);
    bench::Rounds rounds;
    for (auto _ : state) {
        TyDbExtents extents;
        {
            const bench::Round round;
            TyDbViewRepUtil::getViewBlockCurveExtents(sheet.sheet(), TyDbObjectId(), toPaper, extents);
            rounds.module(state, round);
        }
        benchmark::DoNotOptimize(extents);
        const bench::Round round;
        TyDbExtents plain = sheet.plainExtents(toPaper);
        rounds.baseline(round);
        benchmark::DoNotOptimize(plain);
    }
    rounds.report(state, curveCount);
}

}

BENCHMARK(BM_ViewBlockCurveExtentsPerCurve)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(5);

BENCHMARK_MAIN();
