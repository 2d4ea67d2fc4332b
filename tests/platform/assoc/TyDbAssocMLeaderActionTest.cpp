/*
 * Tests how a multileader action body finds its point-reference parameter, how that parameter and
 * its edge parameter guard their values, and how the whole chain survives being filed. SetUp
 * builds body, point reference and edge parameter in that order, because each later step opens or
 * names an object made earlier. The tests reach the edge by walking the same chain: body, point
 * reference, then the parameter at index 0. One test runs twice, through the binary and the text
 * format, and the last feeds a damaged record straight to the edge parameter.
 */
#include "TyDbAssocTestFixture.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocEdgeActionParam.h"
#include "assoc/TyDbAssocMLeaderActionBody.h"
#include "assoc/TyDbAssocNetwork.h"
#include "assoc/TyDbAssocOsnapPointRefActionParam.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbObjectPointer.h"

#include <cmath>

namespace {

// A multileader action whose point-reference parameter of point type 0 holds an edge parameter
// naming edge 7 of an xrecord reached through another one (two objects of the drawing stand for
// a block reference and the entity inside it).
class MLeaderActionTest : public AssocTest {
protected:
    void SetUp() override
    {
        AssocTest::SetUp();
        mReferenceId = addXrecord(u"Reference");
        mLeafId = addXrecord(u"Leaf");
        TyDbObjectId actionId;
        ASSERT_EQ(TyDbAssocAction::createActionAndActionBody(db()->modelSpaceId(), TyDbAssocMLeaderActionBody::desc(),
                                                             actionId, mBodyId),
                  Tyrn::eOk);
        TyDbObjectPointer<TyDbAssocMLeaderActionBody> pBody(mBodyId, TyDb::kForWrite);
        TyDbAssocActionParam* pParam = nullptr;
        int index = -1;
        // The parameter is found again only because it is added under the name that
        // pointRefParamName gives for point type 0. addParam hands it back open, so it is closed
        // below once its values are set.
        ASSERT_EQ(pBody->addParam(TyDbAssocMLeaderActionBody::pointRefParamName(0),
                                  TyDbAssocOsnapPointRefActionParam::desc(), pParam, index),
                  Tyrn::eOk);
        auto* pPointRef = TyDbAssocOsnapPointRefActionParam::cast(pParam);
        ASSERT_EQ(pPointRef->setOsnapMode(TyDbPointRef::kOsnapNear), Tyrn::eOk);
        ASSERT_EQ(pPointRef->setParam(0.25), Tyrn::eOk);
        pPointRef->close();
        // pointRefId() opens this same body for read further down, so the write open has to end
        // first.
        pBody.close();

        // The edge parameter is not made through the body. It is created on its own, added to the
        // database to get an id, and then attached to the point reference by that id.
        auto* pEdge = new TyDbAssocEdgeActionParam;
        pEdge->setName(u"Edge");
        TyDbCompoundObjectId entity;
        // The compound id is a path: the reference xrecord is the outer step and the leaf xrecord
        // is the object that has the edge.
        ASSERT_EQ(entity.set(TyDbObjectIdArray{mReferenceId}, mLeafId), Tyrn::eOk);
        ASSERT_EQ(pEdge->setEdgeRef(TyDbEdgeRef(entity, TyDbSubentId(TyDb::kEdgeSubentType, 7))), Tyrn::eOk);
        TyDbObjectId edgeId;
        ASSERT_EQ(db()->addTyDbObject(edgeId, pEdge), Tyrn::eOk);
        pEdge->close();
        TyDbObjectPointer<TyDbAssocOsnapPointRefActionParam> pOwner(pointRefId(), TyDb::kForWrite);
        // As the first parameter added to the point reference, the edge takes index 0, which the
        // tests below use to reach it.
        ASSERT_EQ(pOwner->addParam(edgeId, index), Tyrn::eOk);
    }

    TyDbObjectId pointRefId() const
    {
        // The temporary pointer keeps the body open only until the end of this statement, so
        // callers may open the body or the parameter afterwards.
        return TyDbObjectPointer<TyDbAssocMLeaderActionBody>(mBodyId, TyDb::kForRead)->getPointRefActionParam(0, 0);
    }

    TyDbObjectId mReferenceId;
    TyDbObjectId mLeafId;
    TyDbObjectId mBodyId;
};

// Object ids belong to one database, so the ids kept by the fixture cannot be compared with a
// reopened drawing. The key under which an xrecord was added leads to its counterpart there.
TyDbObjectId keyed(TyDbDatabase* pDatabase, const char16_t* key)
{
    TyDbObjectId id;
    TyDbObjectPointer<TyDbDictionary>(pDatabase->namedObjectsDictionaryId(), TyDb::kForRead)->getAt(key, id);
    return id;
}

}

TEST_F(MLeaderActionTest, PointRefParametersAreFoundByPointTypeAndIndex)
{
    TyDbObjectPointer<TyDbAssocMLeaderActionBody> pBody(mBodyId, TyDb::kForRead);
    EXPECT_FALSE(pBody->getPointRefActionParam(0, 0).isNull());
    // Only index 0 of point type 0 was filled, so a further index and another point type both
    // answer a null id.
    EXPECT_TRUE(pBody->getPointRefActionParam(0, 1).isNull());
    EXPECT_TRUE(pBody->getPointRefActionParam(1, 0).isNull());
}

TEST_F(MLeaderActionTest, SettersRefuseWhatADrawingCannotHoldAndKeepTheirValue)
{
    TyDbObjectPointer<TyDbAssocOsnapPointRefActionParam> pPointRef(pointRefId(), TyDb::kForWrite);
    EXPECT_EQ(pPointRef->setOsnapMode(TyDbPointRef::OsnapType(14)), Tyrn::eInvalidInput);
    EXPECT_EQ(pPointRef->setParam(std::nan("")), Tyrn::eInvalidInput);
    EXPECT_EQ(pPointRef->osnapMode(), TyDbPointRef::kOsnapNear);
    EXPECT_EQ(pPointRef->param(), 0.25);

    TyDbObjectPointer<TyDbAssocEdgeActionParam> pEdge(pPointRef->paramAtIndex(0), TyDb::kForWrite);
    ASSERT_EQ(pEdge.openStatus(), Tyrn::eOk);
    // The point reference holds one parameter, so index 1 is past the end and -1 is before the
    // start. Both give a null id.
    EXPECT_TRUE(pPointRef->paramAtIndex(1).isNull());
    EXPECT_TRUE(pPointRef->paramAtIndex(-1).isNull());
    // Two references with unusable subentity ids: one names its kind by a class descriptor, the
    // other by a number cast to SubentType. Both have a leaf object, so it is the subentity id
    // that gets them refused.
    const TyDbEdgeRef byClass(TyDbCompoundObjectId(mLeafId), TyDbSubentId(TyDbAssocEdgeActionParam::desc(), 1));
    const TyDbEdgeRef noKind(TyDbCompoundObjectId(mLeafId), TyDbSubentId(TyDb::SubentType(4), 1));
    EXPECT_EQ(pEdge->setEdgeRef(byClass), Tyrn::eInvalidInput);
    EXPECT_EQ(pEdge->setEdgeRef(noKind), Tyrn::eInvalidInput);
    TyArray<TyDbEdgeRef> edgeRefs;
    ASSERT_EQ(pEdge->getEdgeRef(edgeRefs), Tyrn::eOk);
    ASSERT_EQ(edgeRefs.length(), 1);
    // Index 7 comes from SetUp, while both refused references carried index 1, so neither replaced
    // the stored edge.
    EXPECT_EQ(edgeRefs[0].edgeSubentId().index(), 7);

    // An empty reference is accepted, unlike the two above, and clears the edge. The array still
    // holds one entry from the earlier call, so a length of 0 also shows that getEdgeRef replaces
    // its content.
    ASSERT_EQ(pEdge->setEdgeRef(TyDbEdgeRef()), Tyrn::eOk);
    ASSERT_EQ(pEdge->getEdgeRef(edgeRefs), Tyrn::eOk);
    EXPECT_EQ(edgeRefs.length(), 0);
}

// The bool goes to reopen(): true files the drawing as text, false as binary.
class MLeaderActionFilingTest : public MLeaderActionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MLeaderActionFilingTest, ActionBodyPointRefAndEdgeReopenWhole)
{
    std::unique_ptr<TyDbDatabase> pReopened = reopen(GetParam());
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(pReopened->modelSpaceId(), false);
    const TyDbObjectIdArray actions = TyDbObjectPointer<TyDbAssocNetwork>(networkId, TyDb::kForRead)->getActions();
    ASSERT_EQ(actions.length(), 1);
    TyDbObjectPointer<TyDbAssocAction> pAction(actions[0], TyDb::kForRead);
    TyDbObjectPointer<TyDbAssocMLeaderActionBody> pBody(pAction->actionBody(), TyDb::kForRead);
    ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
    TyDbObjectPointer<TyDbAssocOsnapPointRefActionParam> pPointRef(pBody->getPointRefActionParam(0, 0), TyDb::kForRead);
    ASSERT_EQ(pPointRef.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pPointRef->osnapMode(), TyDbPointRef::kOsnapNear);
    EXPECT_EQ(pPointRef->param(), 0.25);
    TyDbObjectPointer<TyDbAssocEdgeActionParam> pEdge(pPointRef->paramAtIndex(0), TyDb::kForRead);
    ASSERT_EQ(pEdge.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pEdge->name(), TyString(u"Edge"));
    TyArray<TyDbEdgeRef> edgeRefs;
    ASSERT_EQ(pEdge->getEdgeRef(edgeRefs), Tyrn::eOk);
    ASSERT_EQ(edgeRefs.length(), 1);
    // The expected path is rebuilt from ids of the reopened drawing, so equality proves that both
    // the reference and the leaf were translated on reading.
    TyDbCompoundObjectId expected;
    ASSERT_EQ(expected.set(TyDbObjectIdArray{keyed(pReopened.get(), u"Reference")}, keyed(pReopened.get(), u"Leaf")),
              Tyrn::eOk);
    EXPECT_EQ(edgeRefs[0], TyDbEdgeRef(expected, TyDbSubentId(TyDb::kEdgeSubentType, 7)));
}

INSTANTIATE_TEST_SUITE_P(BinaryAndText, MLeaderActionFilingTest, ::testing::Bool());

TEST_F(MLeaderActionTest, EdgeCountBeyondTheRecordIsRefusedAndTheEdgeKept)
{
    const TyDbObjectId edgeId =
        TyDbObjectPointer<TyDbAssocOsnapPointRefActionParam>(pointRefId(), TyDb::kForRead)->paramAtIndex(0);
    TyDbObjectPointer<TyDbAssocEdgeActionParam> pEdge(edgeId, TyDb::kForWrite);
    TyDbMemoryDwgFiler filer(db());
    // The qualified call skips the override and writes the base class part alone, so the fields
    // after it can be written by hand.
    pEdge->TyDbAssocActionParam::dwgOutFields(&filer);
    filer.writeInt16(1);
    // 1 << 30 is 1,073,741,824, a count of edges for which no data follows in the filer.
    filer.writeInt32(1 << 30);
    filer.rewind();
    EXPECT_EQ(pEdge->dwgInFields(&filer), Tyrn::eInvalidInput);
    TyArray<TyDbEdgeRef> edgeRefs;
    ASSERT_EQ(pEdge->getEdgeRef(edgeRefs), Tyrn::eOk);
    ASSERT_EQ(edgeRefs.length(), 1);
    // The leaf from SetUp is still there, so the failed read changed nothing in the edge
    // parameter.
    EXPECT_EQ(edgeRefs[0].entity().leafId(), mLeafId);
}
