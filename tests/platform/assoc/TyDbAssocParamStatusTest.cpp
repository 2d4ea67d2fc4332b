// What parameters and bodies offer the actions built on them: a parameter's state and its
// dependencies, targets as compound ids, removing every parameter at once, making an action
// where an object lives, and the body's view of its action's state.
#include "TyDbAssocTestFixture.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocActionBody.h"
#include "assoc/TyDbAssocCompoundActionParam.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocNetwork.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbXrecord.h"

namespace {

// Gives each test a fresh action with a test body, plus helpers that open objects briefly and
// close them again before returning.
class ParamStatusTest : public AssocTest {
protected:
    void SetUp() override
    {
        AssocTest::SetUp();
        makeAction(mActionId, mBodyId);
    }

    TyDbObjectId addParam(const char16_t* name, TyRxClass* pClass)
    {
        TyDbObjectPointer<TyAssocTestBody> pBody(mBodyId, TyDb::kForWrite);
        TyDbAssocActionParam* pParam = nullptr;
        int index = -1;
        EXPECT_EQ(pBody->addParam(name, pClass, pParam, index), Tyrn::eOk);
        // The id is read through the base class pointer, which gives the parameter's own id. An
        // object parameter's own objectId() answers the id of its target instead. A failed
        // addParam yields a null id here.
        const TyDbObjectId id = pParam ? pParam->objectId() : TyDbObjectId();
        if (pParam)
            pParam->close();
        return id;
    }

    // Reads the state from the action itself, so a test sees what actually reached the action and
    // not what a parameter or body reports.
    TyDbAssocStatus actionStatus()
    {
        TyDbObjectPointer<TyDbAssocAction> pAction(mActionId, TyDb::kForRead);
        return pAction->status();
    }

    TyDbObjectId mActionId;
    TyDbObjectId mBodyId;
};

TEST_F(ParamStatusTest, StateThatAsksForEvaluationMarksTheActionWhenAskedTo)
{
    struct Case {
        TyDbAssocStatus status;
        bool notify;
        TyDbAssocStatus actionStatus;
    };
    // Each row gives the state set on the parameter, whether to notify, and the state expected on
    // the action. A direct change with notification carries over to the action and the same change
    // without it does not. The erased state leaves the action up to date even with notification,
    // since it does not ask for evaluation.
    const Case cases[] = {
        {kChangedDirectlyAssocStatus, true, kChangedDirectlyAssocStatus},
        {kChangedDirectlyAssocStatus, false, kIsUpToDateAssocStatus},
        {kErasedAssocStatus, true, kIsUpToDateAssocStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.status));
        const TyDbObjectId paramId = addParam(u"p", TyDbAssocActionParam::desc());
        {
            TyDbObjectPointer<TyDbAssocAction> pAction(mActionId, TyDb::kForWrite);
            // The rows share one action, so its state is reset each time. Without this, the direct
            // change left by the first row would still be there in the second, which expects an
            // action that is up to date.
            pAction->setStatus(kIsUpToDateAssocStatus);
        }
        TyDbObjectPointer<TyDbAssocActionParam> pParam(paramId, TyDb::kForWrite);
        ASSERT_EQ(pParam->setStatus(c.status, c.notify), Tyrn::eOk);
        EXPECT_EQ(pParam->status(), c.status);
        // The parameter is closed before the action is opened for reading.
        pParam.close();
        EXPECT_EQ(actionStatus(), c.actionStatus);
    }
}

TEST_F(ParamStatusTest, UnknownStateIsRefusedAndTheParameterKeepsItsOwn)
{
    const TyDbObjectId paramId = addParam(u"p", TyDbAssocActionParam::desc());
    TyDbObjectPointer<TyDbAssocActionParam> pParam(paramId, TyDb::kForWrite);
    // 99 is no known state. The parameter then still reports up to date, the state it was created
    // with.
    EXPECT_EQ(pParam->setStatus(TyDbAssocStatus(99)), Tyrn::eInvalidInput);
    EXPECT_EQ(pParam->status(), kIsUpToDateAssocStatus);
}

TEST_F(ParamStatusTest, CompoundParameterPassesItsStateOnWhenAsked)
{
    const TyDbObjectId compoundId = addParam(u"c", TyDbAssocCompoundActionParam::desc());
    // This parameter is not made through the body. It is added to the database first, because the
    // compound parameter takes its members by id.
    auto* pInner = new TyDbAssocActionParam;
    TyDbObjectId innerId;
    ASSERT_EQ(db()->addTyDbObject(innerId, pInner), Tyrn::eOk);
    pInner->close();
    {
        TyDbObjectPointer<TyDbAssocCompoundActionParam> pCompound(compoundId, TyDb::kForWrite);
        int index = -1;
        ASSERT_EQ(pCompound->addParam(innerId, index), Tyrn::eOk);
        // The second argument, false, leaves the action alone, and the third, true, passes the
        // state down to the members. Without the third the inner parameter would have no reason to
        // change.
        ASSERT_EQ(pCompound->setStatus(kChangedDirectlyAssocStatus, false, true), Tyrn::eOk);
    }
    TyDbObjectPointer<TyDbAssocActionParam> pInnerRead(innerId, TyDb::kForRead);
    EXPECT_EQ(pInnerRead->status(), kChangedDirectlyAssocStatus);
}

TEST_F(ParamStatusTest, StateIsRestoredByUndoAndNotFiledInADrawing)
{
    const TyDbObjectId paramId = addParam(u"p", TyDbAssocActionParam::desc());
    {
        // The parameter was added before this group opened, so the undo below takes back the state
        // but not the parameter. Locals are destroyed in reverse order, so the parameter closes
        // while the group is still open.
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbAssocActionParam> pParam(paramId, TyDb::kForWrite);
        ASSERT_EQ(pParam->setStatus(kChangedDirectlyAssocStatus, false), Tyrn::eOk);
    }
    {
        // The drawing is saved while the parameter is still marked as changed. Finding it up to
        // date after reopening therefore shows that the state was not written, and the name check
        // shows that the parameter's other data was.
        const std::unique_ptr<TyDbDatabase> pReopened = reopen(false);
        TyDbObjectId reopenedId;
        // The handle is stored with the object in the drawing, so it finds the same parameter in
        // the other database, where the original id means nothing.
        ASSERT_EQ(pReopened->getTyDbObjectId(reopenedId, false, paramId.handle()), Tyrn::eOk);
        TyDbObjectPointer<TyDbAssocActionParam> pParam(reopenedId, TyDb::kForRead);
        EXPECT_EQ(pParam->status(), kIsUpToDateAssocStatus);
        EXPECT_EQ(pParam->name(), TyString(u"p"));
    }
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    TyDbObjectPointer<TyDbAssocActionParam> pParam(paramId, TyDb::kForRead);
    EXPECT_EQ(pParam->status(), kIsUpToDateAssocStatus);
}

TEST_F(ParamStatusTest, ObjectParameterAnswersItsDependencyByKindAndItsTargetAsACompoundId)
{
    const TyDbObjectId xrecordId = addXrecord(u"target");
    const TyDbObjectId paramId = addParam(u"o", TyDbAssocObjectActionParam::desc());
    {
        TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(paramId, TyDb::kForWrite);
        // The target is set for writing only: the read flag is false and the write flag true. The
        // dependency queries below depend on this choice.
        ASSERT_EQ(pParam->setObject(TyDbCompoundObjectId(xrecordId), false, true, 0), Tyrn::eOk);
    }
    TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(paramId, TyDb::kForRead);
    TyDbCompoundObjectId target;
    ASSERT_EQ(pParam->getObject(target), Tyrn::eOk);
    EXPECT_EQ(target.leafId(), xrecordId);
    // The array starts with one null id to show that getDependencies appends. Asking for read
    // dependencies leaves the length at 1, and asking for write dependencies adds the parameter's
    // dependency behind the null entry.
    TyDbObjectIdArray dependencyIds{TyDbObjectId()};
    ASSERT_EQ(pParam->getDependencies(true, false, dependencyIds), Tyrn::eOk);
    EXPECT_EQ(dependencyIds.length(), 1);
    ASSERT_EQ(pParam->getDependencies(false, true, dependencyIds), Tyrn::eOk);
    EXPECT_EQ(dependencyIds, (TyDbObjectIdArray{TyDbObjectId(), pParam->dependencyId()}));
    // An empty compound id names no object and is refused with the error for a null id.
    EXPECT_EQ(pParam->setObject(TyDbCompoundObjectId(), true, false, 0), Tyrn::eNullObjectId);
}

TEST_F(ParamStatusTest, ScopedPointerDoesNotDeleteAParameterWithoutTarget)
{
    const TyDbObjectId paramId = addParam(u"o", TyDbAssocObjectActionParam::desc());
    {
        TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(paramId, TyDb::kForWrite);
        ASSERT_EQ(pParam.openStatus(), Tyrn::eOk);
        // For this class objectId() names the target, so it is null here although the parameter
        // itself is in the database. A scoped pointer that judged by this value would take the
        // parameter for one never added and delete it. Opening it again below proves that it was
        // closed instead.
        EXPECT_TRUE(pParam->objectId().isNull());
    }
    TyDbObjectPointer<TyDbAssocObjectActionParam> pAgain(paramId, TyDb::kForRead);
    EXPECT_EQ(pAgain.openStatus(), Tyrn::eOk);
}

TEST_F(ParamStatusTest, RemovingAllParametersErasesThemWhenAsked)
{
    // One plain parameter and one object parameter without a target, so removal is tried on both
    // kinds.
    const TyDbObjectId first = addParam(u"a", TyDbAssocActionParam::desc());
    const TyDbObjectId second = addParam(u"b", TyDbAssocObjectActionParam::desc());
    {
        TyDbObjectPointer<TyAssocTestBody> pBody(mBodyId, TyDb::kForWrite);
        // The argument true erases the parameters as well as taking them off the body's list.
        ASSERT_EQ(pBody->removeAllParams(true), Tyrn::eOk);
        EXPECT_EQ(pBody->numParams(), 0);
    }
    EXPECT_TRUE(first.isErased());
    EXPECT_TRUE(second.isErased());
}

TEST_F(ParamStatusTest, ActionMadeForAnObjectGoesIntoTheNetworkOfTheObjectsOwner)
{
    const TyDbObjectId xrecordId = addXrecord(u"inDictionary");
    TyDbObjectId actionId;
    TyDbObjectId bodyId;
    // An xrecord's owner is the dictionary: its network is the dictionary's.
    ASSERT_EQ(TyDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(TyAssocTestBody::desc(), xrecordId,
                                                                            actionId, bodyId),
              Tyrn::eOk);
    // The lookup does not create anything, so the network it finds must have been made along with
    // the action.
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(db()->namedObjectsDictionaryId(), false);
    ASSERT_FALSE(networkId.isNull());
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForRead);
    EXPECT_TRUE(pNetwork->getActions().contains(actionId));
    pNetwork.close();
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
    EXPECT_EQ(pAction->actionBody(), bodyId);
    pAction.close();
    // With a null object there is no owner whose network could take the action, so the call
    // reports the null id.
    EXPECT_EQ(TyDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(TyAssocTestBody::desc(), TyDbObjectId(),
                                                                            actionId, bodyId),
              Tyrn::eNullObjectId);
}

TEST_F(ParamStatusTest, BodySetsAndReadsTheStateOfItsAction)
{
    TyDbObjectPointer<TyAssocTestBody> pBody(mBodyId, TyDb::kForWrite);
    EXPECT_EQ(pBody->status(), kIsUpToDateAssocStatus);
    // The body is asked for the state straight after setting it and, once closed, the action is
    // asked directly. Both answers must agree, because the state belongs to the action.
    ASSERT_EQ(pBody->setStatus(kChangedDirectlyAssocStatus), Tyrn::eOk);
    EXPECT_EQ(pBody->status(), kChangedDirectlyAssocStatus);
    pBody.close();
    EXPECT_EQ(actionStatus(), kChangedDirectlyAssocStatus);
}

}
