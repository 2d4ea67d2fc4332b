/*
 * Checks how setDezirOzoXformXData stores a coordinate system as extended data on an entity, and
 * when it refuses to. The tests write through storeOn, read the chain back through xformOf and
 * compare the groups that follow the application name. Both helpers close the entity before they
 * return, so a test can write to an entity and then read it again.
 */
#include "viewutil/TyDbViewRepUtilXformXData.h"

#include "ViewUtilTestSupport.h"

#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "db/TyResbuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TyDbViewRepUtil;

namespace {

// One group of extended data: its code and the three values of a position or direction.
struct XDataGroup {
    int code;
    double values[3];
};

// The first item is the application name, so reading starts at its successor; a null chain gives
// an empty vector. The values are copied, so the result outlives the chain. rpoint is read
// whatever the code, which suits only groups that carry three reals.
std::vector<XDataGroup> groupsAfterAppName(const resbuf* pChain)
{
    std::vector<XDataGroup> groups;
    for (const resbuf* pItem = pChain ? pChain->rbnext : nullptr; pItem; pItem = pItem->rbnext)
        groups.push_back({pItem->restype, {pItem->resval.rpoint[0], pItem->resval.rpoint[1], pItem->resval.rpoint[2]}});
    return groups;
}

void expectGroup(const XDataGroup& group, int code, double x, double y, double z)
{
    EXPECT_EQ(group.code, code);
    EXPECT_DOUBLE_EQ(group.values[0], x);
    EXPECT_DOUBLE_EQ(group.values[1], y);
    EXPECT_DOUBLE_EQ(group.values[2], z);
}

struct ChainRelease {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainRelease>;

class XformXData : public ViewUtilTest {
protected:
    // The caller owns the chain. Null means that the entity has no such data, or that it did not
    // open, which also fails the expectation above the return.
    Chain xformOf(TyDbObjectId entityId)
    {
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        EXPECT_EQ(pEntity.openStatus(), Tyrn::eOk);
        return Chain(pEntity ? pEntity->xData(kDezirOzoXformAppName) : nullptr);
    }

    Tyrn::ErrorStatus storeOn(TyDbObjectId entityId, const TyGeMatrix3d& matrix)
    {
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
        EXPECT_EQ(pEntity.openStatus(), Tyrn::eOk);
        return setDezirOzoXformXData(pEntity, matrix);
    }
};

}

TEST_F(XformXData, IdentityIsTheWorldOriginAndAxes)
{
    const TyDbObjectId entityId = addEntity();
    ASSERT_EQ(storeOn(entityId, TyGeMatrix3d::kIdentity), Tyrn::eOk);

    const Chain pChain = xformOf(entityId);
    ASSERT_TRUE(pChain);
    EXPECT_EQ(pChain->restype, 1001);
    EXPECT_EQ(TyString(pChain->resval.rstring), TyString(kDezirOzoXformAppName));
    const std::vector<XDataGroup> groups = groupsAfterAppName(pChain.get());
    ASSERT_EQ(groups.size(), 4u);
    expectGroup(groups[0], 1011, 0, 0, 0);
    expectGroup(groups[1], 1013, 1, 0, 0);
    expectGroup(groups[2], 1013, 0, 1, 0);
    expectGroup(groups[3], 1013, 0, 0, 1);
}

TEST_F(XformXData, AxesAreStoredAsTheyStandAndReplaceEarlierData)
{
    const TyDbObjectId entityId = addEntity();
    ASSERT_EQ(storeOn(entityId, TyGeMatrix3d::kIdentity), Tyrn::eOk);
    TyGeMatrix3d system;
    // The axes have lengths 2, 3 and 4, and the first two are a quarter turn away from X and Y, so
    // a setter that normalized or reordered them would fail the checks below.
    system.setCoordSystem(TyGePoint3d(5, -6, 7), TyGeVector3d(0, 2, 0), TyGeVector3d(-3, 0, 0), TyGeVector3d(0, 0, 4));
    ASSERT_EQ(storeOn(entityId, system), Tyrn::eOk);

    const std::vector<XDataGroup> groups = groupsAfterAppName(xformOf(entityId).get());
    // Four groups, not eight, show that the second call replaced the identity stored by the first.
    ASSERT_EQ(groups.size(), 4u);
    expectGroup(groups[0], 1011, 5, -6, 7);
    expectGroup(groups[1], 1013, 0, 2, 0);
    expectGroup(groups[2], 1013, -3, 0, 0);
    expectGroup(groups[3], 1013, 0, 0, 4);
}

TEST_F(XformXData, EntityNotOpenForWriteGetsNothing)
{
    EXPECT_EQ(setDezirOzoXformXData(nullptr, TyGeMatrix3d::kIdentity), Tyrn::eInvalidInput);

    const TyDbObjectId entityId = addEntity();
    {
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        ASSERT_EQ(pEntity.openStatus(), Tyrn::eOk);
        EXPECT_EQ(setDezirOzoXformXData(pEntity, TyGeMatrix3d::kIdentity), Tyrn::eInvalidInput);
    }
    EXPECT_FALSE(xformOf(entityId));
    EXPECT_EQ(modificationsOf(entityId), 0);
    // A refused call must leave no trace in the database either, so the application name must
    // still be unregistered.
    TyDbObjectPointer<TyDbRegAppTable> pTable(db()->regAppTableId(), TyDb::kForRead);
    EXPECT_FALSE(pTable->has(kDezirOzoXformAppName));
}

TEST_F(XformXData, EntityInNoDatabaseRegistersTheNameInTheWorkingDatabase)
{
    // The entity lives on the stack and belongs to no database, so the outcome depends on the
    // working database: eNoDocument while there is none, success once one is set.
    TyDbViewUtilTestEntity entity;
    EXPECT_EQ(setDezirOzoXformXData(&entity, TyGeMatrix3d::kIdentity), Tyrn::eNoDocument);
    EXPECT_EQ(entity.xData(kDezirOzoXformAppName), nullptr);

    tydbHostApplicationServices()->setWorkingDatabase(db());
    ASSERT_EQ(setDezirOzoXformXData(&entity, TyGeMatrix3d::kIdentity), Tyrn::eOk);
    const Chain pChain(entity.xData(kDezirOzoXformAppName));
    EXPECT_EQ(groupsAfterAppName(pChain.get()).size(), 4u);
    TyDbObjectPointer<TyDbRegAppTable> pTable(db()->regAppTableId(), TyDb::kForRead);
    EXPECT_TRUE(pTable->has(kDezirOzoXformAppName));
}
