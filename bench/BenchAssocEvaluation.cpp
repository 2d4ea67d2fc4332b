// Speed of the association framework's evaluation: a changed action that 1, 10 or 100 actions
// follow, each reading it directly or each reading the one before it in a chain, evaluated
// through the top-level network; and a drag of 100 samples of a line whose action 10 actions
// follow. Each is timed round by round in turn with a plain baseline that opens each action
// for write and sets its state there and back; the counters give the time per evaluated action
// and the ratio to the baseline's time per action. The aims: at most 100 us per evaluated
// action, flat as the count grows.
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocActionBody.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocDragDriver.h"
#include "assoc/TyDbAssocHost.h"
#include "assoc/TyDbAssocManager.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

// A body that does nothing but come up to date, so that the framework's own work is timed.
class BenchBody : public TyDbAssocActionBody {
public:
    TYRX_DECLARE_MEMBERS(BenchBody);
};

TYRX_DXF_DEFINE_MEMBERS(BenchBody, TyDbAssocActionBody, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYASSOCBENCHBODY", u"TyAssocBench");

namespace {

void startHost()
{
    static const bool started = [] {
        tyrxInitRuntime();
        tyassocInitHost();
        BenchBody::rxInit();
        tyrxBuildClassHierarchy();
        return true;
    }();
    (void)started;
}

// A drawing with a line, the action that reads and writes it, and the actions that follow
// that action: each reads it (`chained` false) or the one made before it.
class Followers {
public:
    Followers(int followerCount, bool chained)
    {
        mLead = newAction();
        mLine = newLine();
        depend(mLead, mLine, true, true);
        TyDbObjectId previous = mLead;
        for (int i = 0; i < followerCount; ++i) {
            const TyDbObjectId follower = newAction();
            depend(follower, chained ? previous : mLead, true, false);
            previous = follower;
            mFollowers.push_back(follower);
        }
        TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get());
    }

    TyDbDatabase* database() { return mpDatabase.get(); }
    TyDbObjectId lead() const { return mLead; }
    TyDbObjectId line() const { return mLine; }
    const std::vector<TyDbObjectId>& followers() const { return mFollowers; }

private:
    TyDbObjectId newAction()
    {
        TyDbObjectId actionId;
        TyDbObjectId bodyId;
        TyDbAssocAction::createActionAndActionBody(mpDatabase->modelSpaceId(), BenchBody::desc(), actionId, bodyId);
        return actionId;
    }
    TyDbObjectId newLine()
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
        auto* pLine = new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
        TyDbObjectId id;
        pSpace->appendTyDbEntity(id, pLine);
        pLine->close();
        return id;
    }
    void depend(TyDbObjectId actionId, TyDbObjectId objectId, bool read, bool write)
    {
        auto* pDependency = new TyDbAssocDependency;
        TyDbObjectId dependencyId;
        mpDatabase->addTyDbObject(dependencyId, pDependency);
        pDependency->setIsReadDependency(read);
        pDependency->setIsWriteDependency(write);
        pDependency->close();
        TyDbObjectPointer<TyDbAssocAction>(actionId, TyDb::kForWrite)->addDependency(dependencyId);
        TyDbObjectPointer<TyDbAssocDependency>(dependencyId, TyDb::kForWrite)->attachToObject(objectId);
    }

    std::unique_ptr<TyDbDatabase> mpDatabase = std::make_unique<TyDbDatabase>();
    TyDbObjectId mLead;
    TyDbObjectId mLine;
    std::vector<TyDbObjectId> mFollowers;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The plain work of touching each action once: open it for write, set its state and back.
void touchEach(Followers& drawing)
{
    std::vector<TyDbObjectId> actions = drawing.followers();
    actions.push_back(drawing.lead());
    for (const TyDbObjectId& id : actions) {
        TyDbObjectPointer<TyDbAssocAction> pAction(id, TyDb::kForWrite);
        pAction->setStatus(kChangedDirectlyAssocStatus, false);
        pAction->setStatus(kIsUpToDateAssocStatus, false);
    }
}

void report(benchmark::State& state, const std::vector<double>& rounds, const std::vector<double>& baseline,
            int actionCount)
{
    const double perAction = median(rounds) * 1e6 / actionCount;
    const double baselinePerAction = median(baseline) * 1e6 / actionCount;
    state.counters["us_per_action"] = perAction;
    state.counters["baseline_us_per_action"] = baselinePerAction;
    state.counters["ratio"] = baselinePerAction > 0.0 ? perAction / baselinePerAction : 0.0;
}

void evaluateFollowers(benchmark::State& state, bool chained)
{
    startHost();
    const int followerCount = int(state.range(0));
    Followers drawing(followerCount, chained);
    std::vector<double> rounds;
    std::vector<double> baseline;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TyDbObjectPointer<TyDbAssocAction>(drawing.lead(), TyDb::kForWrite)->setStatus(kChangedDirectlyAssocStatus);
        TyDbAssocManager::evaluateTopLevelNetwork(drawing.database());
        rounds.push_back(secondsSince(start));
        state.SetIterationTime(rounds.back());
        const auto baselineStart = std::chrono::steady_clock::now();
        touchEach(drawing);
        baseline.push_back(secondsSince(baselineStart));
    }
    report(state, rounds, baseline, followerCount + 1);
}

void BM_EvaluateDirectFollowers(benchmark::State& state)
{
    evaluateFollowers(state, false);
}

void BM_EvaluateChainedFollowers(benchmark::State& state)
{
    evaluateFollowers(state, true);
}

// A whole drag of 100 samples and its end, per evaluated action of all samples.
void BM_DragWithFollowers(benchmark::State& state)
{
    startHost();
    const int followerCount = int(state.range(0));
    constexpr int kSamples = 100;
    Followers drawing(followerCount, false);
    std::vector<double> rounds;
    std::vector<double> baseline;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TyDbAssocDragDriver drag;
        Tyrn::ErrorStatus es = drag.start({drawing.line()});
        for (int i = 1; i <= kSamples && es == Tyrn::eOk; ++i)
            es = drag.sample(TyGeMatrix3d::translation(TyGeVector3d(0.01 * i, 0, 0)));
        if (es == Tyrn::eOk)
            es = drag.end();
        if (es != Tyrn::eOk) {
            state.SkipWithError("the drag failed");
            return;
        }
        rounds.push_back(secondsSince(start));
        state.SetIterationTime(rounds.back());
        const auto baselineStart = std::chrono::steady_clock::now();
        for (int i = 0; i <= kSamples; ++i)
            touchEach(drawing);
        baseline.push_back(secondsSince(baselineStart));
    }
    report(state, rounds, baseline, (followerCount + 1) * (kSamples + 1));
}

}

BENCHMARK(BM_EvaluateDirectFollowers)->Arg(1)->Arg(10)->Arg(100)->UseManualTime();
BENCHMARK(BM_EvaluateChainedFollowers)->Arg(1)->Arg(10)->Arg(100)->UseManualTime();
BENCHMARK(BM_DragWithFollowers)->Arg(10)->UseManualTime()->Iterations(20);

BENCHMARK_MAIN();
