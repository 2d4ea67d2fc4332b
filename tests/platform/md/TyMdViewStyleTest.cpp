// The section and detail view styles: classes of their own under the model-documentation view
// style, opened by id, filed in both forms and undone.
#include "TyHvWholeRecordChecks.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "md/TyMdHost.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Treats section and detail view styles as database objects: opened by class, saved and reopened,
// undone, and read from damaged records. The fixture adds a temporary folder to the usual
// database, and the tests create named styles, file them in the named-objects dictionary and work
// through ids from then on. The last test takes the records of a source style and feeds them, cut
// or through a failing filer, to a separate target, which has to stay unchanged.
class ViewStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tyrxInitRuntime();
        tyrxResetRuntimeForTests();
        tydbResetHostForTests();
        tymdInitHost();
        mpDatabase = std::make_unique<TyDbDatabase>();
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a string literal.
        char folder[] = "/tmp/tymdstyle.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        mFolder = folder;
    }
    void TearDown() override
    {
        mpDatabase.reset();
        tydbResetHostForTests();
        tyrxResetRuntimeForTests();
        std::filesystem::remove_all(mFolder);
    }

    TyDbDatabase* db() { return mpDatabase.get(); }
    TyString pathOf(const char* fileName) const { return tyFromPosixPath(mFolder + "/" + fileName); }

    // Takes over a newly made object: it is filed, closed and from then on reached through the id.
    TyDbObjectId add(const char16_t* key, TyDbObject* pStyle)
    {
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pNamedObjects->setAt(key, pStyle, id), Tyrn::eOk);
        pStyle->close();
        return id;
    }

    // Static and given its database, so it can also look into a reopened drawing. The status of
    // getAt is not checked; callers notice a missing entry when opening the id.
    static TyDbObjectId entryOf(TyDbDatabase& database, const char16_t* key)
    {
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(database.namedObjectsDictionaryId(), TyDb::kForRead);
        TyDbObjectId id;
        pNamedObjects->getAt(key, id);
        return id;
    }

    // The style returned is not yet in a database, so it has to be passed on to add to get an
    // owner.
    template <class Style>
    static Style* named(const char16_t* name)
    {
        auto* pStyle = new Style;
        pStyle->setName(name);
        return pStyle;
    }

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
    std::string mFolder;
};

TEST_F(ViewStyleTest, BothStylesAreViewStylesOfDistinctClassesOpenedByTheirClass)
{
    const TyDbObjectId sectionId = add(u"section", named<TyDbSectionViewStyle>(u"Section A"));
    const TyDbObjectId detailId = add(u"detail", named<TyDbDetailViewStyle>(u"Detail B"));
    EXPECT_TRUE(TyDbSectionViewStyle::desc()->isDerivedFrom(TyDbDezirOzoViewStyle::desc()));
    EXPECT_TRUE(TyDbDetailViewStyle::desc()->isDerivedFrom(TyDbDezirOzoViewStyle::desc()));
    TyDbObjectPointer<TyDbSectionViewStyle> pSection(sectionId, TyDb::kForRead);
    ASSERT_EQ(pSection.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pSection->getName(), TyString(u"Section A"));
    // The id is good, but it names a detail style; the typed pointer reports this through its open
    // status, which has to be checked before use.
    TyDbObjectPointer<TyDbSectionViewStyle> pWrongClass(detailId, TyDb::kForRead);
    EXPECT_NE(pWrongClass.openStatus(), Tyrn::eOk);
}

TEST_F(ViewStyleTest, StylesAreSavedAndReopenedInBothForms)
{
    add(u"section", named<TyDbSectionViewStyle>(u"Section A"));
    add(u"detail", named<TyDbDetailViewStyle>(u"Detail B"));
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        // Each form writes its own file, so the second pass cannot read what the first one saved.
        const TyString path = pathOf(asText ? "styles.tdx" : "styles.tyd");
        ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
        TyDbDatabase reopened(false, true);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        // The styles are looked up by key again, because the ids from the fixture belong to the
        // source database.
        TyDbObjectPointer<TyDbSectionViewStyle> pSection(entryOf(reopened, u"section"), TyDb::kForRead);
        ASSERT_EQ(pSection.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pSection->getName(), TyString(u"Section A"));
        TyDbObjectPointer<TyDbDetailViewStyle> pDetail(entryOf(reopened, u"detail"), TyDb::kForRead);
        ASSERT_EQ(pDetail.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pDetail->getName(), TyString(u"Detail B"));
    }
}

TEST_F(ViewStyleTest, UndoPutsBackAStylesName)
{
    const TyDbObjectId sectionId = add(u"section", named<TyDbSectionViewStyle>(u"Before"));
    {
        TyDbUndoGroup group(db());
        // Declared after the group, the pointer is destroyed first, so the style is closed while
        // the undo group is still open. Both are finished before the undo runs.
        TyDbObjectPointer<TyDbSectionViewStyle> pSection(sectionId, TyDb::kForWrite);
        pSection->setName(u"After");
    }
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    TyDbObjectPointer<TyDbSectionViewStyle> pSection(sectionId, TyDb::kForRead);
    EXPECT_EQ(pSection->getName(), TyString(u"Before"));
}

}

TEST_F(ViewStyleTest, ViewNamesAreLettersAndDigits)
{
    const TyDbObjectId styleId = add(u"SECTION", named<TyDbSectionViewStyle>(u"Section"));
    TyDbObjectPointer<TyDbSectionViewStyle> pStyle(styleId, TyDb::kForRead);
    // Only ASCII letters and digits pass. An A with diaeresis and an A followed by a combining
    // accent are refused like a space or hyphen, and an empty or null name is refused as well.
    const struct {
        const char16_t* name;
        bool valid;
    } cases[] = {
        {u"A", true}, {u"z9", true}, {u"AA12", true}, {u"", false}, {nullptr, false},
        {u"A B", false}, {u"A-1", false}, {u"\u00c4", false}, {u"A\u0301", false},
    };
    // The message tests for null first, because the null case must not be turned into a TyString.
    for (const auto& c : cases)
        EXPECT_EQ(pStyle->isViewNameValid(c.name), c.valid) << (c.name ? TyString(c.name).utf8() : "null");
}

// A style reads a record whole or not at all: a cut binary record or a failing group filer
// leaves its host part (owner, reactors, extension dictionary) and its name as they were, and
// the failing filer's own status comes out.
TEST_F(ViewStyleTest, AStyleRecordCutAnywhereOrReadThroughAFailingFilerLeavesTheStyleAsItWas)
{
    using MakeStyle = TyDbDezirOzoViewStyle* (*)();
    struct Case {
        const char* what;
        MakeStyle make;
    };
    // The casts give both lambdas the same return type, and as they capture nothing they convert
    // to the plain function pointer of the table.
    const Case cases[] = {
        {"section", [] { return static_cast<TyDbDezirOzoViewStyle*>(new TyDbSectionViewStyle); }},
        {"detail", [] { return static_cast<TyDbDezirOzoViewStyle*>(new TyDbDetailViewStyle); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyString what = TyString::fromUtf8(c.what);
        TyDbDezirOzoViewStyle* pSourceStyle = c.make();
        pSourceStyle->setName(u"Source");
        const TyDbObjectId sourceId = add((u"SOURCE_" + what).constPtr(), pSourceStyle);
        TyDbObjectPointer<TyDbObject> pSource(sourceId, TyDb::kForRead);
        // Both records are taken out as plain bytes and text, so the source can be closed before a
        // target is touched.
        const std::vector<uint8_t> binary = TyHvWholeRecord::binaryRecordOf(pSource.object());
        const TyString text = TyHvWholeRecord::textRecordOf(pSource.object());
        pSource.close();
        for (const bool asText : {false, true}) {
            SCOPED_TRACE(asText ? "text" : "binary");
            // Each style and form gets a target of its own under a distinct key, so one form's
            // reads cannot hide damage done by the other's. The temporary key string lives until
            // the whole statement ends, which covers the call to add.
            const TyDbObjectId targetId = add((u"TARGET_" + what + (asText ? u"_TEXT" : u"_BINARY")).constPtr(), c.make());
            TyDbObjectPointer<TyDbObject> pTarget(targetId, TyDb::kForWrite);
            // The target gets an extension dictionary and a reactor that the recorded source was
            // not given, and it lacks the name Source. A read that applied part of the record
            // would therefore change something the checks can see.
            ASSERT_EQ(pTarget->createExtensionDictionary(), Tyrn::eOk);
            pTarget->addPersistentReactor(sourceId);
            if (asText)
                TyHvWholeRecord::expectEveryFailingReadAnswered(pTarget.object(), text);
            else
                TyHvWholeRecord::expectEveryCutRefused(pTarget.object(), binary);
        }
    }
}
