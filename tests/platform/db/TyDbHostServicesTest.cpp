// Handles and ids as values, and the host's application services.
#include "TyDbTestFixture.h"

#include "db/TyDbCommandLine.h"
#include "db/TyDbEntityNames.h"
#include "db/TyDbGlobals.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyResbuf.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <limits>
#include <unordered_set>

TEST(Handle, ConvertsToAndFromItsHalvesAndHexText)
{
    // The low half comes first: 7 low and 5 high make 5 * 2^32 + 7.
    const TyDbHandle handle(7u, 5u);
    EXPECT_EQ(handle.value(), (uint64_t(5) << 32) + 7);
    EXPECT_EQ(handle.low(), 7u);
    EXPECT_EQ(handle.high(), 5u);
    EXPECT_EQ(TyDbHandle(handle.value()), handle);

    struct Case {
        uint64_t value;
        const char16_t* text;
    };
    // The text is upper-case hex without leading zeros. The largest value needs 16 digits, which
    // fit with their terminator in the 20 units below.
    const Case cases[] = {{0, u"0"}, {0x2A, u"2A"}, {0xFFFFFFFFFFFFFFFFull, u"FFFFFFFFFFFFFFFF"}};
    for (const Case& c : cases) {
        char16_t buffer[20];
        ASSERT_TRUE(TyDbHandle(c.value).getIntoAsciiBuffer(buffer, 20));
        EXPECT_EQ(TyString(buffer), c.text);
        TyDbHandle parsed;
        ASSERT_TRUE(TyDbHandle::parse(c.text, parsed));
        EXPECT_EQ(parsed.value(), c.value);
    }
}

TEST(Handle, RefusesABufferTooSmallAndTextThatIsNoHandle)
{
    // "1234" needs four digits and a terminator, so three units are too few. The fill of x shows
    // whether the call wrote anything.
    char16_t buffer[3] = {u'x', u'x', u'x'};
    EXPECT_FALSE(TyDbHandle(0x1234).getIntoAsciiBuffer(buffer, 3));
    // A refused conversion leaves an empty string, not a cut-off number that could pass for
    // another handle.
    EXPECT_EQ(buffer[0], 0);
    // The 9 is a marker: it must survive each failed parse below.
    TyDbHandle parsed(9);
    // In turn: no digits, a letter that is no hex digit, a sign, one digit more than 64 bits can
    // hold, and a leading space.
    for (const char16_t* bad : {u"", u"12G", u"-1", u"10000000000000000", u" 1"})
        EXPECT_FALSE(TyDbHandle::parse(bad, parsed)) << TyString(bad).utf8();
    EXPECT_FALSE(TyDbHandle::parse(nullptr, parsed));
    EXPECT_EQ(parsed.value(), 9u);
    // Lower-case digits are accepted when parsing, although the text written above is upper case.
    EXPECT_TRUE(TyDbHandle::parse(u"abc", parsed));
    EXPECT_EQ(parsed.value(), 0xABCu);
}

TEST(Handle, IncrementsAndTestsForNull)
{
    // A default handle is 0, which is also the null handle. The method and the prefix operator
    // each add one, giving 2.
    TyDbHandle handle;
    EXPECT_TRUE(handle.isNull());
    handle.increment();
    ++handle;
    EXPECT_EQ(handle.value(), 2u);
    EXPECT_FALSE(handle.isNull());
}

class HostServicesTest : public DbTest {};

TEST_F(HostServicesTest, IdsCompareAndHashByTheirObject)
{
    const TyDbObjectId a = db()->layerTableId();
    const TyDbObjectId b = db()->blockTableId();
    EXPECT_TRUE(TyDbObjectId::kNull.isNull());
    EXPECT_FALSE(TyDbObjectId::kNull.isValid());
    EXPECT_EQ(TyDbObjectId::kNull.database(), nullptr);
    EXPECT_NE(a, b);
    // Exactly one of the two comparisons must hold for different ids, as ordered containers
    // require.
    EXPECT_TRUE((a < b) != (b < a));
    EXPECT_EQ(TyDbHardPointerId(a), a);
    // The third id is built from a's stub and equals a, so the set keeps two entries. That works
    // only while equal ids also hash alike.
    std::unordered_set<TyDbObjectId> ids{a, b, TyDbObjectId(a.stub())};
    EXPECT_EQ(ids.size(), 2u);
    TyDbObjectId fromNumber;
    // The id survives the trip through its old numeric form, and the setter returns the resulting
    // id.
    EXPECT_EQ(fromNumber.setFromOldId(a.asOldId()), a);
    EXPECT_EQ(a.objectClass()->name(), TyString(u"TyDbLayerTable"));
}

TEST_F(HostServicesTest, TheWorkingDatabaseAndTheInternalInterfaceStartEmpty)
{
    TyDbHostApplicationServices* pServices = tydbHostApplicationServices();
    // The fixture has a database of its own but does not make it the working one, so a test that
    // relies on the working database has to set it.
    EXPECT_EQ(pServices->workingDatabase(), nullptr);
    EXPECT_EQ(pServices->internalApplicationInterface(), nullptr);
    // The services keep only the address of this local, and the reset below drops it before the
    // local goes out of scope.
    TyDbInternalApplicationInterface application;
    pServices->setInternalApplicationInterface(&application);
    pServices->setWorkingDatabase(db());
    EXPECT_EQ(pServices->workingDatabase(), db());
    EXPECT_EQ(pServices->internalApplicationInterface(), &application);
    tydbResetHostForTests();
    EXPECT_EQ(pServices->workingDatabase(), nullptr);
    EXPECT_EQ(pServices->internalApplicationInterface(), nullptr);
}

TEST_F(HostServicesTest, ADestroyedWorkingDatabaseIsNoLongerTheWorkingDatabase)
{
    auto pDrawing = std::make_unique<TyDbDatabase>();
    // Both services pointers name the same drawing, and destroying it must clear each of them.
    // Otherwise later calls that fall back on them would use a dead database.
    tydbHostApplicationServices()->setWorkingDatabase(pDrawing.get());
    tydbHostApplicationServices()->setCurrentDocumentDatabase(pDrawing.get());
    pDrawing.reset();
    EXPECT_EQ(tydbHostApplicationServices()->workingDatabase(), nullptr);
    EXPECT_EQ(tydbHostApplicationServices()->currentDocumentDatabase(), nullptr);
}

TEST_F(HostServicesTest, TheResourceFolderEndsWithABackslash)
{
    // The starting text shows that the call replaces the string and does not append to it.
    TyString folder(u"before");
    tydbGetResourceFolder(folder);
    EXPECT_EQ(folder, u"en-US\\");
    tydbHostApplicationServices()->setResourceFolder(u"de-DE\\");
    tydbGetResourceFolder(folder);
    EXPECT_EQ(folder, u"de-DE\\");
    // A reset brings back the default folder and not the last one set.
    tydbResetHostForTests();
    tydbGetResourceFolder(folder);
    EXPECT_EQ(folder, u"en-US\\");
}

TEST_F(HostServicesTest, StartingTheHostAgainKeepsTheRegisteredClasses)
{
    TyRxClass* pDictionaryClass = tyrxFindTyRxClass(u"TyDbDictionary");
    ASSERT_NE(pDictionaryClass, nullptr);
    // The same address afterwards means that class pointers obtained before a second start stay
    // valid.
    tydbInitHost();
    EXPECT_EQ(tyrxFindTyRxClass(u"TyDbDictionary"), pDictionaryClass);
    EXPECT_TRUE(pDictionaryClass->isDerivedFrom(TyDbObject::desc()));
    EXPECT_EQ(TyString(pDictionaryClass->dxfName()), u"DICTIONARY");
    EXPECT_TRUE(tyrxFindTyRxClass(u"TyDbBlockTableRecord")->isDerivedFrom(tyrxFindTyRxClass(u"TyDbSymbolTableRecord")));
}

TEST_F(HostServicesTest, TheCurrentDocumentsDatabaseIsKeptApartFromTheWorkingOne)
{
    TyDbHostApplicationServices* pServices = tydbHostApplicationServices();
    EXPECT_EQ(pServices->currentDocumentDatabase(), nullptr);
    TyDbDatabase other;
    pServices->setCurrentDocumentDatabase(db());
    // Setting one database must leave the other alone, so two different ones are used and both are
    // read back.
    pServices->setWorkingDatabase(&other);
    EXPECT_EQ(pServices->currentDocumentDatabase(), db());
    EXPECT_EQ(pServices->workingDatabase(), &other);
    tydbResetHostForTests();
    EXPECT_EQ(pServices->currentDocumentDatabase(), nullptr);
}

TEST_F(HostServicesTest, SystemVariablesAreReadByNameWithoutRegardToCase)
{
    TyDbHostApplicationServices* pServices = tydbHostApplicationServices();
    ASSERT_NE(pServices->systemVariableReader(), nullptr);
    // The value is set under the upper-case name and then read in two spellings.
    pServices->standInSystemVariables().setInteger(u"VPMAXIMIZEDSTATE", 1);
    struct Case {
        const char16_t* name;
        int answer;
        int16_t value;
    };
    const Case cases[] = {
        {u"VPMAXIMIZEDSTATE", kTyRtNorm, 1},
        {u"vpMaximizedState", kTyRtNorm, 1},
        {u"NOSUCHVARIABLE", kTyRtError, -7},
        {nullptr, kTyRtError, -7},
    };
    for (const Case& c : cases) {
        resbuf value{};
        // The -7 is a marker: an unknown or null name must return an error and leave the caller's
        // buffer unchanged.
        value.resval.rint = -7;
        EXPECT_EQ(pServices->systemVariableReader()->getVar(c.name, &value), c.answer);
        EXPECT_EQ(value.resval.rint, c.value);
    }
    // A reset returns the variable to 0 but does not remove it, so reading it still succeeds.
    tydbResetHostForTests();
    resbuf value{};
    ASSERT_EQ(pServices->systemVariableReader()->getVar(u"VPMAXIMIZEDSTATE", &value), kTyRtNorm);
    EXPECT_EQ(value.resval.rint, 0);
    // Null is accepted as a reader and is handed back as null, so callers have to check before
    // using it.
    pServices->setSystemVariableReader(nullptr);
    EXPECT_EQ(pServices->systemVariableReader(), nullptr);
}

TEST_F(HostServicesTest, ProductCodeDisplayFactorAndLinetypeScaleStartAtTheirDefaults)
{
    TyDbHostApplicationServices* pServices = tydbHostApplicationServices();
    EXPECT_EQ(pServices->productCode(), 0);
    EXPECT_EQ(getDefaultGlobals()->mDisplayFactor, 1.0);
    pServices->setProductCode(4);
    // This object is shared through getDefaultGlobals, so a changed factor would reach other code
    // until the reset restores 1.0.
    getDefaultGlobals()->mDisplayFactor = 2.5;
    tydbResetHostForTests();
    EXPECT_EQ(pServices->productCode(), 0);
    EXPECT_EQ(getDefaultGlobals()->mDisplayFactor, 1.0);

    EXPECT_EQ(db()->ltscale(), 1.0);
    EXPECT_EQ(db()->setLtscale(2.0), Tyrn::eOk);
    // The scale has to be finite and above zero. A refused value leaves the 2.0 set before it.
    for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(db()->setLtscale(bad), Tyrn::eInvalidInput);
    EXPECT_EQ(db()->ltscale(), 2.0);
}

TEST_F(HostServicesTest, TheCommandLineKeepsWhatWasPrintedInOrder)
{
    // The text gathers across calls, so it is emptied first to keep earlier output out of the
    // comparison.
    tydbClearCommandLineText();
    // The result is the number of characters printed: "view moved by 3" has 15 and the line end
    // makes 16. A null format prints nothing and returns 0.
    EXPECT_EQ(tyutPrintf(u"%s moved by %d\n", u"view", 3), 16);
    EXPECT_EQ(tyutPrintf(nullptr), 0);
    tyutPrintf(u"done");
    EXPECT_EQ(tydbCommandLineText(), u"view moved by 3\ndone");
    tydbClearCommandLineText();
    EXPECT_EQ(tydbCommandLineText(), u"");
}
