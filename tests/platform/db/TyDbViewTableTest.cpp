// The view table of named views: made empty when first asked for, its records' cameras found
// again in saved drawings of both forms, and gone with the take-back scope that made it.
#include "TyDbTestFixture.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewTable.h"
#include "db/TyDbVisualStyle.h"
#include "db/TyDbDictionary.h"

#include <gtest/gtest.h>

namespace {

class ViewTableTest : public DbTest {
protected:
    // Adds a named view with every field off its default; its id.
    TyDbObjectId addView(const char16_t* name, const TyDbObjectId& visualStyleId)
    {
        // Adding a record changes the table, so it is opened for write.
        TyDbObjectPointer<TyDbViewTable> pTable(db()->viewTableId(), TyDb::kForWrite);
        auto* pRecord = new TyDbViewTableRecord;
        pRecord->setName(name);
        pRecord->setTarget(TyGePoint3d(1, -2, 3.5));
        // Not a unit vector, so a reader or writer that normalized the direction would be noticed.
        pRecord->setViewDirection(TyGeVector3d(0, -4, 4));
        pRecord->setCenterPoint(TyGePoint2d(0.5, -1.5));
        pRecord->setWidth(40);
        pRecord->setHeight(30);
        pRecord->setViewTwist(0.25);
        pRecord->setLensLength(35);
        pRecord->setFrontClipDistance(2);
        pRecord->setBackClipDistance(-3);
        pRecord->setFrontClipEnabled(true);
        pRecord->setBackClipEnabled(true);
        pRecord->setPerspectiveEnabled(true);
        pRecord->setVisualStyle(visualStyleId);
        TyDbObjectId id;
        EXPECT_EQ(pTable->add(id, pRecord), Tyrn::eOk);
        // Once added, the record belongs to the database, so it is closed here and not deleted.
        pRecord->close();
        return id;
    }

    TyDbObjectId shadedStyleId()
    {
        TyDbObjectPointer<TyDbDictionary> pStyles(db()->visualStyleDictionaryId(), TyDb::kForRead);
        TyDbObjectId id;
        EXPECT_EQ(pStyles->getAt(kTyDbVisualStyleShaded, id), Tyrn::eOk);
        return id;
    }
};

TEST_F(ViewTableTest, TheTableIsMadeEmptyWhenFirstAskedFor)
{
    const TyDbHandle seed = db()->handseed();
    const TyDbObjectId tableId = db()->viewTableId();
    // A higher seed shows that asking for the table used up a handle, which means an object was
    // made. The second call below has to return the same id and not make another table.
    EXPECT_GT(db()->handseed().value(), seed.value());
    EXPECT_EQ(db()->viewTableId(), tableId);
    TyDbObjectPointer<TyDbViewTable> pTable(tableId, TyDb::kForRead);
    ASSERT_EQ(pTable.openStatus(), Tyrn::eOk);
    TyDbObjectId recordId;
    EXPECT_NE(pTable->getAt(u"Front", recordId), Tyrn::eOk);
}

TEST_F(ViewTableTest, ANamedViewComesBackFromSavedDrawingsWithEveryField)
{
    const TyDbObjectId styleId = shadedStyleId();
    addView(u"Front", styleId);
    // Object ids hold for one database, while handles are filed with the drawing, so the handle is
    // what can be compared after reopening.
    const TyDbHandle tableHandle = db()->viewTableId().handle();
    ASSERT_EQ(db()->saveAs(pathOf("view.tydwg")), Tyrn::eOk);
    ASSERT_EQ(db()->dxfOut(pathOf("view.tydxf")), Tyrn::eOk);
    struct Case {
        const char* what;
        Tyrn::ErrorStatus (TyDbDatabase::*read)(const char16_t*);
        const char* file;
    };
    // Pointers to the two reading methods let one loop body check both forms.
    const Case cases[] = {{"binary", &TyDbDatabase::readDwgFile, "view.tydwg"},
                          {"text", &TyDbDatabase::dxfIn, "view.tydxf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With false the database starts without the default drawing's contents, as a database
        // about to read a file should.
        TyDbDatabase reopened(false);
        ASSERT_EQ((reopened.*c.read)(pathOf(c.file)), Tyrn::eOk);
        // viewTableId() makes a table where there is none, so a valid id alone would prove
        // nothing; the equal handle shows that the saved table was found.
        EXPECT_EQ(reopened.viewTableId().handle(), tableHandle);
        TyDbObjectPointer<TyDbViewTable> pTable(reopened.viewTableId(), TyDb::kForRead);
        TyDbObjectId recordId;
        ASSERT_EQ(pTable->getAt(u"Front", recordId), Tyrn::eOk);
        TyDbObjectPointer<TyDbViewTableRecord> pRecord(recordId, TyDb::kForRead);
        ASSERT_EQ(pRecord.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pRecord->target(), TyGePoint3d(1, -2, 3.5));
        EXPECT_EQ(pRecord->viewDirection(), TyGeVector3d(0, -4, 4));
        EXPECT_EQ(pRecord->centerPoint(), TyGePoint2d(0.5, -1.5));
        // The numbers used here, such as 40, 0.25 and -1.5, have exact binary forms, so plain
        // equality is right for the text form too.
        EXPECT_EQ(pRecord->width(), 40.0);
        EXPECT_EQ(pRecord->height(), 30.0);
        EXPECT_EQ(pRecord->viewTwist(), 0.25);
        EXPECT_EQ(pRecord->lensLength(), 35.0);
        EXPECT_EQ(pRecord->frontClipDistance(), 2.0);
        EXPECT_EQ(pRecord->backClipDistance(), -3.0);
        EXPECT_TRUE(pRecord->frontClipEnabled());
        EXPECT_TRUE(pRecord->backClipEnabled());
        EXPECT_TRUE(pRecord->perspectiveEnabled());
        EXPECT_EQ(pRecord->visualStyle().handle(), styleId.handle());
    }
}

TEST_F(ViewTableTest, ATableMadeInsideATakenBackScopeIsMadeAgainAfterIt)
{
    TyDbHandle madeInside;
    {
        TyDbTakeBackScope takeBack(db());
        // The handle is copied out because the table itself is gone once the scope closes.
        madeInside = db()->viewTableId().handle();
    }
    const TyDbObjectId tableId = db()->viewTableId();
    EXPECT_TRUE(tableId.isValid());
    // The new table gets the same handle as the lost one, so the scope has to give back the handle
    // seed along with the table.
    EXPECT_EQ(tableId.handle(), madeInside);
}

}
