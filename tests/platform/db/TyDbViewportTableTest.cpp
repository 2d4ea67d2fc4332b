// The viewport table and its "*Active" record: made when first asked for, found again in saved
// drawings of both forms, and gone with the take-back scope that made it.
#include "TyDbTestFixture.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewportTable.h"

#include <gtest/gtest.h>

namespace {

struct ActiveView {
    TyGePoint3d target;
    TyGeVector3d direction;
    double twist = 0.0;
};

// The "*Active" record's view; the lookup's status when it fails.
Tyrn::ErrorStatus activeViewOf(TyDbDatabase& database, ActiveView& view)
{
    TyDbObjectPointer<TyDbViewportTable> pTable(database.viewportTableId(), TyDb::kForRead);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    TyDbObjectId recordId;
    if (const Tyrn::ErrorStatus es = pTable->getAt(kTyDbActiveViewportName, recordId); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbViewportTableRecord> pRecord(recordId, TyDb::kForRead);
    if (pRecord.openStatus() != Tyrn::eOk)
        return pRecord.openStatus();
    view = {pRecord->target(), pRecord->viewDirection(), pRecord->viewTwist()};
    return Tyrn::eOk;
}

class ViewportTableTest : public DbTest {};

TEST_F(ViewportTableTest, TheTableIsMadeWhenFirstAskedForWithAnActiveRecordLookingDownZ)
{
    const TyDbHandle seed = db()->handseed();
    const TyDbObjectId tableId = db()->viewportTableId();
    EXPECT_GT(db()->handseed().value(), seed.value());
    EXPECT_EQ(db()->viewportTableId(), tableId);
    ActiveView view;
    ASSERT_EQ(activeViewOf(*db(), view), Tyrn::eOk);
    EXPECT_EQ(view.target, TyGePoint3d(0, 0, 0));
    EXPECT_EQ(view.direction, TyGeVector3d(0, 0, 1));
    EXPECT_EQ(view.twist, 0.0);
}

TEST_F(ViewportTableTest, TheActiveViewComesBackFromSavedDrawings)
{
    {
        TyDbObjectPointer<TyDbViewportTable> pTable(db()->viewportTableId(), TyDb::kForRead);
        TyDbObjectId recordId;
        ASSERT_EQ(pTable->getAt(kTyDbActiveViewportName, recordId), Tyrn::eOk);
        TyDbObjectPointer<TyDbViewportTableRecord> pRecord(recordId, TyDb::kForWrite);
        pRecord->setTarget(TyGePoint3d(1, -2, 3.5));
        pRecord->setViewDirection(TyGeVector3d(0, -4, 4));
        pRecord->setViewTwist(0.25);
    }
    const TyDbHandle tableHandle = db()->viewportTableId().handle();
    ASSERT_EQ(db()->saveAs(pathOf("vport.tydwg")), Tyrn::eOk);
    ASSERT_EQ(db()->dxfOut(pathOf("vport.tydxf")), Tyrn::eOk);
    struct Case {
        const char* what;
        Tyrn::ErrorStatus (TyDbDatabase::*read)(const char16_t*);
        const char* file;
    };
    const Case cases[] = {{"binary", &TyDbDatabase::readDwgFile, "vport.tydwg"},
                          {"text", &TyDbDatabase::dxfIn, "vport.tydxf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbDatabase reopened(false);
        ASSERT_EQ((reopened.*c.read)(pathOf(c.file)), Tyrn::eOk);
        EXPECT_EQ(reopened.viewportTableId().handle(), tableHandle);
        ActiveView view;
        ASSERT_EQ(activeViewOf(reopened, view), Tyrn::eOk);
        EXPECT_EQ(view.target, TyGePoint3d(1, -2, 3.5));
        EXPECT_EQ(view.direction, TyGeVector3d(0, -4, 4));
        EXPECT_EQ(view.twist, 0.25);
    }
}

TEST_F(ViewportTableTest, ATableMadeInsideATakenBackScopeIsMadeAgainAfterIt)
{
    TyDbHandle madeInside;
    {
        TyDbTakeBackScope takeBack(db());
        madeInside = db()->viewportTableId().handle();
    }
    const TyDbObjectId tableId = db()->viewportTableId();
    EXPECT_TRUE(tableId.isValid());
    ActiveView view;
    EXPECT_EQ(activeViewOf(*db(), view), Tyrn::eOk);
    EXPECT_EQ(tableId.handle(), madeInside);
}

}
