// The standard linetype files built into the stand-in and the loading of their linetypes into
// a drawing.
#include "TyDbTestFixture.h"

#include "db/TyDbLinetypeFile.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbObjectPointer.h"

#include <vector>

namespace {

// Values copied out of a linetype record, so that a test can compare them after patternOf has
// returned and its object pointers are gone.
struct Pattern {
    std::vector<double> dashes;
    double patternLength = 0.0;
    TyString comments;
};

// A failed lookup is recorded by EXPECT_EQ but does not stop the helper. The open status is
// therefore checked before the record is read, and a linetype that cannot be opened yields a
// default Pattern with no dashes and zero length.
Pattern patternOf(TyDbDatabase* pDatabase, const char16_t* name)
{
    TyDbObjectPointer<TyDbLinetypeTable> pTable(pDatabase->linetypeTableId(), TyDb::kForRead);
    TyDbObjectId id;
    EXPECT_EQ(pTable->getAt(name, id), Tyrn::eOk);
    TyDbObjectPointer<TyDbLinetypeTableRecord> pRecord(id, TyDb::kForRead);
    Pattern pattern;
    if (pRecord.openStatus() != Tyrn::eOk)
        return pattern;
    for (int i = 0; i < pRecord->numDashes(); ++i)
        pattern.dashes.push_back(pRecord->dashLengthAt(i));
    pattern.patternLength = pRecord->patternLength();
    pRecord->comments(pattern.comments);
    return pattern;
}

// Walks the whole table, so the count includes the linetypes a new database already holds. Tests
// compare a count taken before with one taken after instead of expecting a fixed number. The
// iterator comes back as a raw pointer that is deleted here.
int linetypeCount(TyDbDatabase* pDatabase)
{
    TyDbObjectPointer<TyDbLinetypeTable> pTable(pDatabase->linetypeTableId(), TyDb::kForRead);
    TyDbSymbolTableIterator* pRaw = nullptr;
    pTable->newIterator(pRaw);
    int count = 0;
    for (; !pRaw->done(); pRaw->step())
        ++count;
    delete pRaw;
    return count;
}

}

using LinetypeFile = DbTest;

TEST_F(LinetypeFile, LoadsTheLinetypeAsItsFileDefinesIt)
{
    struct Case {
        const char* what;
        const char16_t* name;
        bool metric;
        // Dashes are positive and gaps negative. The metric values are the imperial ones times
        // 25.4: 0.75 becomes 19.05 and 0.125 becomes 3.175.
        std::vector<double> dashes;
        // Sum of the dash lengths without their signs: 0.75 + 0.125 + 0.125 + 0.125 = 1.125 for
        // the imperial CENTER2.
        double patternLength;
    };
    const Case cases[] = {
        {"imperial", u"CENTER2", false, {0.75, -0.125, 0.125, -0.125}, 1.125},
        {"metric", u"CENTER2", true, {19.05, -3.175, 3.175, -3.175}, 28.575},
        {"name in another case", u"dashed", false, {0.5, -0.25}, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own database, because two of them load CENTER2 and a second load of
        // a name is refused as a duplicate.
        TyDbDatabase database;
        ASSERT_EQ(database.loadLineTypeFile(c.name, tydbGetLinetypeFilename(c.metric)), Tyrn::eOk);
        const Pattern pattern = patternOf(&database, c.name);
        EXPECT_EQ(pattern.dashes, c.dashes);
        EXPECT_DOUBLE_EQ(pattern.patternLength, c.patternLength);
        EXPECT_FALSE(pattern.comments.isEmpty());
    }
}

TEST_F(LinetypeFile, TakesTheFileNameFromAFolderPathWithoutRegardToCase)
{
    EXPECT_EQ(db()->loadLineTypeFile(u"CENTER", u"C:\\Support\\TYRN.LIN"), Tyrn::eOk);
    EXPECT_EQ(patternOf(db(), u"CENTER").dashes, (std::vector<double>{1.25, -0.25, 0.25, -0.25}));
}

TEST_F(LinetypeFile, RefusesWhatItCannotLoadAndLeavesTheTableAsItWas)
{
    // Loaded before the count is taken, so that the last case meets an existing record. That case
    // spells the name in lower case, which must still count as the same linetype.
    ASSERT_EQ(db()->loadLineTypeFile(u"CENTER2", u"tyrn.lin"), Tyrn::eOk);
    const int before = linetypeCount(db());
    struct Case {
        const char* what;
        const char16_t* name;
        const char16_t* file;
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"no name", nullptr, u"tyrn.lin", Tyrn::eInvalidInput},
        {"empty name", u"", u"tyrn.lin", Tyrn::eInvalidInput},
        {"no file", u"CENTER", nullptr, Tyrn::eInvalidInput},
        {"unknown file", u"CENTER", u"other.lin", Tyrn::eFileNotFound},
        {"linetype the file lacks", u"HIDDEN2", u"tyrn.lin", Tyrn::eKeyNotFound},
        {"linetype loaded already", u"center2", u"tyrn.lin", Tyrn::eDuplicateRecordName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(db()->loadLineTypeFile(c.name, c.file), c.expected);
        // An error code alone would not reveal a record added before the load failed.
        EXPECT_EQ(linetypeCount(db()), before);
    }
}

TEST_F(LinetypeFile, TheDynamicDimensionLinetypeIsLoadedOnceFromTheDrawingsOwnFile)
{
    struct Case {
        TyDb::MeasurementValue measurement;
        // The same dash in the units of each file: 0.5 * 25.4 = 12.7.
        double firstDash;
    };
    for (const Case& c : {Case{TyDb::kEnglish, 0.5}, Case{TyDb::kMetric, 12.7}}) {
        TyDbDatabase drawing;
        // Set before the linetype is first asked for, since the measurement decides which file it
        // is loaded from.
        ASSERT_EQ(drawing.setMeasurement(c.measurement), Tyrn::eOk);
        const int before = linetypeCount(&drawing);
        const TyDbObjectId linetypeId = tydbGetDynDimLineTypeId(&drawing);
        ASSERT_FALSE(linetypeId.isNull());
        EXPECT_EQ(tydbGetDynDimLineTypeId(&drawing), linetypeId);
        // Two calls have been made by now, so one extra record proves that the second call found
        // the linetype instead of loading it again.
        EXPECT_EQ(linetypeCount(&drawing), before + 1);
        EXPECT_EQ(patternOf(&drawing, u"DASHED").dashes.front(), c.firstDash);
    }
    EXPECT_TRUE(tydbGetDynDimLineTypeId(nullptr).isNull());
}
