// Extended data is stored only under registered application names: the answer follows the
// registered-application table through additions, renames, erasures, undo and redo, take-back,
// the table open for write or paged out, and a drawing read from a file.
#include "TyDbTestFixture.h"

#include "TyDbTestClasses.h"
#include "db/TyDbObjectId.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "db/TyDbUndoController.h"
#include "db/TyResbuf.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Probes setXData on one note: a step changes the registration table, then tag() tries to store a
// text under a name and firstTextOf() reads back what the note holds. tag() opens the note for
// write and closes it on return, so a caller must not be holding the note at that moment. In the
// table of cases the state carries over from one step to the next, while each test begins with the
// ALPHA and BETA that SetUp registers.
struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// The first text of the application's part on the object, or "-" when it has no part.
std::string firstTextOf(const TyDbObject& object, const char16_t* appName)
{
    // The chain starts with the node of the application name, so the first item is the second
    // node. A null chain and a part with a bare name both give "-".
    Chain pChain(object.xData(appName));
    if (!pChain || !pChain->rbnext)
        return "-";
    return TyString(pChain->rbnext->resval.rstring).utf8();
}

}

class XDataRegisteredTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerApp(db(), u"ALPHA");
        registerApp(db(), u"BETA");
        mNoteId = addToDictionary(db(), u"note", new TyDbTestNote);
        // The table is open only until SetUp returns, so a test can open it for write. The id
        // still finds the record after a rename, when a lookup of ALPHA would not.
        TyDbObjectPointer<TyDbRegAppTable> pApps(db()->regAppTableId(), TyDb::kForRead);
        ASSERT_EQ(pApps->getAt(u"ALPHA", mAlpha), Tyrn::eOk);
    }

    // Tags the note under `appName` with `text`, as a new entity is tagged.
    static Tyrn::ErrorStatus tag(TyDbObjectId noteId, const char16_t* appName, const char16_t* text)
    {
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
        Chain pChain(tyutBuildList(1001, appName, 1000, text, 0));
        return pNote->setXData(pChain.get());
    }

    void changeAlpha(const std::function<void(TyDbRegAppTableRecord&)>& step)
    {
        // The group is declared first and so is destroyed last: the record closes inside it, and
        // one undo() takes back the whole step.
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbRegAppTableRecord> pRecord(mAlpha, TyDb::kForWrite, true);
        step(*pRecord);
    }

    TyDbObjectId mNoteId;
    TyDbObjectId mAlpha;
};

TEST_F(XDataRegisteredTest, OnlyNamesTheTableHoldsAsItStandsAreTaken)
{
    struct Case {
        const char* what;
        std::function<void()> step;
        std::vector<std::pair<const char16_t*, Tyrn::ErrorStatus>> answers;
    };
    TyDbUndoController* pUndo = db()->undoController();
    const Tyrn::ErrorStatus ok = Tyrn::eOk;
    const Tyrn::ErrorStatus refused = Tyrn::eRegappNotFound;
    // The rows run in order on one database and build on each other: an undo row needs the change
    // just before it, and a redo row needs the undo. A row put in between changes what the later
    // ones must expect.
    const std::vector<Case> cases = {
        {"registered, in any case", [] {}, {{u"ALPHA", ok}, {u"beta", ok}, {u"TYRN", ok}, {u"GAMMA", refused}}},
        {"renamed", [&] { changeAlpha([](TyDbRegAppTableRecord& r) { r.setName(u"GAMMA"); }); },
         {{u"ALPHA", refused}, {u"GAMMA", ok}}},
        {"the rename undone", [&] { ASSERT_EQ(pUndo->undo(), Tyrn::eOk); }, {{u"GAMMA", refused}, {u"ALPHA", ok}}},
        {"erased", [&] { changeAlpha([](TyDbRegAppTableRecord& r) { ASSERT_EQ(r.erase(), Tyrn::eOk); }); },
         {{u"ALPHA", refused}, {u"BETA", ok}}},
        {"the erasure undone", [&] { ASSERT_EQ(pUndo->undo(), Tyrn::eOk); }, {{u"ALPHA", ok}}},
        {"the erasure redone", [&] { ASSERT_EQ(pUndo->redo(), Tyrn::eOk); }, {{u"ALPHA", refused}}},
        {"another added", [&] { TyDbUndoGroup group(db()); registerApp(db(), u"DELTA"); }, {{u"DELTA", ok}}},
        {"the addition undone", [&] { ASSERT_EQ(pUndo->undo(), Tyrn::eOk); }, {{u"DELTA", refused}, {u"BETA", ok}}},
        {"the addition redone", [&] { ASSERT_EQ(pUndo->redo(), Tyrn::eOk); }, {{u"DELTA", ok}}},
        {"one added and taken back",
         [&] {
             TyDbTakeBackScope scope(db());
             registerApp(db(), u"EPSILON");
             ASSERT_EQ(tag(mNoteId, u"EPSILON", u"inside"), Tyrn::eOk);
         },
         {{u"EPSILON", refused}, {u"DELTA", ok}}},
        {"the table paged out", [&] { ASSERT_EQ(tydbPageOutForTests(db()->regAppTableId()), Tyrn::eOk); },
         {{u"BETA", ok}, {u"EPSILON", refused}}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An ASSERT that fails inside a step returns from that lambda only, so the answers are
        // still checked, under the trace that names the row.
        c.step();
        for (const auto& [name, expected] : c.answers) {
            // The text differs on each try, from va to vt for the 20 answers, so a new write
            // cannot be mistaken for an old one. More than 26 answers would repeat letters.
            const std::u16string text = u"v" + std::u16string(1, char16_t(u'a' + round++ % 26));
            TyDbObjectPointer<TyDbTestNote> pBefore(mNoteId, TyDb::kForRead);
            // The old text is read just before the try, since a step can tag the note too, as the
            // take-back row does. After a refusal the same text must still be there.
            const std::string before = firstTextOf(*pBefore, name);
            pBefore.close();
            EXPECT_EQ(tag(mNoteId, name, text.c_str()), expected) << TyString(name).utf8();
            TyDbObjectPointer<TyDbTestNote> pAfter(mNoteId, TyDb::kForRead);
            EXPECT_EQ(firstTextOf(*pAfter, name), expected == ok ? TyString(text.c_str()).utf8() : before)
                << TyString(name).utf8();
        }
    }
}

// Records added while the table is open for write count at once, as they do for a reader that
// asks the open table.
TEST_F(XDataRegisteredTest, ARecordAddedWhileTheTableIsOpenForWriteIsTakenAtOnce)
{
    // The table stays open for write through both tries, so the second one succeeds only if
    // setXData sees the record added to the open table.
    TyDbObjectPointer<TyDbRegAppTable> pApps(db()->regAppTableId(), TyDb::kForWrite);
    EXPECT_EQ(tag(mNoteId, u"GAMMA", u"before"), Tyrn::eRegappNotFound);
    TyDbRegAppTableRecord* pRecord = new TyDbRegAppTableRecord;
    ASSERT_EQ(pRecord->setName(u"GAMMA"), Tyrn::eOk);
    ASSERT_EQ(pApps->add(pRecord), Tyrn::eOk);
    pRecord->close();
    EXPECT_EQ(tag(mNoteId, u"GAMMA", u"after"), Tyrn::eOk);
}

TEST_F(XDataRegisteredTest, ADrawingReadFromAFileAnswersWithTheTableItWasSavedWith)
{
    ASSERT_EQ(db()->saveAs(pathOf("drawing.tyd")), Tyrn::eOk);
    TyDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(pathOf("drawing.tyd")), Tyrn::eOk);
    // The saved drawing already has an entry named note, so this one gets another key. ALPHA was
    // registered in the first database alone, so its acceptance here comes from the file.
    const TyDbObjectId noteId = addToDictionary(&reopened, u"another note", new TyDbTestNote);
    EXPECT_EQ(tag(noteId, u"ALPHA", u"read"), Tyrn::eOk);
    EXPECT_EQ(tag(noteId, u"GAMMA", u"read"), Tyrn::eRegappNotFound);
    registerApp(&reopened, u"GAMMA");
    EXPECT_EQ(tag(noteId, u"GAMMA", u"read"), Tyrn::eOk);
}
