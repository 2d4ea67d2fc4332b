// The evaluation of association networks: order, transitive marking, cycles, erasing, callbacks,
// dependency evaluation, substitutes, drags and the clone hooks.
#include "TyDbAssocTestFixture.h"
#include "TyHvRecordingEvaluationCallback.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocActionBody.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocDragDriver.h"
#include "assoc/TyDbAssocManager.h"
#include "assoc/TyDbAssocNetwork.h"
#include "assoc/TyDbAssocObjectPointer.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <functional>
#include <map>
#include <memory>

namespace {

// What the evaluation bodies of a test do and where they write what happens to them.
struct EvalWorld {
    // Bodies append here, and several tests hand the same vector to a recording callback, so
    // framework calls and callback events land in one list whose order can be compared.
    std::vector<std::string> trace;
    std::map<TyDbObjectId, std::string> names;
    // Keyed by the id of the body, not of the action: evaluateOverride() looks itself up with
    // objectId(). The names above are keyed by the ids of actions, lines and dependencies instead.
    std::map<TyDbObjectId, std::function<void(TyDbAssocActionBody*)>> onEvaluate;
    std::map<TyDbObjectId, std::function<void(TyDbIdMapping&, TyDbObjectIdArray&)>> onAddMore;

    // An id that was given no name comes out as "?", so an unexpected participant shows up in a
    // trace comparison instead of being lost.
    std::string nameOf(TyDbObjectId id) const
    {
        const auto it = names.find(id);
        return it == names.end() ? std::string("?") : it->second;
    }
};

// The framework creates the bodies from their class descriptor, which leaves no place to pass them
// the running test's world. The bodies use this pointer unchecked, so they may be called only
// between SetUp() and TearDown() of EvaluationTest.
EvalWorld* gpWorld = nullptr;

}

// A body that writes a line for each thing the framework asks of it and does what its test set.
class EvalBody : public TyDbAssocActionBody {
public:
    TYRX_DECLARE_MEMBERS(EvalBody);

    // The trace line is written before the handler runs, so whatever the handler records follows
    // its "evaluate" line. Without a handler the body leaves its status alone, and the tests then
    // see what the framework makes of it.
    void evaluateOverride() override
    {
        gpWorld->trace.push_back("evaluate " + gpWorld->nameOf(parentAction()));
        if (const auto it = gpWorld->onEvaluate.find(objectId()); it != gpWorld->onEvaluate.end())
            it->second(this);
    }
    // Sets no status on the dependency, so a test that finds it up to date afterwards knows that
    // the caller did it.
    Tyrn::ErrorStatus evaluateDependencyOverride(TyDbAssocDependency* pDependency) override
    {
        gpWorld->trace.push_back("dependency " + gpWorld->nameOf(pDependency->objectId()));
        return Tyrn::eOk;
    }
    // The status is written as a number: the drag tests expect 0 when a drag starts, 1 when it
    // ends and 2 when it is aborted.
    Tyrn::ErrorStatus dragStatusOverride(TyDb::DragStat status) override
    {
        gpWorld->trace.push_back("drag " + gpWorld->nameOf(parentAction()) + " " + std::to_string(int(status)));
        return Tyrn::eOk;
    }
    // The method is const, so the handler receives the mapping and the id list rather than the
    // body. Ids it appends to the list are cloned along with the objects asked for.
    Tyrn::ErrorStatus addMoreObjectsToDeepCloneOverride(TyDbIdMapping& idMap, TyDbObjectIdArray& ids) const override
    {
        gpWorld->trace.push_back("add more " + gpWorld->nameOf(parentAction()));
        if (const auto it = gpWorld->onAddMore.find(objectId()); it != gpWorld->onAddMore.end())
            it->second(idMap, ids);
        return Tyrn::eOk;
    }
    Tyrn::ErrorStatus postProcessAfterDeepCloneOverride(TyDbIdMapping&) override
    {
        gpWorld->trace.push_back("post process " + gpWorld->nameOf(parentAction()));
        return Tyrn::eOk;
    }
};

TYRX_DXF_DEFINE_MEMBERS(EvalBody, TyDbAssocActionBody, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYASSOCEVALBODY", u"TyAssocTests");

namespace {

// Tests build a network with action(), line() and depend(), call settle() to get rid of the work
// their construction caused, mark actions as changed, evaluate, and then compare the trace and the
// statuses. Handlers are normally installed after settle(), so that they run only in the pass
// under test.
class EvaluationTest : public AssocTest {
protected:
    void SetUp() override
    {
        AssocTest::SetUp();
        // The body class has to be registered and the class hierarchy rebuilt before action() can
        // ask for a body by EvalBody::desc().
        EvalBody::rxInit();
        tyrxBuildClassHierarchy();
        gpWorld = &mWorld;
    }
    void TearDown() override
    {
        // Reset before the base class tears down, so from here on no body may be called: its
        // overrides would go through a null pointer.
        gpWorld = nullptr;
        AssocTest::TearDown();
    }

    // A new action with an evaluation body in the network of the block (model space when null).
    TyDbObjectId action(const std::string& name, TyDbObjectId blockId = TyDbObjectId())
    {
        TyDbObjectId actionId;
        TyDbObjectId bodyId;
        // EXPECT_EQ and not ASSERT_EQ, here and in the other helpers that return an id: a fatal
        // assertion returns without a value and compiles only in functions returning void.
        EXPECT_EQ(TyDbAssocAction::createActionAndActionBody(blockId.isNull() ? db()->modelSpaceId() : blockId,
                                                             EvalBody::desc(), actionId, bodyId),
                  Tyrn::eOk);
        mWorld.names[actionId] = name;
        // Remembered because handlers are registered under the body's id while tests hold the
        // action's id.
        mBodies[actionId] = bodyId;
        return actionId;
    }
    // Meant for actions made by action(): for another id the subscript inserts and returns a
    // default id, under which no body would find its handler.
    TyDbObjectId bodyOf(TyDbObjectId actionId) { return mBodies[actionId]; }

    // A line of model space.
    TyDbObjectId line(const std::string& name)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(db()->modelSpaceId(), TyDb::kForWrite);
        // Each line starts at x = 0, so the drag tests can read the x of a start point directly as
        // the distance moved.
        auto* pLine = new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
        TyDbObjectId id;
        EXPECT_EQ(pSpace->appendTyDbEntity(id, pLine), Tyrn::eOk);
        // The new line is still open after being appended and must be closed by hand, whereas the
        // smart pointer closes the block when the function returns.
        pLine->close();
        mWorld.names[id] = name;
        return id;
    }

    // A dependency of the action on the object, reading and writing it as asked.
    TyDbObjectId depend(TyDbObjectId actionId, TyDbObjectId objectId, bool read, bool write,
                        const std::string& name = std::string())
    {
        // The order matters: the dependency gets its id by joining the database, has its flags
        // set, and is closed so that it can be reopened below. It joins its action before it is
        // attached to the object.
        auto* pDependency = new TyDbAssocDependency;
        TyDbObjectId dependencyId;
        EXPECT_EQ(db()->addTyDbObject(dependencyId, pDependency), Tyrn::eOk);
        pDependency->setIsReadDependency(read);
        pDependency->setIsWriteDependency(write);
        pDependency->close();
        EXPECT_EQ(TyDbObjectPointer<TyDbAssocAction>(actionId, TyDb::kForWrite)->addDependency(dependencyId),
                  Tyrn::eOk);
        // The object may be a line or another action; attaching to an action is how one action
        // reads another directly.
        EXPECT_EQ(TyDbObjectPointer<TyDbAssocDependency>(dependencyId, TyDb::kForWrite)->attachToObject(objectId),
                  Tyrn::eOk);
        // Without a name the entry is an empty string, so such a dependency would be traced as
        // "dependency " with nothing after it, not as "?".
        mWorld.names[dependencyId] = name;
        return dependencyId;
    }

    // The temporary pointer closes the action at the end of the statement, so asking for a status
    // never leaves an action open when the next evaluation starts.
    TyDbAssocStatus statusOf(TyDbObjectId actionId)
    {
        return TyDbObjectPointer<TyDbAssocAction>(actionId, TyDb::kForRead)->status();
    }
    void setStatus(TyDbObjectId actionId, TyDbAssocStatus status)
    {
        EXPECT_EQ(TyDbObjectPointer<TyDbAssocAction>(actionId, TyDb::kForWrite)->setStatus(status), Tyrn::eOk);
    }
    // Brings every action up to date, so that a test starts from a quiet drawing.
    void settle()
    {
        // A failure here leaves only settle(), not the calling test, which runs on and reports its
        // own mismatches as well.
        ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(db()), Tyrn::eOk);
        // Dropping the trace makes the later comparisons start at the first event after this call.
        mWorld.trace.clear();
    }

    // The bodies' evaluations of the trace, in order.
    std::string evaluated() const
    {
        // Joins the names with blanks: a trace of "begin A", "evaluate A", "end A", "evaluate B"
        // gives "A B". Searching backwards from position 0 matches only at the start of the line,
        // and 9 is the length of "evaluate " with its blank.
        std::string names;
        for (const std::string& line : mWorld.trace) {
            if (line.rfind("evaluate ", 0) == 0)
                names += (names.empty() ? "" : " ") + line.substr(9);
        }
        return names;
    }

    // gpWorld points at this member during the test, so a handler may use it for as long as the
    // fixture lives.
    EvalWorld mWorld;
    // From the id of an action to the id of its body.
    std::map<TyDbObjectId, TyDbObjectId> mBodies;
};

// One network and one change to it. The four actions and their written lines are the same in each
// case; only the reads, the marked actions and the expected sequence differ.
struct OrderCase {
    const char* name;
    // Pairs "RA": R reads the action A; "R=A": R reads an object A writes.
    std::vector<std::string> reads;
    // Each letter is an action to mark, in that order. The order of marking should not matter:
    // "CAB" still expects "A B C".
    const char* changed;
    // In the format of evaluated(): names separated by single blanks.
    const char* expected;
};

class EvaluationOrderTest : public EvaluationTest, public ::testing::WithParamInterface<OrderCase> {};

// Actions A, B, C, D are made in that order, which is the network's order.
TEST_P(EvaluationOrderTest, EvaluatesEachChangedActionOnceAfterWhatItReads)
{
    std::map<char, TyDbObjectId> actions;
    // The line each action writes, by the letter of its writer, so that "R=A" can be turned into a
    // dependency of R on A's line.
    std::map<char, TyDbObjectId> written;
    for (char name : std::string("ABCD"))
        actions[name] = action(std::string(1, name));
    // Each action gets its write dependency whether or not the case uses it, so the cases differ
    // in nothing but their reads.
    for (char name : std::string("ABCD")) {
        written[name] = line(std::string("line of ") + name);
        depend(actions[name], written[name], false, true);
    }
    for (const std::string& read : GetParam().reads) {
        // The length tells the two forms apart: "A=C" has three characters and makes A read the
        // line C writes, while "AC" has two and would make A read the action C itself.
        if (read.size() == 3)
            depend(actions[read[0]], written[read[2]], true, false);
        else
            depend(actions[read[0]], actions[read[1]], true, false);
    }
    // Must come after the dependencies are made, so that only the marks set below cause
    // evaluations in the pass being checked.
    settle();
    for (char name : std::string(GetParam().changed))
        setStatus(actions[name], kChangedDirectlyAssocStatus);

    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(db()), Tyrn::eOk);

    EXPECT_EQ(evaluated(), GetParam().expected);
    // Checks all four actions, including those that were only marked through others and those that
    // were never due.
    for (char name : std::string("ABCD"))
        EXPECT_EQ(statusOf(actions[name]), kIsUpToDateAssocStatus) << name;
}

// In the transitive case only D is marked. B reads D's line and A reads B, so both become due, and
// each waits for what it reads: "D B A". In the last case A and B read each other and A also reads
// D's line. D goes first, and since neither A nor B can wait for the other, the network's order
// decides: "D A B".
INSTANTIATE_TEST_SUITE_P(
    Cases, EvaluationOrderTest,
    ::testing::Values(OrderCase{"Unrelated", {}, "CAB", "A B C"},
                      OrderCase{"ReaderOfAnActionAfterIt", {"AB"}, "AB", "B A"},
                      OrderCase{"ReaderOfAWrittenObjectAfterItsWriter", {"A=C"}, "AC", "C A"},
                      OrderCase{"MarkedTransitivelyThroughActionsAndObjects", {"AB", "B=D"}, "D", "D B A"},
                      OrderCase{"AChainBackwards", {"AB", "BC", "CD"}, "D", "D C B A"},
                      OrderCase{"UnchangedReadersOfUnchangedActionsStayOut", {"AB"}, "C", "C"},
                      OrderCase{"ACycleInNetworkOrder", {"AB", "BA"}, "B", "A B"},
                      OrderCase{"ACycleAfterWhatItReads", {"AB", "BA", "A=D"}, "D", "D A B"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// The paper-space network comes first in the top-level network, but its action reads one of
// model space: the model-space network is evaluated first.
TEST_F(EvaluationTest, NestedNetworksAreEvaluatedAfterTheNetworksTheirActionsRead)
{
    const TyDbObjectId onPaper = action("paper", db()->paperSpaceId());
    const TyDbObjectId inModel = action("model");
    // Shares the paper-space network with the action that becomes due but reads nothing, so its
    // absence from the result shows that being in an evaluated network is not enough to be
    // evaluated.
    const TyDbObjectId unrelated = action("unrelated", db()->paperSpaceId());
    depend(onPaper, inModel, true, false);
    settle();
    // Only the model-space action is marked; the one on paper becomes due through its dependency
    // alone.
    setStatus(inModel, kChangedDirectlyAssocStatus);

    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(db()), Tyrn::eOk);

    EXPECT_EQ(evaluated(), "model paper");
    EXPECT_EQ(statusOf(onPaper), kIsUpToDateAssocStatus);
    EXPECT_EQ(statusOf(unrelated), kIsUpToDateAssocStatus);
}

TEST_F(EvaluationTest, NetworksTellBeginAndEndAroundTheirActions)
{
    const TyDbObjectId a = action("A");
    settle();
    setStatus(a, kChangedDirectlyAssocStatus);
    // Writing into the world's trace puts the callback's begin and end lines around the body's own
    // "evaluate A" line.
    TyHvRecordingEvaluationCallback recorder(mWorld.trace);
    // The recorder has names of its own, separate from those in the world, so the action is named
    // again here along with the two networks.
    recorder.name(a, "A");
    recorder.name(TyDbAssocNetwork::getInstanceFromDatabase(db(), false), "top");
    recorder.name(TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), false), "model");

    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(db(), &recorder), Tyrn::eOk);

    EXPECT_EQ(mWorld.trace, (std::vector<std::string>{"begin top", "begin model", "begin A", "evaluate A", "end A",
                                                      "end model", "end top"}));
}

// The given callback hears first, then the global ones by ascending ordering (those of one
// ordering as they were added); a query is answered by the first that answers anything but the
// default; a removed callback hears nothing more.
TEST_F(EvaluationTest, CombinedCallbackTellsTheGivenThenTheGlobalOnesByOrdering)
{
    const TyDbObjectId a = action("A");
    settle();
    // Kept apart from the world's trace, so the body's "evaluate A" line does not appear among
    // what the callbacks heard.
    std::vector<std::string> heard;
    TyHvRecordingEvaluationCallback given(heard, "given ");
    TyHvRecordingEvaluationCallback late(heard, "1000 ");
    TyHvRecordingEvaluationCallback early(heard, "-5 ");
    TyHvRecordingEvaluationCallback zeroFirst(heard, "0a ");
    TyHvRecordingEvaluationCallback zeroSecond(heard, "0b ");
    TyHvRecordingEvaluationCallback removed(heard, "removed ");
    for (auto* pCallback : {&given, &late, &early, &zeroFirst, &zeroSecond, &removed})
        pCallback->name(a, "A");
    // The callbacks are added in the order 1000, 0, 3, -5, 0, which is not the order they should
    // be told in: only sorting by the number gives -5, 0, 0, 1000. The two with 0 must keep the
    // order they were added in.
    ASSERT_EQ(TyDbAssocManager::addGlobalEvaluationCallback(&late, 1000), Tyrn::eOk);
    ASSERT_EQ(TyDbAssocManager::addGlobalEvaluationCallback(&zeroFirst, 0), Tyrn::eOk);
    ASSERT_EQ(TyDbAssocManager::addGlobalEvaluationCallback(&removed, 3), Tyrn::eOk);
    ASSERT_EQ(TyDbAssocManager::addGlobalEvaluationCallback(&early, -5), Tyrn::eOk);
    ASSERT_EQ(TyDbAssocManager::addGlobalEvaluationCallback(&zeroSecond, 0), Tyrn::eOk);
    ASSERT_EQ(TyDbAssocManager::removeGlobalEvaluationCallback(&removed), Tyrn::eOk);
    // A second removal finds nothing and reports it, which also proves that the first one took
    // effect.
    EXPECT_EQ(TyDbAssocManager::removeGlobalEvaluationCallback(&removed), Tyrn::eNotInList);
    // Two callbacks answer the dragging state differently. The one with ordering 0 is asked before
    // the one with 1000, so its intermediate state must win. The evaluation mode is answered by
    // one callback only.
    late.answerDraggingState(kLastSampleAssocDraggingState);
    zeroSecond.answerDraggingState(kIntermediateSampleAssocDraggingState);
    early.answerEvaluationMode(kModifyActionAssocEvaluationMode);
    // Both start at values other than those expected below, so the checks also fail if the body
    // never runs.
    TyDbAssocDraggingState stateSeen = kNotDraggingAssocDraggingState;
    TyDbAssocEvaluationMode modeSeen = kModifyObjectsAssocEvaluationMode;
    // Captures local variables by reference, which is fine because the body runs only inside the
    // evaluate() call below, while they still exist.
    mWorld.onEvaluate[bodyOf(a)] = [&](TyDbAssocActionBody*) {
        stateSeen = TyDbAssocAction::currentEvaluationCallback()->draggingState();
        modeSeen = TyDbAssocAction::currentEvaluationCallback()->evaluationMode();
    };

    // Evaluates the action directly instead of through the manager. Nothing has marked it since
    // settle(), yet its body is expected to run: a direct call does not wait for a status that
    // asks for it.
    ASSERT_EQ(TyDbObjectPointer<TyDbAssocAction>(a, TyDb::kForWrite)->evaluate(&given), Tyrn::eOk);

    // The end is told in the same order as the beginning, not in reverse: "given" comes first both
    // times.
    EXPECT_EQ(heard, (std::vector<std::string>{"given begin A", "-5 begin A", "0a begin A", "0b begin A",
                                               "1000 begin A", "given end A", "-5 end A", "0a end A", "0b end A",
                                               "1000 end A"}));
    EXPECT_EQ(stateSeen, kIntermediateSampleAssocDraggingState);
    EXPECT_EQ(modeSeen, kModifyActionAssocEvaluationMode);
    // With no evaluation running, the current callback is the combined global one. The given
    // callback belonged only to the finished call, while the global ones still answer.
    EXPECT_EQ(TyDbAssocAction::currentEvaluationCallback(), TyDbAssocManager::globalEvaluationMultiCallback());
    EXPECT_EQ(TyDbAssocManager::globalEvaluationMultiCallback()->draggingState(), kIntermediateSampleAssocDraggingState);
    EXPECT_EQ(TyDbAssocManager::addGlobalEvaluationCallback(nullptr, 0), Tyrn::eNullObjectPointer);
}

TEST_F(EvaluationTest, ACancelStopsBeforeTheNextAction)
{
    const TyDbObjectId a = action("A");
    const TyDbObjectId b = action("B");
    settle();
    setStatus(a, kChangedDirectlyAssocStatus);
    setStatus(b, kChangedDirectlyAssocStatus);
    TyHvRecordingEvaluationCallback recorder(mWorld.trace);
    recorder.name(a, "A");
    // The recorder asks for the cancel once A has been evaluated, so A is completed and B is the
    // first action it can keep from running.
    recorder.cancelAfter("A");

    // A cancelled pass still returns eOk, so a caller cannot tell from the result that actions
    // were left out.
    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(db(), &recorder), Tyrn::eOk);

    EXPECT_EQ(evaluated(), "A");
    // B keeps its mark, so the work that was skipped is still recorded as due.
    EXPECT_EQ(statusOf(b), kChangedDirectlyAssocStatus);
}

// A status the body leaves asking for an evaluation becomes up to date; one it set otherwise
// stays; an action left erased goes after the pass with its body and dependencies, and the
// actions after it are still evaluated.
TEST_F(EvaluationTest, StatusesAfterTheBodyAndErasedActionsGoAfterThePass)
{
    // Made first, so the two other actions come after it in the network's order and show that the
    // pass goes on past an action that asks to be erased.
    const TyDbObjectId erased = action("erased");
    const TyDbObjectId failed = action("failed");
    const TyDbObjectId left = action("left");
    const TyDbObjectId target = line("target");
    const TyDbObjectId dependencyId = depend(erased, target, true, false);
    settle();
    for (const TyDbObjectId& id : {erased, failed, left})
        setStatus(id, kChangedDirectlyAssocStatus);
    // Starts as true so that the check for false holds only if the second body really ran and
    // looked.
    bool erasedDuringPass = true;
    mWorld.onEvaluate[bodyOf(erased)] = [](TyDbAssocActionBody* pBody) { pBody->setStatus(kErasedAssocStatus); };
    // Runs second, when the first action already has the erased status, and records whether the
    // object itself is gone yet. It must not be: the erasing waits until the pass is over.
    mWorld.onEvaluate[bodyOf(failed)] = [&](TyDbAssocActionBody* pBody) {
        pBody->setStatus(kFailedToEvaluateAssocStatus);
        erasedDuringPass = erased.isErased();
    };
    // Asks for an evaluation again from inside its own evaluation. The body is still run only
    // once, and the framework sets the action up to date.
    mWorld.onEvaluate[bodyOf(left)] = [](TyDbAssocActionBody* pBody) { pBody->setStatus(kChangedDirectlyAssocStatus); };

    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(db()), Tyrn::eOk);

    EXPECT_EQ(evaluated(), "erased failed left");
    EXPECT_FALSE(erasedDuringPass);
    EXPECT_TRUE(erased.isErased());
    EXPECT_TRUE(bodyOf(erased).isErased());
    EXPECT_TRUE(dependencyId.isErased());
    // The network survives the erasing of one of its actions and must no longer list that action.
    EXPECT_FALSE(TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), false).isNull());
    EXPECT_FALSE(TyDbObjectPointer<TyDbAssocNetwork>(TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), false),
                                                     TyDb::kForRead)
                     ->getActions()
                     .contains(erased));
    EXPECT_EQ(statusOf(failed), kFailedToEvaluateAssocStatus);
    EXPECT_EQ(statusOf(left), kIsUpToDateAssocStatus);
}

// Only the body asks for its dependencies' evaluation; then each changed one is evaluated in
// order and set up to date, unless the body set it itself.
TEST_F(EvaluationTest, EvaluateDependenciesVisitsTheChangedOnesInOrder)
{
    const TyDbObjectId a = action("A");
    const TyDbObjectId first = depend(a, line("first"), true, false, "first");
    // Never marked, and placed between the two that are, so that the second pass has something to
    // skip in the middle.
    const TyDbObjectId quiet = depend(a, line("quiet"), true, false, "quiet");
    const TyDbObjectId last = depend(a, line("last"), true, true, "last");
    settle();
    for (const TyDbObjectId& id : {first, last})
        TyDbObjectPointer<TyDbAssocDependency>(id, TyDb::kForWrite)->setStatus(kChangedDirectlyAssocStatus, false);
    setStatus(a, kChangedDirectlyAssocStatus);

    // The first pass runs the body without a handler, so nobody calls evaluateDependencies(). The
    // action is evaluated, but its dependencies are neither visited nor reset.
    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(db()), Tyrn::eOk);
    EXPECT_EQ(mWorld.trace, (std::vector<std::string>{"evaluate A"}));
    EXPECT_EQ(TyDbObjectPointer<TyDbAssocDependency>(first, TyDb::kForRead)->status(), kChangedDirectlyAssocStatus);

    mWorld.trace.clear();
    // The first pass left the action up to date, so it has to be marked again. The two
    // dependencies still carry the status they were given before that pass.
    setStatus(a, kChangedDirectlyAssocStatus);
    mWorld.onEvaluate[bodyOf(a)] = [](TyDbAssocActionBody* pBody) { EXPECT_EQ(pBody->evaluateDependencies(), Tyrn::eOk); };
    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(db()), Tyrn::eOk);

    EXPECT_EQ(mWorld.trace, (std::vector<std::string>{"evaluate A", "dependency first", "dependency last"}));
    for (const TyDbObjectId& id : {first, quiet, last})
        EXPECT_EQ(TyDbObjectPointer<TyDbAssocDependency>(id, TyDb::kForRead)->status(), kIsUpToDateAssocStatus);
}

TEST_F(EvaluationTest, NotifyingTheDependenciesOnAnObjectMarksTheirActions)
{
    const TyDbObjectId reader = action("reader");
    const TyDbObjectId other = action("other");
    const TyDbObjectId target = line("target");
    const TyDbObjectId dependencyId = depend(reader, target, true, false);
    // A dependency on another line, to show that the notification reaches only those attached to
    // the object given.
    depend(other, line("elsewhere"), true, false);
    settle();

    {
        // Opening the line for reading is enough to notify its dependencies. The inner block
        // closes it before the checks below open anything.
        TyDbObjectPointer<TyDbLine> pTarget(target, TyDb::kForRead);
        EXPECT_EQ(TyDbAssocDependency::notifyDependenciesOnObject(pTarget, kChangedDirectlyAssocStatus), Tyrn::eOk);
        EXPECT_EQ(TyDbAssocDependency::notifyDependenciesOnObject(nullptr, kChangedDirectlyAssocStatus),
                  Tyrn::eNullObjectPointer);
    }

    EXPECT_EQ(TyDbObjectPointer<TyDbAssocDependency>(dependencyId, TyDb::kForRead)->status(),
              kChangedDirectlyAssocStatus);
    EXPECT_EQ(statusOf(reader), kChangedDirectlyAssocStatus);
    EXPECT_EQ(statusOf(other), kIsUpToDateAssocStatus);
}

// During an evaluation the pointer opens what the callback hands out in place of the object,
// and tells it; the callbacks hear the use and its end. Outside an evaluation nothing stands in.
TEST_F(EvaluationTest, ObjectPointerOpensThroughTheSubstitute)
{
    const TyDbObjectId a = action("A");
    const TyDbObjectId replaced = line("replaced");
    const TyDbObjectId plain = line("plain");
    settle();
    // Lives on the stack and never joins the database; the recorder hands out its address, so it
    // has to outlive the evaluation.
    TyDbLine stand(TyGePoint3d(5, 5, 0), TyGePoint3d(6, 5, 0));
    TyHvRecordingEvaluationCallback recorder(mWorld.trace);
    recorder.name(a, "A");
    recorder.name(replaced, "replaced");
    recorder.name(plain, "plain");
    recorder.substitute(replaced, &stand);
    ASSERT_EQ(TyDbAssocManager::addGlobalEvaluationCallback(&recorder, 0), Tyrn::eOk);
    // Both flags start opposite to what is expected, so a handler that never ran could not pass
    // the checks.
    bool replacedStoodIn = false;
    bool plainStoodIn = true;
    TyDbLine* pSeen = nullptr;
    mWorld.onEvaluate[bodyOf(a)] = [&](TyDbAssocActionBody*) {
        {
            // The inner block ends this use before the next pointer opens, which is why "done A
            // replaced" comes before "use A plain" in the expected trace.
            TyDbAssocObjectPointer<TyDbLine> pReplaced(replaced, TyDb::kForWrite);
            replacedStoodIn = pReplaced.isSubstitute();
            pSeen = pReplaced.object();
        }
        TyDbAssocObjectPointer<TyDbLine> pPlain(plain, TyDb::kForRead);
        // Also true when the open fails, so finding it false proves two things at once: no
        // substitute stood in, and the real line was opened.
        plainStoodIn = pPlain.isSubstitute() || pPlain.openStatus() != Tyrn::eOk;
    };
    setStatus(a, kChangedDirectlyAssocStatus);

    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(db()), Tyrn::eOk);

    EXPECT_TRUE(replacedStoodIn);
    EXPECT_EQ(pSeen, &stand);
    EXPECT_FALSE(plainStoodIn);
    // Cuts away the frame around the uses: four lines before them (the beginnings of the two
    // networks and of the action, then "evaluate A") and three after them (the ends). The networks
    // have no names in this recorder, so leaving their lines out spares the test from depending on
    // how they are written.
    const std::vector<std::string> uses(mWorld.trace.begin() + 4, mWorld.trace.end() - 3);
    EXPECT_EQ(uses, (std::vector<std::string>{"use A replaced write", "done A replaced", "use A plain",
                                              "done A plain"}));
    // The recorder is still registered as a global callback with its substitute set; what is
    // missing here is a running evaluation, and so the real line is opened.
    TyDbAssocObjectPointer<TyDbLine> pOutside(replaced, TyDb::kForRead);
    EXPECT_FALSE(pOutside.isSubstitute());
    EXPECT_EQ(pOutside.openStatus(), Tyrn::eOk);
}

// The dragged line is written by "border", which "child" reads through the action; the child
// writes a line of its own, moving it by 1 at each evaluation; "aside" depends on something else.
class DragTest : public EvaluationTest {
protected:
    // Settling comes before the recorder and the handlers are added, so the setup pass neither
    // moves the child's line nor records anything: each drag starts with both lines at x = 0.
    void SetUp() override
    {
        EvaluationTest::SetUp();
        mBorder = action("border");
        mChild = action("child");
        mAside = action("aside");
        mLine = line("line");
        depend(mBorder, mLine, true, true);
        depend(mChild, mBorder, true, false);
        mChildLine = line("child line");
        depend(mChild, mChildLine, true, true);
        depend(mAside, line("elsewhere"), true, false);
        settle();
        ASSERT_EQ(TyDbAssocManager::addGlobalEvaluationCallback(&mRecorder, 0), Tyrn::eOk);
        mWorld.onEvaluate[bodyOf(mBorder)] = [this](TyDbAssocActionBody*) { see(mBorder); };
        mWorld.onEvaluate[bodyOf(mChild)] = [this](TyDbAssocActionBody*) {
            see(mChild);
            // In a sample this opens a copy of the line and at the end of the drag the line
            // itself, so the move below reaches the drawing only in the final evaluation.
            TyDbAssocObjectPointer<TyDbLine> pOwn(mChildLine, TyDb::kForWrite);
            pOwn->transformBy(TyGeMatrix3d::translation(TyGeVector3d(1, 0, 0)));
            TyDbObjectId originalId;
            TyGeMatrix3d transform;
            // Asks which object the opened one was copied from and how far the drag has moved it.
            // The child's line is not dragged itself, so its copy must map back to it with an
            // identity transform.
            const bool mapped =
                TyDbAssocAction::currentEvaluationCallback()->getDragCloneInfo(pOwn.object(), originalId, transform);
            // " unmoved" speaks of the drag's transform only: the body has just moved the line by
            // 1 itself, and that must not show up in the transform.
            mWorld.trace.push_back(std::string("sees child line ") + (pOwn.isSubstitute() ? "copy" : "line")
                                   + (mapped && originalId == mChildLine && transform.isIdentity() ? " unmoved" : ""));
        };
    }

    // What the action sees of the drag while it evaluates.
    void see(TyDbObjectId actionId)
    {
        // Writes one line such as "sees border state 1 mode 1 copy at 2.000000 shifted 2.000000".
        // The state and the mode are the numeric values of their enumerations, and
        // std::to_string() gives a double six decimals, which the expected strings repeat.
        TyDbAssocEvaluationCallback* pCallback = TyDbAssocAction::currentEvaluationCallback();
        TyDbAssocObjectPointer<TyDbLine> pLine(mLine, TyDb::kForRead);
        TyDbObjectId originalId;
        TyGeMatrix3d transform;
        // Succeeds for a copy. In the final evaluation the pointer opens the real line, which has
        // no copy information, so " shifted" is missing there.
        const bool mapped = pCallback->getDragCloneInfo(pLine.object(), originalId, transform);
        mWorld.trace.push_back("sees " + mWorld.nameOf(actionId) + " state " + std::to_string(pCallback->draggingState())
                               + " mode " + std::to_string(pCallback->evaluationMode())
                               + (pLine.isSubstitute() ? " copy at " : " line at ")
                               + std::to_string(pLine->startPoint().x)
                               + (mapped && originalId == mLine ? " shifted " + std::to_string(transform.translation().x)
                                                                : std::string()));
    }

    // Keeps what the bodies saw and which drag statuses they were told, and leaves out the
    // "evaluate" lines.
    std::vector<std::string> seen() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : mWorld.trace) {
            if (line.rfind("sees ", 0) == 0 || line.rfind("drag ", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    // Goes through the plain object pointer, which opens the line in the database and not a copy,
    // so it can show during a drag that the drawing has not changed yet.
    double startOf(TyDbObjectId lineId) { return TyDbObjectPointer<TyDbLine>(lineId, TyDb::kForRead)->startPoint().x; }

    // Declared before the recorder because members are initialised in this order and the recorder
    // is constructed on this vector. It also keeps the recorder's lines out of the trace that
    // seen() reads.
    std::vector<std::string> mHeard;
    TyHvRecordingEvaluationCallback mRecorder{mHeard};
    TyDbObjectId mBorder;
    TyDbObjectId mChild;
    // Has no handler that writes "sees" lines, so in seen() it could only appear as "drag aside".
    // The expected lists contain no such line, since nothing it depends on is dragged.
    TyDbObjectId mAside;
    TyDbObjectId mLine;
    TyDbObjectId mChildLine;
};

TEST_F(DragTest, SamplesEvaluateOnCopiesAndTheEndMovesTheRealEntities)
{
    TyDbAssocDragDriver drag;
    ASSERT_EQ(drag.start({mLine}), Tyrn::eOk);
    // A second start is refused while a drag is running and leaves that drag usable, as the
    // samples below show.
    EXPECT_EQ(drag.start({mLine}), Tyrn::eInvalidInput);
    // Each sample gives the whole movement since the start, not a step from the previous one:
    // after 2 and then 3 the copy stands at x = 3, not at 5.
    ASSERT_EQ(drag.sample(TyGeMatrix3d::translation(TyGeVector3d(2, 0, 0))), Tyrn::eOk);
    ASSERT_EQ(drag.sample(TyGeMatrix3d::translation(TyGeVector3d(3, 0, 0))), Tyrn::eOk);
    EXPECT_DOUBLE_EQ(startOf(mLine), 0.0);
    EXPECT_DOUBLE_EQ(TyDbLine::cast(drag.copyOf(mLine))->startPoint().x, 3.0);
    ASSERT_EQ(drag.end(), Tyrn::eOk);

    // Each of the two samples evaluates the border and then the child on copies, with states 1 and
    // 2. The end evaluates them once more with state 3 on the real lines, which are already at the
    // last sample's position. Only after that are the bodies told that the drag has ended. The
    // child, which reads the border, always follows it.
    EXPECT_EQ(seen(), (std::vector<std::string>{
                          "drag border 0", "drag child 0",
                          "sees border state 1 mode 1 copy at 2.000000 shifted 2.000000",
                          "sees child state 1 mode 0 copy at 2.000000 shifted 2.000000", "sees child line copy unmoved",
                          "sees border state 2 mode 1 copy at 3.000000 shifted 3.000000",
                          "sees child state 2 mode 0 copy at 3.000000 shifted 3.000000", "sees child line copy unmoved",
                          "sees border state 3 mode 1 line at 3.000000",
                          "sees child state 3 mode 0 line at 3.000000", "sees child line line",
                          "drag border 1", "drag child 1"}));
    EXPECT_DOUBLE_EQ(startOf(mLine), 3.0);
    // The child's body ran three times, but the two moves made during the samples went to copies.
    // Only the final evaluation moved the real line, hence 1 and not 3.
    EXPECT_DOUBLE_EQ(startOf(mChildLine), 1.0);
    EXPECT_FALSE(drag.isDragging());
    EXPECT_EQ(drag.copyOf(mLine), nullptr);
    for (const TyDbObjectId& id : {mBorder, mChild, mAside})
        EXPECT_EQ(statusOf(id), kIsUpToDateAssocStatus);
}

TEST_F(DragTest, AnAbortChangesNothing)
{
    {
        TyDbAssocDragDriver drag;
        ASSERT_EQ(drag.start({mLine}), Tyrn::eOk);
        ASSERT_EQ(drag.sample(TyGeMatrix3d::translation(TyGeVector3d(2, 0, 0))), Tyrn::eOk);
        ASSERT_EQ(drag.abort(), Tyrn::eOk);
        // Once the drag is over, each further call except a new start is refused with
        // eNotApplicable.
        EXPECT_EQ(drag.abort(), Tyrn::eNotApplicable);
        EXPECT_EQ(drag.sample(TyGeMatrix3d()), Tyrn::eNotApplicable);
        EXPECT_EQ(drag.end(), Tyrn::eNotApplicable);
    }
    {
        // A drag the driver still runs when it goes is aborted.
        TyDbAssocDragDriver drag;
        ASSERT_EQ(drag.start({mLine}), Tyrn::eOk);
    }

    // The first drag gives its start, one sample and its abort. The second has no sample, so it
    // adds only the start (0) and the abort (2), the latter coming from the driver's destructor.
    // No evaluation on the real lines appears, as it would after an end.
    EXPECT_EQ(seen(), (std::vector<std::string>{"drag border 0", "drag child 0",
                                                "sees border state 1 mode 1 copy at 2.000000 shifted 2.000000",
                                                "sees child state 1 mode 0 copy at 2.000000 shifted 2.000000",
                                                "sees child line copy unmoved", "drag border 2", "drag child 2", "drag border 0", "drag child 0",
                                                "drag border 2", "drag child 2"}));
    EXPECT_DOUBLE_EQ(startOf(mLine), 0.0);
    EXPECT_DOUBLE_EQ(startOf(mChildLine), 0.0);
    for (const TyDbObjectId& id : {mBorder, mChild, mAside})
        EXPECT_EQ(statusOf(id), kIsUpToDateAssocStatus);
}

TEST_F(DragTest, StartRefusesWhatItCannotDrag)
{
    TyDbAssocDragDriver drag;
    EXPECT_EQ(drag.start({}), Tyrn::eInvalidInput);
    TyDbDatabase other;
    // The first id is valid, but one object from another database is enough to refuse the whole
    // selection.
    EXPECT_EQ(drag.start({mLine, other.modelSpaceId()}), Tyrn::eWrongDatabase);
    EXPECT_EQ(drag.start({TyDbObjectId()}), Tyrn::eNullObjectId);
    // After the refusals no drag is running, and no body was told that one had started.
    EXPECT_FALSE(drag.isDragging());
    EXPECT_TRUE(seen().empty());
}

// A body that adds its action when its line is cloned has the action cloned too: the cloned
// action joins the network of the block holding the cloned line, and its dependency is a reactor
// of the cloned line; the bodies are asked again after the translation.
TEST_F(EvaluationTest, DeepCloneAsksTheBodiesAndTheClonedActionJoinsTheNetwork)
{
    const TyDbObjectId follower = action("follower");
    const TyDbObjectId bystander = action("bystander");
    const TyDbObjectId target = line("target");
    depend(follower, target, true, true);
    // Depends on the same line as the follower but gets no handler, so it shows what happens to an
    // action that does not ask to be cloned.
    depend(bystander, target, true, false);
    // Copies the id into the handler and adds the action to the objects being cloned when its body
    // is asked.
    mWorld.onAddMore[bodyOf(follower)] = [follower](TyDbIdMapping&, TyDbObjectIdArray& ids) { ids.append(follower); };

    TyDbIdMapping idMap;
    ASSERT_EQ(db()->deepCloneObjects({target}, db()->modelSpaceId(), idMap), Tyrn::eOk);

    // The trace was not cleared before the cloning, so this also shows that neither making the
    // actions nor cloning the line evaluated them. Both bodies are asked before either is told to
    // post-process.
    EXPECT_EQ(mWorld.trace, (std::vector<std::string>{"add more follower", "add more bystander", "post process follower",
                                                      "post process bystander"}));
    // Each pair starts with the id of an original, and compute() supplies the id of its clone, or
    // returns false when the mapping has none.
    TyDbIdPair linePair(target);
    TyDbIdPair actionPair(follower);
    TyDbIdPair bystanderPair(bystander);
    ASSERT_TRUE(idMap.compute(linePair));
    ASSERT_TRUE(idMap.compute(actionPair));
    // The bystander's body took part in both rounds, yet being asked does not get its action
    // cloned.
    EXPECT_FALSE(idMap.compute(bystanderPair));
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), false);
    EXPECT_TRUE(TyDbObjectPointer<TyDbAssocNetwork>(networkId, TyDb::kForRead)->getActions().contains(actionPair.value()));
    TyDbObjectIdArray cloneReaders;
    {
        TyDbObjectPointer<TyDbLine> pClonedLine(linePair.value(), TyDb::kForRead);
        ASSERT_EQ(TyDbAssocAction::getActionsDependentOnObject(pClonedLine, true, true, cloneReaders), Tyrn::eOk);
    }
    // Exactly one action depends on the cloned line: the clone of the follower. Neither original
    // action is attached to it.
    EXPECT_EQ(cloneReaders, TyDbObjectIdArray{actionPair.value()});
}

}
