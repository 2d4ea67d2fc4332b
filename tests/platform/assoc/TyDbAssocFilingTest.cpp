/*
 * Checks that the data of association networks survives being saved and read back, and that
 * damaged action data is refused. The fixture builds a small network of an action, a body,
 * parameters and a dependency, and changes the watched object last, so that the saved drawing
 * holds statuses other than up to date. The parameterised tests reopen it in both formats and find
 * the objects again by walking from the networks and the named dictionary, since the ids of the
 * first database do not apply to the second. The last test needs no drawing file: it writes an
 * action's fields by hand into a memory filer and reads them into a live action.
 */
#include "TyDbAssocTestFixture.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocCompoundActionParam.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocNetwork.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbXrecord.h"

namespace {

// An action with a test body holding a value, an object parameter on an xrecord whose
// dependency has been marked changed, and a compound parameter holding one parameter; saved
// and read back as a binary or a text drawing.
class FilingTest : public AssocTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        AssocTest::SetUp();
        const TyDbObjectId xrecordId = addXrecord(u"Target");
        TyDbObjectId actionId;
        TyDbObjectId bodyId;
        makeAction(actionId, bodyId);
        TyDbObjectPointer<TyAssocTestBody> pBody(bodyId, TyDb::kForWrite);
        pBody->setValue(42);
        TyDbAssocActionParam* pParam = nullptr;
        int index = -1;
        ASSERT_EQ(pBody->addParam(u"Target", TyDbAssocObjectActionParam::desc(), pParam, index), Tyrn::eOk);
        // The flags make this a dependency that writes but does not read, which is the combination
        // the reopened drawing is checked for.
        ASSERT_EQ(TyDbAssocObjectActionParam::cast(pParam)->setObject(xrecordId, false, true), Tyrn::eOk);
        // Closed before the same variable is reused for the next parameter.
        pParam->close();
        ASSERT_EQ(pBody->addParam(u"Group", TyDbAssocCompoundActionParam::desc(), pParam, index), Tyrn::eOk);
        // The id is taken while the parameter is still open, because it is needed to reopen the
        // compound parameter further down.
        const TyDbObjectId compoundId = pParam->objectId();
        pParam->close();
        // Unlike the two parameters above, this one is made by hand: it must be in the database
        // and have an id before the compound parameter can take it in.
        auto* pInner = new TyDbAssocActionParam;
        pInner->setName(u"Side");
        TyDbObjectId innerId;
        ASSERT_EQ(db()->addTyDbObject(innerId, pInner), Tyrn::eOk);
        pInner->close();
        TyDbObjectPointer<TyDbAssocCompoundActionParam> pCompound(compoundId, TyDb::kForWrite);
        ASSERT_EQ(pCompound->addParam(innerId, index), Tyrn::eOk);
        // The compound parameter and the body are open for writing up to here and are closed
        // before the change below is set off.
        pCompound.close();
        pBody.close();
        // Comes last because the change marks the dependency and its action as changed directly,
        // and these are the statuses the reopened drawing must show.
        touch(xrecordId);
    }
};

}

TEST_P(FilingTest, ActionsBodiesParametersDependenciesAndNetworksReopenWhole)
{
    std::unique_ptr<TyDbDatabase> pReopened = reopen(GetParam());
    const TyDbObjectId topLevelId = TyDbAssocNetwork::getInstanceFromDatabase(pReopened.get(), false);
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(pReopened->modelSpaceId(), false);
    ASSERT_FALSE(networkId.isNull());
    TyDbObjectPointer<TyDbAssocNetwork> pTopLevel(topLevelId, TyDb::kForRead);
    ASSERT_EQ(pTopLevel.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pTopLevel->getActions(), TyDbObjectIdArray{networkId});
    const TyDbObjectIdArray actions = TyDbObjectPointer<TyDbAssocNetwork>(networkId, TyDb::kForRead)->getActions();
    // Fatal, because the checks below index the first element.
    ASSERT_EQ(actions.length(), 1);

    TyDbObjectPointer<TyDbAssocAction> pAction(actions[0], TyDb::kForRead);
    ASSERT_EQ(pAction.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pAction->status(), kChangedDirectlyAssocStatus);
    EXPECT_EQ(pAction->owningNetwork(), networkId);
    TyDbObjectPointer<TyAssocTestBody> pBody(pAction->actionBody(), TyDb::kForRead);
    ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pBody->value(), 42);
    EXPECT_EQ(pBody->numParams(), 2);

    TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(pBody->paramAtName(u"Target"), TyDb::kForRead);
    ASSERT_EQ(pParam.openStatus(), Tyrn::eOk);
    // Looked up by its name in the reopened database, which gives an id to compare with that does
    // not come from the parameter itself.
    TyDbObjectId xrecordId;
    TyDbObjectPointer<TyDbDictionary>(pReopened->namedObjectsDictionaryId(), TyDb::kForRead)->getAt(u"Target", xrecordId);
    EXPECT_EQ(pParam->objectId(), xrecordId);
    TyDbObjectPointer<TyDbAssocDependency> pDependency(pParam->dependencyId(), TyDb::kForRead);
    ASSERT_EQ(pDependency.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pDependency->owningAction(), actions[0]);
    EXPECT_FALSE(pDependency->isReadDependency());
    EXPECT_TRUE(pDependency->isWriteDependency());
    EXPECT_EQ(pDependency->status(), kChangedDirectlyAssocStatus);
    // Exactly the parameter's own dependency is expected, so one that was lost or read twice would
    // show here.
    EXPECT_EQ(pAction->getDependencies(true, true), TyDbObjectIdArray{pParam->dependencyId()});
    // The link must also exist on the object's side: without this reactor the dependency would
    // know its object but would not hear of changes to it.
    EXPECT_TRUE(TyDbObjectPointer<TyDbXrecord>(xrecordId, TyDb::kForRead)->hasPersistentReactor(pParam->dependencyId()));

    TyDbObjectPointer<TyDbAssocCompoundActionParam> pCompound(pBody->paramAtName(u"Group"), TyDb::kForRead);
    ASSERT_EQ(pCompound.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pCompound->ownedParams().length(), 1);
    EXPECT_FALSE(pCompound->paramAtName(u"Side").isNull());
}

TEST_P(FilingTest, AReopenedDependencyStillHearsItsObject)
{
    std::unique_ptr<TyDbDatabase> pReopened = reopen(GetParam());
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(pReopened->modelSpaceId(), false);
    const TyDbObjectId actionId = TyDbObjectPointer<TyDbAssocNetwork>(networkId, TyDb::kForRead)->getActions()[0];
    // The action was saved as changed, so it is first set up to date; otherwise the final check
    // would pass without any notification.
    TyDbObjectPointer<TyDbAssocAction>(actionId, TyDb::kForWrite)->setStatus(kIsUpToDateAssocStatus, false);
    TyDbObjectId xrecordId;
    TyDbObjectPointer<TyDbDictionary>(pReopened->namedObjectsDictionaryId(), TyDb::kForRead)->getAt(u"Target", xrecordId);
    {
        // The block closes the xrecord before the action's status is read.
        TyDbObjectPointer<TyDbXrecord> pXrecord(xrecordId, TyDb::kForWrite);
        resbuf* pChain = tyutBuildList(1, u"again", 0);
        pXrecord->setFromRbChain(*pChain);
        // The chain is the test's own and is released here, after the xrecord has been set from
        // it.
        tyutRelRb(pChain);
    }
    EXPECT_EQ(TyDbObjectPointer<TyDbAssocAction>(actionId, TyDb::kForRead)->status(), kChangedDirectlyAssocStatus);
}

INSTANTIATE_TEST_SUITE_P(BinaryAndText, FilingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Text" : "Binary"; });

namespace {

// Damaged action data after a sound base part; reading it must fail and keep what the
// action held.
struct DamagedAction {
    // Added to the failure messages, since the cases run in one loop and share the same checks.
    const char* what;
    int16_t version;
    int32_t status;
    int32_t paramCount;
    Tyrn::ErrorStatus expected;
};

using DamagedFilingTest = AssocTest;

}

TEST_F(DamagedFilingTest, DamagedActionDataIsRefusedAndLeavesTheActionAsItWas)
{
    TyDbObjectId actionId;
    TyDbObjectId bodyId;
    makeAction(actionId, bodyId);
    // Each case spoils one field and leaves the others at values the remaining cases use without
    // complaint: version 1, status 0, count 0. A newer version is answered differently from
    // damage, with eMakeMeProxy instead of eInvalidInput. No parameter follows the count, so
    // 0x7fffffff promises far more than the data holds.
    const DamagedAction cases[] = {
        {"newer version", 2, 0, 0, Tyrn::eMakeMeProxy},
        {"no version", 0, 0, 0, Tyrn::eInvalidInput},
        {"unknown status", 1, 99, 0, Tyrn::eInvalidInput},
        {"negative count", 1, 0, -1, Tyrn::eInvalidInput},
        {"count beyond the data", 1, 0, 0x7fffffff, Tyrn::eInvalidInput},
    };
    for (const DamagedAction& c : cases) {
        // The same action is used for all cases, so anything a refused read left behind would also
        // show in the next one.
        TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForWrite);
        TyDbMemoryDwgFiler filer(db());
        // The qualified call writes only the base class part and bypasses the action's own
        // override, so the fields after it can be written by hand with wrong values.
        ASSERT_EQ(pAction->TyDbObject::dwgOutFields(&filer), Tyrn::eOk);
        filer.writeInt16(c.version);
        filer.writeInt32(c.status);
        // A null body id: if a failed read had already stored it, the check of actionBody() below
        // would notice.
        filer.writeHardOwnershipId(TyDbHardOwnershipId());
        filer.writeInt32(c.paramCount);
        filer.rewind();
        EXPECT_EQ(pAction->dwgInFields(&filer), c.expected) << c.what;
        EXPECT_EQ(pAction->actionBody(), bodyId) << c.what;
        EXPECT_EQ(pAction->status(), kIsUpToDateAssocStatus) << c.what;
    }
}
