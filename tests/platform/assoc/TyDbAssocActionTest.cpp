/*
 * Checks how an action lives in the database: its creation with a body, its place in the owner's
 * network, its status, and what is erased or restored along with it. All tests but the one of
 * refused creation start from makeAction, which gives the ids of a new action and its body. They
 * then open objects by id for short spans, since one object's change is often read back through
 * another. A change to be undone is made between startUndoGroup and endUndoGroup, so that one undo
 * takes back the whole of it.
 */
#include "TyDbAssocTestFixture.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocNetwork.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbXrecord.h"

namespace {

using ActionTest = AssocTest;

}

// The links are checked from both ends: action to body and back, action to network and back. The
// network is asked for with false, so the lookup cannot itself create what it is meant to find.
TEST_F(ActionTest, ANewActionOwnsItsBodyAndIsHeldByTheOwnersNetwork)
{
    TyDbObjectId actionId;
    TyDbObjectId bodyId;
    makeAction(actionId, bodyId);
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
    ASSERT_EQ(pAction.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pAction->actionBody(), bodyId);
    EXPECT_EQ(pAction->status(), kIsUpToDateAssocStatus);
    TyDbObjectPointer<TyAssocTestBody> pBody(bodyId, TyDb::kForRead);
    ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pBody->parentAction(), actionId);
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), false);
    EXPECT_EQ(pAction->owningNetwork(), networkId);
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForRead);
    EXPECT_EQ(pNetwork->getActions(), TyDbObjectIdArray{actionId});
}

TEST_F(ActionTest, ABodyClassThatIsNoBodyMakesNothing)
{
    TyDbObjectId actionId;
    TyDbObjectId bodyId;
    // An xrecord class is a valid class but does not derive from an action body, which is a
    // different refusal from the null owner below.
    EXPECT_EQ(TyDbAssocAction::createActionAndActionBody(db()->modelSpaceId(), TyDbXrecord::desc(), actionId, bodyId),
              Tyrn::eNotThatKindOfClass);
    EXPECT_EQ(TyDbAssocAction::createActionAndActionBody(TyDbObjectId::kNull, TyAssocTestBody::desc(), actionId,
                                                         bodyId),
              Tyrn::eNullObjectId);
    EXPECT_TRUE(actionId.isNull());
    // Neither refused call may leave a network behind in model space.
    EXPECT_TRUE(TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), false).isNull());
}

TEST_F(ActionTest, AChangedStatusMarksTheOwningNetworkChangedTransitively)
{
    TyDbObjectId actionId;
    TyDbObjectId bodyId;
    makeAction(actionId, bodyId);
    {
        // The scope closes the action before the network's status is read.
        TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForWrite);
        EXPECT_EQ(pAction->setStatus(kFailedToEvaluateAssocStatus), Tyrn::eOk);
        // 99 is not a status; the call is refused and the failed status set before it stays.
        EXPECT_EQ(pAction->setStatus(TyDbAssocStatus(99)), Tyrn::eInvalidInput);
        EXPECT_EQ(pAction->status(), kFailedToEvaluateAssocStatus);
    }
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), false);
    // A failure to evaluate stays with the action; only the change status set next reaches the
    // network.
    EXPECT_EQ(TyDbObjectPointer<TyDbAssocNetwork>(networkId, TyDb::kForRead)->status(), kIsUpToDateAssocStatus);
    TyDbObjectPointer<TyDbAssocAction>(actionId, TyDb::kForWrite)->setStatus(kChangedDirectlyAssocStatus);
    EXPECT_EQ(TyDbObjectPointer<TyDbAssocNetwork>(networkId, TyDb::kForRead)->status(),
              kChangedTransitivelyAssocStatus);
}

TEST_F(ActionTest, AStatusSetInOwnedActionsReachesEveryActionOfTheNetwork)
{
    TyDbObjectId firstId;
    TyDbObjectId secondId;
    TyDbObjectId bodyId;
    makeAction(firstId, bodyId);
    // The body id is overwritten because only the two action ids matter here.
    makeAction(secondId, bodyId);
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), false);
    // The last argument carries the status down to the actions the network owns.
    TyDbObjectPointer<TyDbAssocNetwork>(networkId, TyDb::kForWrite)
        ->setStatus(kChangedDirectlyAssocStatus, false, true);
    EXPECT_EQ(TyDbObjectPointer<TyDbAssocAction>(firstId, TyDb::kForRead)->status(), kChangedDirectlyAssocStatus);
    EXPECT_EQ(TyDbObjectPointer<TyDbAssocAction>(secondId, TyDb::kForRead)->status(), kChangedDirectlyAssocStatus);
}

TEST_F(ActionTest, ErasingAnActionErasesItsBodyParametersAndDependenciesAndUndoBringsThemBack)
{
    TyDbObjectId actionId;
    TyDbObjectId bodyId;
    makeAction(actionId, bodyId);
    const TyDbObjectId xrecordId = addXrecord(u"Target");
    TyDbObjectId paramId;
    TyDbObjectId dependencyId;
    {
        TyDbObjectPointer<TyAssocTestBody> pBody(bodyId, TyDb::kForWrite);
        TyDbAssocActionParam* pParam = nullptr;
        int index = -1;
        // The parameter comes back open, so it has to be closed once its ids have been read.
        ASSERT_EQ(pBody->addParam(u"Target", TyDbAssocObjectActionParam::desc(), pParam, index), Tyrn::eOk);
        auto* pObjectParam = TyDbAssocObjectActionParam::cast(pParam);
        ASSERT_EQ(pObjectParam->setObject(xrecordId), Tyrn::eOk);
        paramId = pParam->objectId();
        dependencyId = pObjectParam->dependencyId();
        pParam->close();
    }
    // Grouping makes the erasure of all four objects a single undo step.
    db()->undoController()->startUndoGroup();
    ASSERT_EQ(TyDbObjectPointer<TyDbAssocAction>(actionId, TyDb::kForWrite)->erase(), Tyrn::eOk);
    db()->undoController()->endUndoGroup();
    for (const TyDbObjectId& id : {actionId, bodyId, paramId, dependencyId})
        EXPECT_TRUE(id.isErased());
    // The xrecord is only referred to by the parameter, not owned, so it outlives the action.
    EXPECT_FALSE(xrecordId.isErased());

    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    for (const TyDbObjectId& id : {actionId, bodyId, paramId, dependencyId})
        EXPECT_FALSE(id.isErased());
    // Being unerased is not enough: the action must also list its parameter and its dependency
    // again.
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
    EXPECT_EQ(pAction->ownedParams(), TyDbObjectIdArray{paramId});
    EXPECT_EQ(pAction->getDependencies(true, true), TyDbObjectIdArray{dependencyId});
}

TEST_F(ActionTest, UndoPutsBackTheStatusItReplaced)
{
    TyDbObjectId actionId;
    TyDbObjectId bodyId;
    makeAction(actionId, bodyId);
    db()->undoController()->startUndoGroup();
    // The temporary pointer closes the action at the end of the statement, before the undo group
    // ends.
    TyDbObjectPointer<TyDbAssocAction>(actionId, TyDb::kForWrite)->setStatus(kFailedToEvaluateAssocStatus);
    db()->undoController()->endUndoGroup();
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    EXPECT_EQ(TyDbObjectPointer<TyDbAssocAction>(actionId, TyDb::kForRead)->status(), kIsUpToDateAssocStatus);
}

TEST_F(ActionTest, ANewBodyReplacesAndErasesTheFormerOneButSettingTheSameBodyKeepsIt)
{
    TyDbObjectId actionId;
    TyDbObjectId formerId;
    makeAction(actionId, formerId);
    auto* pBody = new TyAssocTestBody;
    TyDbObjectId newId;
    ASSERT_EQ(db()->addTyDbObject(newId, pBody), Tyrn::eOk);
    pBody->close();
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForWrite);
    ASSERT_EQ(pAction->setActionBody(newId), Tyrn::eOk);
    // The id set again is also the current body; if it were treated as a former body, the action
    // would erase the body it keeps.
    ASSERT_EQ(pAction->setActionBody(newId), Tyrn::eOk);
    EXPECT_EQ(pAction->actionBody(), newId);
    EXPECT_TRUE(formerId.isErased());
    EXPECT_FALSE(newId.isErased());
    // A refused object must leave the present body in place.
    EXPECT_EQ(pAction->setActionBody(addXrecord(u"NoBody")), Tyrn::eNotThatKindOfClass);
    EXPECT_EQ(pAction->actionBody(), newId);
}
