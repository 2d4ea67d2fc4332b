// The association classes read a record whole or not at all: a cut binary record or a failing
// group filer leaves the host part (owner, reactors, extension dictionary) and the class's own
// fields as they were, and the failing filer's own status comes out.
#include "TyDbAssocTestFixture.h"
#include "TyHvWholeRecordChecks.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocCompoundActionParam.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocNetwork.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "db/TyDbObjectPointer.h"

#include <vector>

namespace {

// Both tests take each pair in turn: the source's record is written out and the source closed,
// then the record is read into the target, whose state must stay as it was. The pairs are made
// afresh in each test.
class AssocWholeRecordTest : public AssocTest {
protected:
    // The target, given an extension dictionary and a persistent reactor, and the source whose
    // record is read into it.
    struct Pair {
        // Names the class under test in a failure's trace, since one loop covers them all.
        const char* what;
        TyDbObjectId target;
        TyDbObjectId source;
    };

    // Puts the object into the drawing and closes it, so that the caller holds only the id and can
    // open the object again in whatever mode it needs.
    TyDbObjectId add(TyDbObject* pObject)
    {
        TyDbObjectId id;
        EXPECT_EQ(db()->addTyDbObject(id, pObject), Tyrn::eOk);
        pObject->close();
        return id;
    }

    // Both sides of a pair are of the same class, but the source is filled with other data where
    // it can be. A read that stopped halfway would then leave something visible in the target.
    std::vector<Pair> makePairs()
    {
        TyDbObjectId targetAction;
        TyDbObjectId targetBody;
        makeAction(targetAction, targetBody);
        TyDbObjectId sourceAction;
        TyDbObjectId sourceBody;
        makeAction(sourceAction, sourceBody);
        TyDbObjectId networkId;
        {
            // No network is made for the source side: the one that owns the source action serves,
            // so its record has at least that action to tell of.
            TyDbObjectPointer<TyDbAssocAction> pAction(sourceAction, TyDb::kForRead);
            networkId = pAction->ownerId();
        }
        auto* pDependency = new TyDbAssocDependency;
        pDependency->setIsReadDependency(false);
        pDependency->setIsWriteDependency(true);
        auto* pParam = new TyDbAssocActionParam;
        pParam->setName(u"Side");
        const TyDbObjectId innerId = add(new TyDbAssocActionParam);
        const TyDbObjectId compoundId = add(new TyDbAssocCompoundActionParam);
        {
            // The inner parameter is added by id, so both parameters have to be in the drawing
            // before this step.
            TyDbObjectPointer<TyDbAssocCompoundActionParam> pCompound(compoundId, TyDb::kForWrite);
            int index = -1;
            EXPECT_EQ(pCompound->addParam(innerId, index), Tyrn::eOk);
        }
        TyDbObjectId objectParamId;
        {
            // The body hands back the new parameter still open. Its id is taken first and the
            // parameter closed by hand, while the body closes at the end of the block.
            TyDbObjectPointer<TyAssocTestBody> pBody(sourceBody, TyDb::kForWrite);
            TyDbAssocActionParam* pObjectParam = nullptr;
            int index = -1;
            EXPECT_EQ(pBody->addParam(u"Target", TyDbAssocObjectActionParam::desc(), pObjectParam, index), Tyrn::eOk);
            EXPECT_EQ(TyDbAssocObjectActionParam::cast(pObjectParam)->setObject(addXrecord(u"Target"), false, true),
                      Tyrn::eOk);
            objectParamId = pObjectParam->objectId();
            pObjectParam->close();
            // The target body keeps the initial 0, so a 7 found there after a refused read would
            // have come from this record.
            pBody->setValue(7);
        }
        std::vector<Pair> pairs = {
            {"action", targetAction, sourceAction},
            {"action body", targetBody, sourceBody},
            {"network", add(new TyDbAssocNetwork), networkId},
            {"dependency", add(new TyDbAssocDependency), add(pDependency)},
            {"parameter", add(new TyDbAssocActionParam), add(pParam)},
            {"compound parameter", add(new TyDbAssocCompoundActionParam), compoundId},
            {"object parameter", add(new TyDbAssocObjectActionParam), objectParamId},
        };
        // Without a dictionary and a reactor the host part would have nothing to lose. Each target
        // is closed again at the end of its turn, so that the tests can open it for write.
        for (const Pair& pair : pairs) {
            TyDbObjectPointer<TyDbObject> pTarget(pair.target, TyDb::kForWrite);
            EXPECT_EQ(pTarget->createExtensionDictionary(), Tyrn::eOk);
            pTarget->addPersistentReactor(pair.source);
        }
        return pairs;
    }
};

}

TEST_F(AssocWholeRecordTest, ABinaryRecordCutAnywhereLeavesTheObjectAsItWas)
{
    for (const Pair& pair : makePairs()) {
        SCOPED_TRACE(pair.what);
        TyDbObjectPointer<TyDbObject> pSource(pair.source, TyDb::kForRead);
        // The bytes are a copy of their own, so the source can be closed before the target is
        // opened.
        const std::vector<uint8_t> record = TyHvWholeRecord::binaryRecordOf(pSource.object());
        pSource.close();
        TyDbObjectPointer<TyDbObject> pTarget(pair.target, TyDb::kForWrite);
        TyHvWholeRecord::expectEveryCutRefused(pTarget.object(), record);
    }
}

TEST_F(AssocWholeRecordTest, AFailingGroupFilerIsAnsweredWithItsOwnStatusAndLeavesTheObjectAsItWas)
{
    for (const Pair& pair : makePairs()) {
        SCOPED_TRACE(pair.what);
        TyDbObjectPointer<TyDbObject> pSource(pair.source, TyDb::kForRead);
        const TyString record = TyHvWholeRecord::textRecordOf(pSource.object());
        pSource.close();
        TyDbObjectPointer<TyDbObject> pTarget(pair.target, TyDb::kForWrite);
        TyHvWholeRecord::expectEveryFailingReadAnswered(pTarget.object(), record);
    }
}
