// Speed of views following their parent: on the plate's sheet a base view that 1, 10 or 100
// projected views follow, each made from the base view (directly) or from the view made before
// it (in a chain), through the module's view creation. A round moves the base view's border as
// the user's move does and evaluates the top-level network, which carries every follower onto
// its alignment line; a drag runs 100 samples of the base border and its end over 10 direct
// followers. Each round is followed by a round of its plain baseline, timed in turn: every
// border of the drawing opened for write and moved by the same step and back, without telling
// the actions (what moving each view by hand costs, at least). The counters give the time per
// evaluated action, the baseline's per border and their ratio. The aims: at most 100 us per
// evaluated action, flat as the count grows.
#include "BenchModuleHost.h"
#include "BenchSupport.h"
#include "TyHvPlateSheet.h"
#include "assoc/TyDbAssocDependencyNotificationDisabler.h"
#include "assoc/TyDbAssocDragDriver.h"
#include "assoc/TyDbAssocManager.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepHelper.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The drawing: the base view and its followers, the current document's while it lives.
class FollowingViews {
public:
    FollowingViews(int followerCount, bool chained) : mpDatabase(std::make_unique<TyDbDatabase>())
    {
        mpDatabase->setMeasurement(TyDb::kMetric);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(mpDatabase.get());
        TyHvPlateSheet::Sheet sheet;
        if (TyHvPlateSheet::prepare(*mpDatabase, sheet) != Tyrn::eOk)
            return;
        TyDbObjectId parentId = makeView(sheet, TyHvPlateSheet::kBase, TyDbObjectId());
        mBaseViewId = parentId;
        for (int i = 0; i < followerCount && !parentId.isNull(); ++i) {
            const TyDbObjectId followerId = makeView(sheet, TyHvPlateSheet::kProjected, parentId);
            if (chained)
                parentId = followerId;
        }
        mMade = int(mBorderIds.size()) == followerCount + 1;
        TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get());
    }
    ~FollowingViews() { tydbHostApplicationServices()->setCurrentDocumentDatabase(nullptr); }

    bool made() const { return mMade; }
    TyDbDatabase* database() { return mpDatabase.get(); }
    TyDbObjectId baseBorder() const { return mBorderIds.front(); }
    const std::vector<TyDbObjectId>& borders() const { return mBorderIds; }

private:
    TyDbObjectId makeView(const TyHvPlateSheet::Sheet& sheet, TyHvPlateSheet::PlateView view,
                          const TyDbObjectId& parentId)
    {
        TyHvPlateSheet::Record record(sheet, view, parentId.isNull() ? TyDbObjectId() : mBaseViewId);
        record.info().setParentViewRepId(parentId);
        TyDbObjectId viewId;
        if (TyDbViewRepHelper::createViewRep(&record.info(), viewId) != Tyrn::eOk)
            return TyDbObjectId();
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() == Tyrn::eOk)
            mBorderIds.push_back(TyDbImpViewRep::of(pView.object())->viewBorderId());
        return viewId;
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbObjectId mBaseViewId;
    std::vector<TyDbObjectId> mBorderIds;
    bool mMade = false;
};

Tyrn::ErrorStatus moveBorder(const TyDbObjectId& borderId, const TyGeMatrix3d& step)
{
    TyDbObjectPointer<TyDbEntity> pBorder(borderId, TyDb::kForWrite);
    if (pBorder.openStatus() != Tyrn::eOk)
        return pBorder.openStatus();
    return pBorder->transformBy(step);
}

// The plain work: each border moved by the step and back, the actions not told.
void moveEachThereAndBack(const FollowingViews& drawing, const TyGeMatrix3d& step)
{
    TyDbAssocDependencyNotificationDisabler quiet;
    for (const TyDbObjectId& borderId : drawing.borders()) {
        moveBorder(borderId, step);
        moveBorder(borderId, step.inverse());
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void report(benchmark::State& state, const std::vector<double>& rounds, const std::vector<double>& baseline,
            int evaluatedActions, int borders)
{
    const double perAction = median(rounds) * 1e6 / evaluatedActions;
    const double baselinePerBorder = median(baseline) * 1e6 / borders;
    state.counters["us_per_action"] = perAction;
    state.counters["baseline_us_per_border"] = baselinePerBorder;
    state.counters["ratio"] = baselinePerBorder > 0.0 ? perAction / baselinePerBorder : 0.0;
}

// The rounds move the base view there and back in turn, so that the views stay on the sheet.
TyGeMatrix3d stepOfRound(size_t round)
{
    const double sign = round % 2 == 0 ? 1.0 : -1.0;
    return TyGeMatrix3d::translation(TyGeVector3d(3.0 * sign, 2.0 * sign, 0));
}

void evaluateAfterMove(benchmark::State& state, bool chained)
{
    bench::startModuleHost();
    const int followerCount = int(state.range(0));
    FollowingViews drawing(followerCount, chained);
    if (!drawing.made()) {
        state.SkipWithError("the views could not be made");
        return;
    }
    std::vector<double> rounds;
    std::vector<double> baseline;
    for (auto _ : state) {
        const TyGeMatrix3d step = stepOfRound(rounds.size());
        const bench::Round round;
        Tyrn::ErrorStatus es = moveBorder(drawing.baseBorder(), step);
        if (es == Tyrn::eOk)
            es = TyDbAssocManager::evaluateTopLevelNetwork(drawing.database());
        rounds.push_back(round.seconds());
        state.SetIterationTime(rounds.back());
        if (es != Tyrn::eOk) {
            state.SkipWithError("the move failed");
            return;
        }
        const bench::Round plain;
        moveEachThereAndBack(drawing, step);
        baseline.push_back(plain.seconds());
    }
    report(state, rounds, baseline, followerCount + 1, followerCount + 1);
}

void BM_EvaluateAfterMovingABaseViewFollowedDirectly(benchmark::State& state)
{
    evaluateAfterMove(state, false);
}

void BM_EvaluateAfterMovingABaseViewFollowedInAChain(benchmark::State& state)
{
    evaluateAfterMove(state, true);
}

// A whole drag of the base border: 100 samples and the end, per evaluated action of all of them.
void BM_DragABaseViewFollowedDirectly(benchmark::State& state)
{
    bench::startModuleHost();
    const int followerCount = int(state.range(0));
    constexpr int kSamples = 100;
    FollowingViews drawing(followerCount, false);
    if (!drawing.made()) {
        state.SkipWithError("the views could not be made");
        return;
    }
    std::vector<double> rounds;
    std::vector<double> baseline;
    for (auto _ : state) {
        const double sign = rounds.size() % 2 == 0 ? 1.0 : -1.0;
        const bench::Round round;
        TyDbAssocDragDriver drag;
        Tyrn::ErrorStatus es = drag.start({drawing.baseBorder()});
        for (int i = 1; i <= kSamples && es == Tyrn::eOk; ++i)
            es = drag.sample(TyGeMatrix3d::translation(TyGeVector3d(0.05 * i * sign, 0.02 * i * sign, 0)));
        if (es == Tyrn::eOk)
            es = drag.end();
        rounds.push_back(round.seconds());
        state.SetIterationTime(rounds.back());
        if (es != Tyrn::eOk) {
            state.SkipWithError("the drag failed");
            return;
        }
        const bench::Round plain;
        for (int i = 0; i <= kSamples; ++i)
            moveEachThereAndBack(drawing, stepOfRound(size_t(i)));
        baseline.push_back(plain.seconds());
    }
    report(state, rounds, baseline, (followerCount + 1) * (kSamples + 1), (followerCount + 1) * (kSamples + 1));
}

}

BENCHMARK(BM_EvaluateAfterMovingABaseViewFollowedDirectly)->Arg(1)->Arg(10)->Arg(100)->UseManualTime();
BENCHMARK(BM_EvaluateAfterMovingABaseViewFollowedInAChain)->Arg(1)->Arg(10)->Arg(100)->UseManualTime();
BENCHMARK(BM_DragABaseViewFollowedDirectly)->Arg(10)->UseManualTime()->Iterations(10);

BENCHMARK_MAIN();
