/*
 * Tests the parameters of an action body: finding them by name, refusing classes that are not
 * parameters, removing them, pointing them at objects and grouping them in a compound parameter.
 * Most parameters are added through the body, which numbers them separately for each name. An
 * object parameter reaches its target through a dependency that the action holds, and changing the
 * target replaces that dependency. A compound parameter holds its members by id and takes them
 * along when it is erased.
 */
#include "TyDbAssocTestFixture.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocCompoundActionParam.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbXrecord.h"

namespace {

// An action whose test body gets parameters by name.
class ParamTest : public AssocTest {
protected:
    void SetUp() override
    {
        AssocTest::SetUp();
        makeAction(mActionId, mBodyId);
    }

    // A new parameter of the class through the body; answers its index among its name.
    int addParam(const char16_t* name, TyRxClass* pClass, TyDbObjectId& paramId)
    {
        TyDbObjectPointer<TyAssocTestBody> pBody(mBodyId, TyDb::kForWrite);
        TyDbAssocActionParam* pParam = nullptr;
        int index = -1;
        // EXPECT is used because the fatal ASSERT macros of GoogleTest need a function that
        // returns void. On failure the caller gets -1 and its paramId stays as it was.
        EXPECT_EQ(pBody->addParam(name, pClass, pParam, index), Tyrn::eOk);
        if (!pParam)
            return -1;
        paramId = pParam->objectId();
        pParam->close();
        return index;
    }

    TyDbObjectId mActionId;
    TyDbObjectId mBodyId;
};

}

TEST_F(ParamTest, ParametersAreFoundByNameAndIndexWithinTheirName)
{
    TyDbObjectId first;
    TyDbObjectId other;
    TyDbObjectId second;
    EXPECT_EQ(addParam(u"Edge", TyDbAssocActionParam::desc(), first), 0);
    EXPECT_EQ(addParam(u"Face", TyDbAssocActionParam::desc(), other), 0);
    // Indexes count within a name: the two named Edge get 0 and 1, and Face gets 0 of its own,
    // although it was added between them. The body as a whole then has three parameters.
    EXPECT_EQ(addParam(u"Edge", TyDbAssocObjectActionParam::desc(), second), 1);

    TyDbObjectPointer<TyAssocTestBody> pBody(mBodyId, TyDb::kForRead);
    EXPECT_EQ(pBody->numParams(), 3);
    EXPECT_EQ(pBody->paramAtName(u"Edge"), first);
    EXPECT_EQ(pBody->paramAtName(u"Edge", 1), second);
    // An index past the last one, a negative index and an unknown name all answer a null id.
    EXPECT_TRUE(pBody->paramAtName(u"Edge", 2).isNull());
    EXPECT_TRUE(pBody->paramAtName(u"Edge", -1).isNull());
    EXPECT_TRUE(pBody->paramAtName(u"Vertex").isNull());
    // The list follows the order in which the parameters were added, matching indexes 0 and 1.
    EXPECT_EQ(pBody->paramsAtName(u"Edge"), (TyDbObjectIdArray{first, second}));
    EXPECT_EQ(TyDbObjectPointer<TyDbAssocActionParam>(second, TyDb::kForRead)->parentAction(), mActionId);
}

TEST_F(ParamTest, AClassThatIsNoParameterIsRefusedAndNothingIsAdded)
{
    TyDbObjectPointer<TyAssocTestBody> pBody(mBodyId, TyDb::kForWrite);
    TyDbAssocActionParam* pParam = nullptr;
    int index = -1;
    // An xrecord's class does not derive from the parameter class. The call fails before anything
    // is created, so the out pointer stays null and the body's count stays 0.
    EXPECT_EQ(pBody->addParam(u"Edge", TyDbXrecord::desc(), pParam, index), Tyrn::eNotThatKindOfClass);
    EXPECT_EQ(pParam, nullptr);
    EXPECT_EQ(pBody->numParams(), 0);
}

TEST_F(ParamTest, RemovingAParameterErasesItOnlyWhenAsked)
{
    TyDbObjectId kept;
    TyDbObjectId erased;
    addParam(u"Edge", TyDbAssocActionParam::desc(), kept);
    addParam(u"Edge", TyDbAssocActionParam::desc(), erased);
    TyDbObjectPointer<TyAssocTestBody> pBody(mBodyId, TyDb::kForWrite);
    // The flag decides whether the object itself is erased, but both calls take the parameter off
    // the body's list. That is why the count ends at 0 and a second removal reports that it is not
    // in the list.
    EXPECT_EQ(pBody->removeParam(kept, false), Tyrn::eOk);
    EXPECT_EQ(pBody->removeParam(erased, true), Tyrn::eOk);
    EXPECT_EQ(pBody->removeParam(erased, true), Tyrn::eNotInList);
    EXPECT_FALSE(kept.isErased());
    EXPECT_TRUE(erased.isErased());
    EXPECT_EQ(pBody->numParams(), 0);
}

TEST_F(ParamTest, AnObjectParameterNamesItsObjectThroughADependencyOfTheAction)
{
    const TyDbObjectId first = addXrecord(u"First");
    const TyDbObjectId second = addXrecord(u"Second");
    TyDbObjectId paramId;
    addParam(u"Target", TyDbAssocObjectActionParam::desc(), paramId);
    TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(paramId, TyDb::kForWrite);
    // A null target is refused, and the parameter can still be given a real one afterwards.
    EXPECT_EQ(pParam->setObject(TyDbObjectId::kNull), Tyrn::eNullObjectId);
    ASSERT_EQ(pParam->setObject(first, true, false), Tyrn::eOk);
    // The id has to be kept now, because setting the second target gives the parameter another
    // dependency and erases this one.
    const TyDbObjectId firstDependency = pParam->dependencyId();
    ASSERT_EQ(pParam->setObject(second, false, true), Tyrn::eOk);
    EXPECT_EQ(pParam->objectId(), second);
    EXPECT_TRUE(firstDependency.isErased());
    TyDbObjectPointer<TyDbAssocAction> pAction(mActionId, TyDb::kForRead);
    // The second target was set for writing only, so the action lists exactly that dependency as a
    // write dependency. The empty read list shows that the first, set for reading, has left the
    // action.
    EXPECT_EQ(pAction->getDependencies(false, true), TyDbObjectIdArray{pParam->dependencyId()});
    EXPECT_TRUE(pAction->getDependencies(true, false).isEmpty());
}

TEST_F(ParamTest, ACompoundParameterHoldsItsParametersByNameAndErasesThemWithIt)
{
    TyDbObjectId compoundId;
    TyDbObjectId inner;
    TyDbObjectId looseId;
    addParam(u"Group", TyDbAssocCompoundActionParam::desc(), compoundId);
    addParam(u"Side", TyDbAssocActionParam::desc(), looseId);
    {
        TyDbObjectPointer<TyAssocTestBody> pBody(mBodyId, TyDb::kForWrite);
        // Made through the body and then taken off it without erasing, this parameter is free to
        // join the compound parameter.
        ASSERT_EQ(pBody->removeParam(looseId, false), Tyrn::eOk);
    }
    // The second member comes from outside the body altogether, so both ways of obtaining a member
    // are covered. It has the same name as the first to test the index within a name.
    auto* pInner = new TyDbAssocActionParam;
    pInner->setName(u"Side");
    ASSERT_EQ(db()->addTyDbObject(inner, pInner), Tyrn::eOk);
    pInner->close();
    {
        TyDbObjectPointer<TyDbAssocCompoundActionParam> pCompound(compoundId, TyDb::kForWrite);
        int index = -1;
        ASSERT_EQ(pCompound->addParam(looseId, index), Tyrn::eOk);
        EXPECT_EQ(index, 0);
        ASSERT_EQ(pCompound->addParam(inner, index), Tyrn::eOk);
        EXPECT_EQ(index, 1);
        // A parameter that is already a member is refused when added again.
        EXPECT_EQ(pCompound->addParam(inner, index), Tyrn::eInvalidInput);
        // Both members are named Side. The loose one was added first and has index 0, so index 1
        // is the inner one.
        EXPECT_EQ(pCompound->paramAtName(u"Side", 1), inner);
    }
    // The inner parameter was never added to the body, so it finds its action by way of the
    // compound parameter that holds it.
    EXPECT_EQ(TyDbObjectPointer<TyDbAssocActionParam>(inner, TyDb::kForRead)->parentAction(), mActionId);
    ASSERT_EQ(TyDbObjectPointer<TyDbAssocCompoundActionParam>(compoundId, TyDb::kForWrite)->erase(), Tyrn::eOk);
    EXPECT_TRUE(inner.isErased());
    EXPECT_TRUE(looseId.isErased());
}
