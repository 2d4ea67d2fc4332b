// The viewport table and its "*Active" record: made when first asked for, found again in saved
// drawings of both forms, records filed before the record had a size read with the size it
// starts with, and gone with the take-back scope that made it.
#include "TyDbTestFixture.h"
#include "TyHvWholeRecordChecks.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewportTable.h"

#include <gtest/gtest.h>

namespace {

// A plain copy of the record's view, so that the values can be compared after the record is
// closed. Height and width start at 0.0 here, unlike the 1.0 of a new record, so an unfilled copy
// does not pass for a default view.
struct ActiveView {
    TyGePoint3d target;
    TyGeVector3d direction;
    double twist = 0.0;
    double height = 0.0;
    double width = 0.0;
    TyGePoint2d center;
};

// The "*Active" record's view; the lookup's status when it fails.
Tyrn::ErrorStatus activeViewOf(TyDbDatabase& database, ActiveView& view)
{
    // Asking for the id makes the table if the database has none yet, so this also works on a
    // database whose viewports were never touched.
    TyDbObjectPointer<TyDbViewportTable> pTable(database.viewportTableId(), TyDb::kForRead);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    TyDbObjectId recordId;
    if (const Tyrn::ErrorStatus es = pTable->getAt(kTyDbActiveViewportName, recordId); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbViewportTableRecord> pRecord(recordId, TyDb::kForRead);
    if (pRecord.openStatus() != Tyrn::eOk)
        return pRecord.openStatus();
    // The values are matched to ActiveView's members by position. Height comes before width, and
    // as both are doubles, swapping them would still compile.
    view = {pRecord->target(),  pRecord->viewDirection(), pRecord->viewTwist(),
            pRecord->height(), pRecord->width(),         pRecord->centerPoint()};
    return Tyrn::eOk;
}

class ViewportTableTest : public DbTest {};

TEST_F(ViewportTableTest, TheTableIsMadeWhenFirstAskedForWithAnActiveRecordLookingDownZ)
{
    const TyDbHandle seed = db()->handseed();
    const TyDbObjectId tableId = db()->viewportTableId();
    // The seed rises because making the table and its record takes handles; the repeated call must
    // find the same table.
    EXPECT_GT(db()->handseed().value(), seed.value());
    EXPECT_EQ(db()->viewportTableId(), tableId);
    ActiveView view;
    ASSERT_EQ(activeViewOf(*db(), view), Tyrn::eOk);
    EXPECT_EQ(view.target, TyGePoint3d(0, 0, 0));
    EXPECT_EQ(view.direction, TyGeVector3d(0, 0, 1));
    EXPECT_EQ(view.twist, 0.0);
    EXPECT_EQ(view.height, 1.0);
    EXPECT_EQ(view.width, 1.0);
    EXPECT_EQ(view.center, TyGePoint2d(0, 0));
}

TEST_F(ViewportTableTest, TheActiveViewComesBackFromSavedDrawings)
{
    {
        // The block closes the record and the table before the drawing is saved, as the record is
        // open for write. The table is opened for read because the change is to the record alone.
        TyDbObjectPointer<TyDbViewportTable> pTable(db()->viewportTableId(), TyDb::kForRead);
        TyDbObjectId recordId;
        ASSERT_EQ(pTable->getAt(kTyDbActiveViewportName, recordId), Tyrn::eOk);
        TyDbObjectPointer<TyDbViewportTableRecord> pRecord(recordId, TyDb::kForWrite);
        pRecord->setTarget(TyGePoint3d(1, -2, 3.5));
        pRecord->setViewDirection(TyGeVector3d(0, -4, 4));
        pRecord->setViewTwist(0.25);
        // Height and width differ from each other and from the default of 1.0, so swapped or
        // missing values show up.
        pRecord->setHeight(40.0);
        pRecord->setWidth(60.0);
        pRecord->setCenterPoint(TyGePoint2d(7, -3));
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
        // A missing table would be made afresh by this very call, so the handle is compared to
        // tell the saved table from a new one.
        EXPECT_EQ(reopened.viewportTableId().handle(), tableHandle);
        ActiveView view;
        ASSERT_EQ(activeViewOf(reopened, view), Tyrn::eOk);
        EXPECT_EQ(view.target, TyGePoint3d(1, -2, 3.5));
        EXPECT_EQ(view.direction, TyGeVector3d(0, -4, 4));
        EXPECT_EQ(view.twist, 0.25);
        EXPECT_EQ(view.height, 40.0);
        EXPECT_EQ(view.width, 60.0);
        EXPECT_EQ(view.center, TyGePoint2d(7, -3));
    }
}

TEST_F(ViewportTableTest, ARecordFiledBeforeItHadASizeReadsWithTheSizeItStartsWith)
{
    TyDbViewportTableRecord older;
    older.setName(u"*Active");
    older.setTarget(TyGePoint3d(1, 2, 3));
    older.setViewTwist(0.5);
    // The record as it was filed before: the symbol record's fields, target, direction, twist.
    TyDbMemoryDwgFiler binary;
    // The qualified call files just the base class's fields and bypasses the viewport record's own
    // writer, which would add the size. The three writes below must keep the order in which
    // dwgInFields reads them.
    ASSERT_EQ(older.TyDbSymbolTableRecord::dwgOutFields(&binary), Tyrn::eOk);
    binary.writePoint3d(older.target());
    binary.writeVector3d(older.viewDirection());
    binary.writeDouble(older.viewTwist());
    TyDbMemoryDxfFiler text;
    ASSERT_EQ(older.TyDbSymbolTableRecord::dxfOutFields(&text), Tyrn::eOk);
    // The marker opens the class's own section of the text form; the group codes below have to be
    // those that dxfInFields expects.
    text.writeSubclassData(u"TyDbViewportTableRecord");
    text.writePoint3d(17, older.target());
    text.writeVector3d(16, older.viewDirection());
    text.writeDouble(51, older.viewTwist());

    const auto expectOlderRead = [](const TyDbViewportTableRecord& record) {
        EXPECT_EQ(record.target(), TyGePoint3d(1, 2, 3));
        EXPECT_EQ(record.viewTwist(), 0.5);
        EXPECT_EQ(record.height(), 1.0);
        EXPECT_EQ(record.width(), 1.0);
        EXPECT_EQ(record.centerPoint(), TyGePoint2d(0, 0));
    };
    TyDbViewportTableRecord fromBinary;
    // The height is moved off its default first. A reader that merely skipped the missing size
    // would leave 9.0, while the expected result is 1.0, so the read has to reset the size.
    fromBinary.setHeight(9.0);
    // Writing leaves the filer at its end, so it is rewound before it is read.
    binary.rewind();
    ASSERT_EQ(fromBinary.dwgInFields(&binary), Tyrn::eOk);
    expectOlderRead(fromBinary);
    TyDbViewportTableRecord fromText;
    fromText.setHeight(9.0);
    text.rewind();
    ASSERT_EQ(fromText.dxfInFields(&text), Tyrn::eOk);
    expectOlderRead(fromText);
}

TEST_F(ViewportTableTest, ARecordCutInsideItsSizeIsRefusedWithoutLoss)
{
    TyDbViewportTableRecord source;
    source.setName(u"*Active");
    source.setHeight(40.0);
    source.setWidth(60.0);
    source.setCenterPoint(TyGePoint2d(7, -3));
    const std::vector<uint8_t> whole = TyHvWholeRecord::binaryRecordOf(&source);
    TyDbMemoryDwgFiler filer;
    source.TyDbSymbolTableRecord::dwgOutFields(&filer);
    filer.writePoint3d(source.target());
    filer.writeVector3d(source.viewDirection());
    filer.writeDouble(source.viewTwist());
    // The length of a record that ends before the size, which is still a valid older record.
    const size_t olderSize = filer.size();
    // The loop starts one byte past the older length, since a cut exactly there reads as an older
    // record, and it stops one byte short of the whole. Each length between the two ends inside
    // the size fields and must fail.
    for (size_t cut = olderSize + 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        TyDbViewportTableRecord target;
        // 9.0 is neither the default 1.0 nor the filed 40.0, so a failed read that resets or half
        // fills the record is noticed.
        target.setHeight(9.0);
        TyDbMemoryDwgFiler cutFiler;
        cutFiler.setData(whole.data(), cut);
        EXPECT_NE(target.dwgInFields(&cutFiler), Tyrn::eOk);
        EXPECT_EQ(target.height(), 9.0);
    }
    TyDbViewportTableRecord textTarget;
    TyHvWholeRecord::expectEveryFailingReadAnswered(&textTarget, TyHvWholeRecord::textRecordOf(&source));
    // Comparing the binary records checks all filed fields at once: after the failing reads, the
    // target must end up with the same content as the source.
    EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(&textTarget), whole);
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
    // The table made again must carry its active record too, not just a valid id.
    EXPECT_EQ(activeViewOf(*db(), view), Tyrn::eOk);
    EXPECT_EQ(tableId.handle(), madeInside);
}

}
