/*
 * Checks how a dependency ties an action to an object: a change to the object reaches the
 * dependency as its persistent reactor, and the dependency marks itself and its action as changed.
 * The fixture builds that chain from an xrecord through a parameter of the action's body, and the
 * tests modify or erase one end and read the statuses at the other. Further tests cover undo and
 * redo, lookups from the object's side, and attaching when allocations fail.
 */
#include "TyDbAssocTestFixture.h"
#include "TyHvAllocationSweep.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocDependencyNotificationDisabler.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbXrecord.h"

namespace {

// An action whose object parameter depends on an xrecord.
class DependencyTest : public AssocTest {
protected:
    void SetUp() override
    {
        // The xrecord must exist before addDependency, which points the new parameter at it.
        AssocTest::SetUp();
        mXrecordId = addXrecord(u"Target");
        makeAction(mActionId, mBodyId);
        mDependencyId = addDependency(mBodyId, true, false);
    }

    // Adds a parameter to the given body and returns the id of the dependency that setObject makes
    // for it. The target is the fixture's xrecord, so repeated calls pile up dependencies on one
    // object. The parameter is closed here, and callers work with the id.
    TyDbObjectId addDependency(TyDbObjectId bodyId, bool isRead, bool isWrite)
    {
        TyDbObjectPointer<TyAssocTestBody> pBody(bodyId, TyDb::kForWrite);
        TyDbAssocActionParam* pParam = nullptr;
        int index = -1;
        EXPECT_EQ(pBody->addParam(u"Target", TyDbAssocObjectActionParam::desc(), pParam, index), Tyrn::eOk);
        auto* pObjectParam = TyDbAssocObjectActionParam::cast(pParam);
        EXPECT_EQ(pObjectParam->setObject(mXrecordId, isRead, isWrite), Tyrn::eOk);
        const TyDbObjectId dependencyId = pObjectParam->dependencyId();
        pParam->close();
        return dependencyId;
    }

    // Opens the dependency only for this one reading, so a test can modify objects before and
    // after it.
    TyDbAssocStatus dependencyStatus() const
    {
        return TyDbObjectPointer<TyDbAssocDependency>(mDependencyId, TyDb::kForRead)->status();
    }
    TyDbAssocStatus actionStatus() const
    {
        return TyDbObjectPointer<TyDbAssocAction>(mActionId, TyDb::kForRead)->status();
    }

    TyDbObjectId mXrecordId;
    TyDbObjectId mActionId;
    TyDbObjectId mBodyId;
    TyDbObjectId mDependencyId;
};

}

TEST_F(DependencyTest, ADependencyIsAPersistentReactorOfItsObject)
{
    TyDbObjectPointer<TyDbAssocDependency> pDependency(mDependencyId, TyDb::kForRead);
    EXPECT_EQ(pDependency->owningAction(), mActionId);
    EXPECT_EQ(pDependency->dependentOnObject(), mXrecordId);
    EXPECT_TRUE(pDependency->isReadDependency());
    EXPECT_FALSE(pDependency->isWriteDependency());
    EXPECT_EQ(pDependency->status(), kIsUpToDateAssocStatus);
    // The link is also checked from the object's side, since that is the way notifications travel.
    EXPECT_TRUE(TyDbObjectPointer<TyDbXrecord>(mXrecordId, TyDb::kForRead)->hasPersistentReactor(mDependencyId));
}

TEST_F(DependencyTest, AModifiedObjectMarksItsDependencyAndItsActionChanged)
{
    // Nothing but the xrecord is modified here, so both statuses come from the notification.
    touch(mXrecordId);
    EXPECT_EQ(dependencyStatus(), kChangedDirectlyAssocStatus);
    EXPECT_EQ(actionStatus(), kChangedDirectlyAssocStatus);
}

TEST_F(DependencyTest, AnObjectModifiedWhileNotificationsAreDisabledMarksNothing)
{
    {
        // The default constructor disables, and the scope ends before the statuses are read.
        const TyDbAssocDependencyNotificationDisabler disabler;
        touch(mXrecordId);
    }
    EXPECT_EQ(dependencyStatus(), kIsUpToDateAssocStatus);
    EXPECT_EQ(actionStatus(), kIsUpToDateAssocStatus);
}

TEST_F(DependencyTest, AnErasedObjectMarksItsDependencyChanged)
{
    ASSERT_EQ(TyDbObjectPointer<TyDbXrecord>(mXrecordId, TyDb::kForWrite)->erase(), Tyrn::eOk);
    EXPECT_EQ(dependencyStatus(), kChangedDirectlyAssocStatus);
}

TEST_F(DependencyTest, UndoOfAChangeLeavesTheDependencyAndActionUpToDateAndRedoMarksThemAgain)
{
    // The group records the xrecord's change together with the statuses it caused. Undo must
    // therefore not count as a fresh change that marks them again, while redo brings the marks
    // back.
    db()->undoController()->startUndoGroup();
    touch(mXrecordId);
    db()->undoController()->endUndoGroup();
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    EXPECT_EQ(dependencyStatus(), kIsUpToDateAssocStatus);
    EXPECT_EQ(actionStatus(), kIsUpToDateAssocStatus);
    ASSERT_EQ(db()->undoController()->redo(), Tyrn::eOk);
    EXPECT_EQ(dependencyStatus(), kChangedDirectlyAssocStatus);
    EXPECT_EQ(actionStatus(), kChangedDirectlyAssocStatus);
}

TEST_F(DependencyTest, AnErasedDependencyIsNoLongerToldOfChanges)
{
    // Erasing the dependency itself must leave the action up to date, both at once and when the
    // object changes afterwards.
    ASSERT_EQ(TyDbObjectPointer<TyDbAssocDependency>(mDependencyId, TyDb::kForWrite)->erase(), Tyrn::eOk);
    touch(mXrecordId);
    EXPECT_EQ(actionStatus(), kIsUpToDateAssocStatus);
}

TEST_F(DependencyTest, DependenciesAndActionsOnAnObjectAreFoundByWhatTheyDo)
{
    TyDbObjectId otherActionId;
    TyDbObjectId otherBodyId;
    makeAction(otherActionId, otherBodyId);
    // One more action writes to the xrecord, and the first action gains a second reader, so
    // dependencies and actions differ in number.
    const TyDbObjectId writer = addDependency(otherBodyId, false, true);
    const TyDbObjectId secondReader = addDependency(mBodyId, true, false);

    TyDbObjectPointer<TyDbXrecord> pXrecord(mXrecordId, TyDb::kForRead);
    struct Case {
        bool read;
        bool write;
        TyDbObjectIdArray dependencies;
        TyDbObjectIdArray actions;
    };
    // The flags select what a dependency does, and asking for neither finds nothing. Readers give
    // two dependencies but one action, since an action is listed once however many of its
    // dependencies match. With both flags the results keep the order of attaching: first reader,
    // writer, second reader.
    const Case cases[] = {
        {true, false, {mDependencyId, secondReader}, {mActionId}},
        {false, true, {writer}, {otherActionId}},
        {true, true, {mDependencyId, writer, secondReader}, {mActionId, otherActionId}},
        {false, false, {}, {}},
    };
    for (const Case& c : cases) {
        TyDbObjectIdArray dependencies;
        TyDbObjectIdArray actions;
        ASSERT_EQ(TyDbAssocDependency::getDependenciesOnObject(pXrecord.object(), c.read, c.write, dependencies),
                  Tyrn::eOk);
        ASSERT_EQ(TyDbAssocAction::getActionsDependentOnObject(pXrecord.object(), c.read, c.write, actions),
                  Tyrn::eOk);
        EXPECT_EQ(dependencies, c.dependencies) << c.read << c.write;
        EXPECT_EQ(actions, c.actions) << c.read << c.write;
    }
    TyDbObjectIdArray none;
    // A null object is reported as an error, not as an empty result.
    EXPECT_EQ(TyDbAssocDependency::getDependenciesOnObject(nullptr, true, true, none), Tyrn::eNullObjectPointer);
}

// Moves the dependency from one xrecord to another while allocations are made to fail. After each
// attempt it must be wholly on the old object or wholly on the new one.
TEST_F(DependencyTest, AttachingWhileMemoryRunsOutLeavesTheDependencyOnOneObjectThatKnowsIt)
{
    const TyDbObjectId otherId = addXrecord(u"Other");
    const auto hasReactor = [this](const TyDbObjectId& objectId) {
        return TyDbObjectPointer<TyDbXrecord>(objectId, TyDb::kForRead)->hasPersistentReactor(mDependencyId);
    };
    // What attaching allocates comes from the platform heap (the id arrays), none from operator
    // new in this program.
    for (const TyHvAllocationSweep::Source source :
         {TyHvAllocationSweep::Source::Heap, TyHvAllocationSweep::Source::HeapWithHandler}) {
        SCOPED_TRACE(TyHvAllocationSweep::nameOf(source));
        const uint64_t runs = TyHvAllocationSweep::sweep(
            source,
            [&]() {
                // Puts the dependency back on the first xrecord, since an attempt that succeeded
                // has left it on the other.
                TyDbObjectPointer<TyDbAssocDependency> pDependency(mDependencyId, TyDb::kForWrite);
                ASSERT_EQ(pDependency->attachToObject(mXrecordId), Tyrn::eOk);
            },
            [&]() {
                TyDbObjectPointer<TyDbAssocDependency> pDependency(mDependencyId, TyDb::kForWrite);
                // Opening may itself fail for lack of memory; its status is returned as the
                // attempt's result in place of using the pointer.
                if (pDependency.openStatus() != Tyrn::eOk)
                    return pDependency.openStatus();
                return pDependency->attachToObject(otherId);
            },
            [&](uint64_t n, const TyHvAllocationSweep::Outcome& outcome) {
                SCOPED_TRACE(n);
                const TyDbObjectId onId =
                    TyDbObjectPointer<TyDbAssocDependency>(mDependencyId, TyDb::kForRead)->dependentOnObject();
                // A failed attempt may end on either object, but never on none.
                ASSERT_TRUE(onId == mXrecordId || onId == otherId);
                if (!outcome.failed()) {
                    EXPECT_EQ(onId, otherId);
                }
                EXPECT_TRUE(hasReactor(onId)) << "the object depended on knows its dependency";
                // The object not depended on must not keep the reactor, or it would go on
                // notifying a dependency that has moved away.
                EXPECT_FALSE(hasReactor(onId == mXrecordId ? otherId : mXrecordId));
            });
        // Guards against a sweep that made no attempt and so checked nothing.
        EXPECT_GT(runs, 0u);
    }
}
