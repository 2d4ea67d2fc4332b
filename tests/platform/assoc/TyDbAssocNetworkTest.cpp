/*
 * Tests where association networks live, which network holds which, and what happens to actions
 * when they are moved or their network is erased. A block's network belongs to the block's
 * extension dictionary, and the top-level network in the named objects dictionary lists it without
 * owning it. That difference decides the outcome of erasing: owned actions go with their network,
 * while networks that are merely listed stay. The lookups take a flag that says whether a network
 * that does not exist yet is to be created.
 */
#include "TyDbAssocTestFixture.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocNetwork.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"

namespace {

using NetworkTest = AssocTest;

// A network that cannot be opened, such as one with a null id, yields an empty list.
TyDbObjectIdArray actionsOf(TyDbObjectId networkId)
{
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForRead);
    return pNetwork.openStatus() == Tyrn::eOk ? pNetwork->getActions() : TyDbObjectIdArray();
}

}

TEST_F(NetworkTest, ABlocksNetworkLivesInItsExtensionDictionaryAndIsHeldByTheTopLevelNetwork)
{
    EXPECT_TRUE(TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), false).isNull());
    EXPECT_TRUE(TyDbAssocNetwork::getInstanceFromDatabase(db(), false).isNull());
    // Creating the block's network also brings the top-level network into being, which is why the
    // lookup further down finds it with creation switched off.
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), true);
    ASSERT_FALSE(networkId.isNull());
    EXPECT_EQ(TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), true), networkId);

    TyDbObjectId extension;
    {
        TyDbObjectPointer<TyDbObject> pSpace(db()->modelSpaceId(), TyDb::kForRead);
        extension = pSpace->extensionDictionary();
    }
    EXPECT_EQ(TyDbObjectPointer<TyDbAssocNetwork>(networkId, TyDb::kForRead)->ownerId(), extension);
    const TyDbObjectId topLevelId = TyDbAssocNetwork::getInstanceFromDatabase(db(), false);
    ASSERT_FALSE(topLevelId.isNull());
    EXPECT_EQ(actionsOf(topLevelId), TyDbObjectIdArray{networkId});
    EXPECT_EQ(TyDbObjectPointer<TyDbAssocNetwork>(topLevelId, TyDb::kForRead)->ownerId(),
              db()->namedObjectsDictionaryId());
}

TEST_F(NetworkTest, NetworksUnderOtherKeysAreOthersAndStayOutOfTheTopLevelWhenAsked)
{
    const TyDbObjectId standard = TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), true);
    // The third argument, false, keeps this network out of the top-level one. The key makes it a
    // second network beside the standard one of the same block.
    const TyDbObjectId keyed = TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), true, false, u"Mine");
    EXPECT_NE(keyed, standard);
    EXPECT_FALSE(actionsOf(TyDbAssocNetwork::getInstanceFromDatabase(db(), false)).contains(keyed));
}

TEST_F(NetworkTest, ActionsAreAddedAndRemovedAndErasedWithTheirNetwork)
{
    TyDbObjectId actionId;
    TyDbObjectId bodyId;
    makeAction(actionId, bodyId);
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), false);
    const TyDbObjectId otherId = TyDbAssocNetwork::getInstanceFromDatabase(db(), true, u"Other");
    {
        TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForWrite);
        // The action is already in this network, so adding it again is refused. The next line
        // shows that a network cannot hold itself, and a null id has an error of its own.
        EXPECT_EQ(pNetwork->addAction(actionId, true), Tyrn::eInvalidInput);
        EXPECT_EQ(pNetwork->addAction(networkId, false), Tyrn::eInvalidInput);
        EXPECT_EQ(pNetwork->addAction(TyDbObjectId::kNull, false), Tyrn::eNullObjectId);
        // Removing with false leaves the action alive, so it can be handed to the other network
        // below.
        EXPECT_EQ(pNetwork->removeAction(actionId, false), Tyrn::eOk);
        EXPECT_EQ(pNetwork->removeAction(actionId, false), Tyrn::eNotInList);
    }
    // With true the receiving network becomes the owner, as owningNetwork() confirms. Erasing it
    // then reaches the action and, through the action, the body.
    ASSERT_EQ(TyDbObjectPointer<TyDbAssocNetwork>(otherId, TyDb::kForWrite)->addAction(actionId, true), Tyrn::eOk);
    EXPECT_TRUE(actionsOf(networkId).isEmpty());
    EXPECT_EQ(TyDbObjectPointer<TyDbAssocAction>(actionId, TyDb::kForRead)->owningNetwork(), otherId);

    // The erase gets its own undo group, so a single undo() brings back network, action and body
    // together.
    db()->undoController()->startUndoGroup();
    ASSERT_EQ(TyDbObjectPointer<TyDbAssocNetwork>(otherId, TyDb::kForWrite)->erase(), Tyrn::eOk);
    db()->undoController()->endUndoGroup();
    EXPECT_TRUE(actionId.isErased());
    EXPECT_TRUE(bodyId.isErased());
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    EXPECT_EQ(actionsOf(otherId), TyDbObjectIdArray{actionId});
    EXPECT_FALSE(bodyId.isErased());
}

TEST_F(NetworkTest, ANetworkDoesNotEraseTheNetworksItHoldsWithoutOwningThem)
{
    const TyDbObjectId blockNetwork = TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), true);
    const TyDbObjectId topLevelId = TyDbAssocNetwork::getInstanceFromDatabase(db(), false);
    // The block network's owner is the extension dictionary, not the top-level network, so this
    // erase does not pass on to it.
    ASSERT_EQ(TyDbObjectPointer<TyDbAssocNetwork>(topLevelId, TyDb::kForWrite)->erase(), Tyrn::eOk);
    EXPECT_FALSE(blockNetwork.isErased());
}
