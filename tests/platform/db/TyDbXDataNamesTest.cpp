// Stored extended data names its application through one shared record per spelling: the
// answers are those of a name held as text (letter case, filing in both forms, copies, clones,
// two drawings and one of them deleted), a tag made once answers as its chain does, and every
// record goes with its last holder, also when storing fails part way.
#include "TyDbTestFixture.h"

#include "TyDbTestClasses.h"
#include "TyHvAllocationSweep.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectId.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbXData.h"
#include "db/TyResbuf.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Releases the whole list from its head. Code that takes a Chain's get() only borrows the nodes;
// the Chain still frees them.
struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// Each 1001 name and 1071 value of the object's data, "-" for none.
std::vector<std::string> namesAndIntegers(TyDbObjectId id, const char16_t* appName = nullptr)
{
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead);
    // A null name asks for the parts of all applications. The returned list belongs to the caller,
    // hence the Chain.
    Chain pChain(pObject->xData(appName));
    std::vector<std::string> lines;
    for (const resbuf* pNode = pChain.get(); pNode; pNode = pNode->rbnext) {
        // Items of other codes are passed over: a part "Beta" with 1071 value 4 and 1070 value 5
        // gives just "Beta", "4".
        if (pNode->restype == 1001)
            lines.push_back(TyString(pNode->resval.rstring).utf8());
        if (pNode->restype == 1071)
            lines.push_back(std::to_string(pNode->resval.rlong));
    }
    // An object without data still gives one line, so the expected value in a test states its
    // absence openly.
    if (lines.empty())
        lines.push_back("-");
    return lines;
}

// Opens the object just for this store and closes it on return, so that the caller can read it
// back by id straight away.
Tyrn::ErrorStatus setChain(TyDbObjectId id, const resbuf* pChain)
{
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite);
    return pObject->setXData(pChain);
}

}

// Fixture that watches for leaked name records around every test. Besides its own checks, each
// test must therefore let go of all that it stored by the time the drawing is torn down.
class XDataNamesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Counted before any test stores data; TearDown expects the same number again.
        mNamesBefore = tydbXDataNameCountForTests();
        registerApp(db(), u"Alpha");
        registerApp(db(), u"BETA");
    }
    void TearDown() override
    {
        // The base class goes first because the drawing's objects still hold names until it is
        // torn down. The tags and chains local to a test are gone by then.
        DbTest::TearDown();
        EXPECT_EQ(tydbXDataNameCountForTests(), mNamesBefore);
    }

    // Adds an empty note under the key to the drawing's named objects dictionary and returns its
    // id. Keys must differ within one drawing.
    TyDbObjectId newNote(TyDbDatabase* pDatabase, const char16_t* key)
    {
        return addToDictionary(pDatabase, key, new TyDbTestNote);
    }

    size_t mNamesBefore = 0;
};

TEST_F(XDataNamesTest, AnApplicationIsFoundInAnyCaseAndKeepsTheSpellingSetLast)
{
    const TyDbObjectId note = newNote(db(), u"note");
    Chain pFirst(tyutBuildList(1001, u"ALPHA", 1071, 1, 1001, u"beta", 1071, 2, 0));
    ASSERT_EQ(setChain(note, pFirst.get()), Tyrn::eOk);
    struct Case {
        const char* what;
        std::function<resbuf*()> chain;
        std::vector<std::string> expected;
    };
    // The cases build on each other and must keep this order. A stored part replaces the one of
    // the same application and goes to the end: from ALPHA 1, beta 2, storing alpha 3 gives beta
    // 2, alpha 3. Applications missing from the chain keep their data, and a name without items
    // removes its part.
    const Case cases[] = {
        {"the same shape in another case", [] { return tyutBuildList(1001, u"alpha", 1071, 3, 0); },
         {"beta", "2", "alpha", "3"}},
        {"another shape in another case", [] { return tyutBuildList(1001, u"Beta", 1071, 4, 1070, 5, 0); },
         {"alpha", "3", "Beta", "4"}},
        {"named twice in one chain, the last wins",
         [] { return tyutBuildList(1001, u"ALPHA", 1071, 6, 1001, u"aLPHA", 1071, 7, 0); },
         {"Beta", "4", "aLPHA", "7"}},
        {"removed in yet another case", [] { return tyutBuildList(1001, u"BETA", 0); }, {"aLPHA", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain pChain(c.chain());
        ASSERT_EQ(setChain(note, pChain.get()), Tyrn::eOk);
        EXPECT_EQ(namesAndIntegers(note), c.expected);
    }
    // A third spelling finds the part, but the answer carries the spelling stored last.
    EXPECT_EQ(namesAndIntegers(note, u"Alpha"), (std::vector<std::string>{"aLPHA", "7"}));
    TyDbObjectPointer<TyDbTestNote> pNote(note, TyDb::kForRead);
    int32_t value = 0;
    EXPECT_EQ(pNote->xDataIntegers(u"ALPHA", &value, 1), 1);
    EXPECT_EQ(value, 7);
    // BETA's part was removed by the last case, so the answer is -1 for no part.
    EXPECT_EQ(pNote->xDataIntegers(u"BETA", &value, 1), -1);
}

// One record per spelling and its folded record, shared by both drawings; deleting one drawing
// leaves the other's data whole (a record freed too early shows under the address checker).
TEST_F(XDataNamesTest, NamesAreSharedBetweenDrawingsAndOutliveNeitherHolder)
{
    // Held by pointer so that this drawing can be deleted in the middle of the test while the
    // other lives on.
    auto pOther = std::make_unique<TyDbDatabase>();
    registerApp(pOther.get(), u"Alpha");
    const TyDbObjectId here = newNote(db(), u"here");
    const TyDbObjectId there = newNote(pOther.get(), u"there");
    Chain pChain(tyutBuildList(1001, u"Alpha", 1071, 1, 0));
    // Counted after the registrations and both notes, so the differences below come from storing
    // data alone.
    const size_t before = tydbXDataNameCountForTests();
    ASSERT_EQ(setChain(here, pChain.get()), Tyrn::eOk);
    EXPECT_EQ(tydbXDataNameCountForTests(), before + 2);
    ASSERT_EQ(setChain(there, pChain.get()), Tyrn::eOk);
    // The second drawing stores the same spelling, so it adds no record.
    EXPECT_EQ(tydbXDataNameCountForTests(), before + 2);
    pOther.reset();
    EXPECT_EQ(namesAndIntegers(here), (std::vector<std::string>{"Alpha", "1"}));
    // Removing under another spelling must find the part and must not leave a record for "ALPHA"
    // behind either; the count returns to where it was.
    Chain pRemoval(tyutBuildList(1001, u"ALPHA", 0));
    ASSERT_EQ(setChain(here, pRemoval.get()), Tyrn::eOk);
    EXPECT_EQ(tydbXDataNameCountForTests(), before);
}

TEST_F(XDataNamesTest, SpellingsComeBackThroughFilesCopiesAndClones)
{
    const TyDbObjectId note = newNote(db(), u"note");
    // The application is registered as "Alpha" but stored as "alpha". Getting "alpha" back proves
    // that the spelling comes from the data and not from the table of applications.
    Chain pChain(tyutBuildList(1001, u"BETA", 1071, 2, 1001, u"alpha", 1071, 1, 0));
    ASSERT_EQ(setChain(note, pChain.get()), Tyrn::eOk);
    const std::vector<std::string> expected{"BETA", "2", "alpha", "1"};
    ASSERT_EQ(db()->saveAs(pathOf("names.tyd")), Tyrn::eOk);
    {
        TyDbDatabase reopened(false);
        ASSERT_EQ(reopened.readDwgFile(pathOf("names.tyd")), Tyrn::eOk);
        TyDbObjectPointer<TyDbDictionary> pDictionary(reopened.namedObjectsDictionaryId(), TyDb::kForRead);
        TyDbObjectId readNote;
        ASSERT_EQ(pDictionary->getAt(u"note", readNote), Tyrn::eOk);
        pDictionary.close();
        EXPECT_EQ(namesAndIntegers(readNote), expected);
    }
    {
        TyDbObjectPointer<TyDbTestNote> pNote(note, TyDb::kForRead);
        TyDbMemoryDxfFiler filer(db());
        ASSERT_EQ(pNote->dxfOutFields(&filer), Tyrn::eOk);
        // The filer is written and then read from its start, so the fields pass through the DXF
        // form without a file.
        filer.rewind();
        TyDbTestNote read;
        ASSERT_EQ(read.dxfInFields(&filer), Tyrn::eOk);
        Chain pRead(read.xData());
        // The first node of a returned list is the 1001 name of the first part.
        EXPECT_EQ(TyString(pRead->resval.rstring).utf8(), "BETA");
        std::unique_ptr<TyDbObject> pCopy(pNote->clone());
        ASSERT_TRUE(pCopy);
        // Asking the copy in another case must still answer with the spelling that was stored.
        Chain pCopied(pCopy->xData(u"ALPHA"));
        EXPECT_EQ(TyString(pCopied->resval.rstring).utf8(), "alpha");
    }
    TyDbDatabase destination;
    TyDbIdMapping idMap;
    ASSERT_EQ(db()->wblockCloneObjects({note}, destination.namedObjectsDictionaryId(), idMap), Tyrn::eOk);
    // The pair goes in with the source id and, once computed, carries the id of the clone in the
    // destination.
    TyDbIdPair pair(note);
    ASSERT_TRUE(idMap.compute(pair));
    EXPECT_EQ(namesAndIntegers(pair.value()), expected);
}

// A tag answers as its chain would, through the same changes of the table as a chain: setting
// it, whether it is held, and what is stored.
TEST_F(XDataNamesTest, ATagAnswersAsItsChainThroughEveryChangeOfTheTable)
{
    // The id is kept because the steps below rename and erase the record, after which its name no
    // longer finds it.
    TyDbObjectId alpha;
    {
        TyDbObjectPointer<TyDbRegAppTable> pApps(db()->regAppTableId(), TyDb::kForRead);
        ASSERT_EQ(pApps->getAt(u"ALPHA", alpha), Tyrn::eOk);
    }
    const auto changeAlpha = [&](const std::function<void(TyDbRegAppTableRecord&)>& step) {
        // The group makes each change a single undo step. It is declared before the record
        // pointer, so the record is closed before the group ends.
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbRegAppTableRecord> pRecord(alpha, TyDb::kForWrite, true);
        step(*pRecord);
    };
    TyDbUndoController* pUndo = db()->undoController();
    struct Case {
        const char* what;
        std::function<void()> step;
        Tyrn::ErrorStatus expected;
    };
    // The order is part of the test: each undo step takes back the change just before it. The
    // stores tried between a change and its undo are refused, so they leave nothing that would be
    // undone first. Paging out changes no content, so storing goes on succeeding.
    const Case cases[] = {
        {"registered", [] {}, Tyrn::eOk},
        {"renamed", [&] { changeAlpha([](TyDbRegAppTableRecord& r) { r.setName(u"GAMMA"); }); },
         Tyrn::eRegappNotFound},
        {"the rename undone", [&] { ASSERT_EQ(pUndo->undo(), Tyrn::eOk); }, Tyrn::eOk},
        {"erased", [&] { changeAlpha([](TyDbRegAppTableRecord& r) { ASSERT_EQ(r.erase(), Tyrn::eOk); }); },
         Tyrn::eRegappNotFound},
        {"the erasure undone", [&] { ASSERT_EQ(pUndo->undo(), Tyrn::eOk); }, Tyrn::eOk},
        {"the table paged out", [&] { ASSERT_EQ(tydbPageOutForTests(db()->regAppTableId()), Tyrn::eOk); },
         Tyrn::eOk},
        {"the record paged out", [&] { ASSERT_EQ(tydbPageOutForTests(alpha), Tyrn::eOk); }, Tyrn::eOk},
    };
    // Made once, outside the loop, because the test is about one tag used again while the table
    // changes under it.
    TyDbXDataTag tag;
    ASSERT_EQ(tag.set(u"ALPHA", tyutBuildList(1071, 0, 0)), Tyrn::eOk);
    const TyDbObjectId byTag = newNote(db(), u"by tag");
    const TyDbObjectId byChain = newNote(db(), u"by chain");
    int32_t value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.step();
        // A new value for each case tells a fresh store from an old one. The refused second case
        // leaves both notes at 1, the refused fourth leaves them at 3, and the seventh ends at 7.
        tag.items()->resval.rlong = ++value;
        // The copy starts with the tag's name node and has its current items, so both notes are
        // offered equal data by the two routes.
        Chain pChain(tyutCopyRbChain(tag.chain()));
        {
            // The inner scope closes the note before it is opened for reading below.
            TyDbObjectPointer<TyDbObject> pByTag(byTag, TyDb::kForWrite);
            EXPECT_EQ(tydbSetXData(pByTag.object(), tag), c.expected);
            // After a refusal the note still has the value of an earlier case, which differs from
            // the tag's, so the tag is not held.
            EXPECT_EQ(tydbHoldsXData(pByTag.object(), tag), c.expected == Tyrn::eOk);
        }
        EXPECT_EQ(setChain(byChain, pChain.get()), c.expected);
        EXPECT_EQ(namesAndIntegers(byTag), namesAndIntegers(byChain));
    }
    // Guards against both notes agreeing only because neither was ever stored.
    EXPECT_EQ(namesAndIntegers(byTag), (std::vector<std::string>{"ALPHA", std::to_string(value)}));
}

TEST_F(XDataNamesTest, ATagIsRefusedAsItsChainWouldBe)
{
    TyDbXDataTag tag;
    EXPECT_EQ(tag.set(nullptr, nullptr), Tyrn::eInvalidInput);
    EXPECT_EQ(tag.set(u"", tyutBuildList(1071, 1, 0)), Tyrn::eInvalidInput);
    const TyDbObjectId note = newNote(db(), u"note");
    TyDbObjectPointer<TyDbObject> pNote(note, TyDb::kForWrite);
    // Neither call above made the tag, so storing it is refused as invalid input, not as an
    // unknown application.
    EXPECT_EQ(tydbSetXData(pNote.object(), tag), Tyrn::eInvalidInput);
    // Making a tag does not check the item codes; code 70 is refused only when the tag is stored.
    ASSERT_EQ(tag.set(u"BETA", tyutBuildList(70, 1, 0)), Tyrn::eOk);
    EXPECT_EQ(tydbSetXData(pNote.object(), tag), Tyrn::eInvalidInput);
    // DELTA is not registered in this drawing, and that too comes out only on storing.
    ASSERT_EQ(tag.set(u"DELTA", tyutBuildList(1071, 1, 0)), Tyrn::eOk);
    EXPECT_EQ(tydbSetXData(pNote.object(), tag), Tyrn::eRegappNotFound);
    EXPECT_FALSE(tydbHoldsXData(pNote.object(), tag));
    // Closed so that it can be opened for reading by id.
    pNote.close();
    EXPECT_EQ(namesAndIntegers(note), std::vector<std::string>{"-"});
}

// A tag that was never made holds no items: it takes no integers, and none is a change that
// needs none.
TEST_F(XDataNamesTest, ATagNeverMadeTakesNoIntegersAndAnswersWithoutItems)
{
    TyDbXDataTag tag;
    const int32_t values[] = {4};
    EXPECT_EQ(tag.setIntegers32(values, 1), Tyrn::eInvalidInput);
    EXPECT_EQ(tag.setIntegers32(values, 0), Tyrn::eOk);
    EXPECT_EQ(tag.items(), nullptr);
    EXPECT_EQ(tag.chain(), nullptr);
}

// Storing an object's first data with each allocation of the platform heap failing in turn, in
// a drawing of its own each time so that no other holder keeps the names: one that fails leaves
// the object without data and no name record behind.
TEST_F(XDataNamesTest, AFirstStoreThatFailsPartWayLeavesNothingStored)
{
    using namespace TyHvAllocationSweep;
    Chain pChain(tyutBuildList(1001, u"Delta", 1071, 1, 1000, u"text", 1001, u"BETA", 1071, 2, 0));
    // Counted while no drawing of this test exists. A failed run is held to this number with its
    // drawing still alive, so registering the applications must not add records of its own.
    const size_t before = tydbXDataNameCountForTests();
    std::unique_ptr<TyDbDatabase> pDrawing;
    TyDbObjectId note;
    const auto newDrawing = [&] {
        // The previous drawing goes before the next is built; otherwise its stored names would
        // live on and the new store would find them ready made.
        pDrawing.reset();
        pDrawing = std::make_unique<TyDbDatabase>();
        registerApp(pDrawing.get(), u"DELTA");
        registerApp(pDrawing.get(), u"BETA");
        note = newNote(pDrawing.get(), u"note");
    };
    for (Source source : {Source::Heap, Source::HeapWithHandler}) {
        SCOPED_TRACE(nameOf(source));
        const auto started = std::chrono::steady_clock::now();
        // Each run prepares a fresh drawing, stores the chain and then checks the outcome of that
        // run.
        const uint64_t runs = sweep(source, newDrawing, [&] { return setChain(note, pChain.get()); },
                                    [&](uint64_t n, const Outcome& outcome) {
                                        SCOPED_TRACE(n);
                                        // A run in which nothing failed must have stored both
                                        // parts whole, with "Delta" as spelt in the chain and not
                                        // as registered. The 1000 text item is not among the lines
                                        // compared.
                                        if (!outcome.failed()) {
                                            EXPECT_EQ(namesAndIntegers(note),
                                                      (std::vector<std::string>{"Delta", "1", "BETA", "2"}));
                                            return;
                                        }
                                        EXPECT_EQ(namesAndIntegers(note), std::vector<std::string>{"-"});
                                        EXPECT_EQ(tydbXDataNameCountForTests(), before);
                                    });
        // A lower bound, so that the test cannot pass with hardly any failing allocation tried.
        EXPECT_GE(runs, 5u);
        report("a first store", source, runs, started);
    }
    // The last drawing may still hold the names it stored, so it has to go before the final count.
    pDrawing.reset();
    EXPECT_EQ(tydbXDataNameCountForTests(), before);
}

namespace {

// An object's whole filed form: its extended data, names, codes and values, byte for byte.
std::vector<uint8_t> filedBytes(const TyDbTestNote& note)
{
    TyDbMemoryDwgFiler filer;
    // The qualified call writes only the fields of the base class, where extended data is filed,
    // and bypasses the note's own override.
    EXPECT_EQ(note.TyDbObject::dwgOutFields(&filer), Tyrn::eOk);
    // Copied out because the filer and its buffer end with this function.
    return std::vector<uint8_t>(filer.data(), filer.data() + filer.size());
}

// Sets the chain on the object; one of an unregistered application is refused, for every object
// alike, and leaves it as it was.
void offer(TyDbTestNote& note, const resbuf* pChain)
{
    // The status is dropped on purpose: both objects of a comparison get the same chain, so a
    // refusal leaves them equally prepared.
    static_cast<void>(note.setXData(pChain));
}

// Reads into the object extended data of two parts of one application, each with one 1071
// value, as only a file can give it.
void readTwoPartsOf(TyDbTestNote& note, const char16_t* appName, int32_t first, int32_t second)
{
    TyDbMemoryDwgFiler filer;
    // The 2 agrees with the two parts that the loop writes.
    writeFieldsBeforeXData(filer, 2);
    for (int32_t value : {first, second}) {
        // One part is its application name, the number of its items and then each item as a 16-bit
        // code and its value. The order and widths have to match what dwgInFields reads.
        filer.writeString(TyString(appName));
        filer.writeUInt32(1);
        filer.writeInt16(1071);
        filer.writeInt32(value);
    }
    filer.rewind();
    // Reads through the base class as well, since no fields of the note itself were written.
    ASSERT_EQ(note.TyDbObject::dwgInFields(&filer), Tyrn::eOk);
}

}

// Every tag against the same chain given as a chain, over objects holding what a drawing can
// hold, with the tag's values changed between uses: whether it is held, what storing it answers
// and what the object then files are the same, and so is the held answer after.
TEST_F(XDataNamesTest, ATagStoresAndIsHeldAsItsChainOverEveryKindOfHeldData)
{
    // The notes below are plain local objects in no drawing, so the registered applications are
    // taken from the working database.
    tydbHostApplicationServices()->setWorkingDatabase(db());
    const double point[3] = {1, 2, 3};
    const struct {
        const char* what;
        std::function<resbuf*()> items;
        // How many integers stand at the front of the items, which is the number that
        // setIntegers32 is given for this tag.
        size_t integers;
    } tags[] = {
        {"four integers", [] { return tyutBuildList(1071, 0, 1071, 0, 1071, 0, 1071, 0, 0); }, 4},
        {"an integer and a point", [&] { return tyutBuildList(1071, 0, 1010, point, 0); }, 1},
        {"an integer and a text", [] { return tyutBuildList(1071, 0, 1000, u"edge", 0); }, 1},
    };
    // What the object holds before, given the tag's chain and first value.
    const struct {
        const char* what;
        std::function<void(TyDbTestNote&, const resbuf*, int32_t)> hold;
    } held[] = {
        {"nothing", [](TyDbTestNote&, const resbuf*, int32_t) {}},
        {"the tag's very data", [](TyDbTestNote& note, const resbuf* pTag, int32_t) {
             // When the tag names DELTA this is refused, so the object stays empty and the row
             // acts like "nothing".
             offer(note, pTag);
         }},
        {"the tag's data before another application's",
         [](TyDbTestNote& note, const resbuf* pTag, int32_t) {
             offer(note, pTag);
             // The temporary Chain lives until the end of the full statement, so the borrowed
             // pointer is good throughout the call.
             offer(note, Chain(tyutBuildList(1001, u"BETA", 1071, 9, 0)).get());
         }},
        {"the tag's data after another application's",
         [](TyDbTestNote& note, const resbuf* pTag, int32_t) {
             // The same two parts the other way round, so the tag's part is not the first one in
             // the object.
             offer(note, Chain(tyutBuildList(1001, u"BETA", 1071, 9, 0)).get());
             offer(note, pTag);
         }},
        {"another value", [](TyDbTestNote& note, const resbuf*, int32_t value) {
             // One more than the tag's first value, so the part has the right name but data that
             // must not count as held.
             offer(note, Chain(tyutBuildList(1001, u"ALPHA", 1071, value + 1, 0)).get());
         }},
        {"the value spelt otherwise", [](TyDbTestNote& note, const resbuf* pTag, int32_t) {
             // Works on a copy so that the tag's own name is not altered. ALPHA becomes "aLPHA",
             // the same application in another spelling; DELTA becomes "aELTA", which is
             // unregistered too and refused.
             Chain pChain(tyutCopyRbChain(pTag));
             pChain->resval.rstring[0] = u'a';
             offer(note, pChain.get());
         }},
        {"the application twice, the value last",
         [](TyDbTestNote& note, const resbuf*, int32_t value) { readTwoPartsOf(note, u"ALPHA", 7, value); }},
        {"the application twice, the value first",
         [](TyDbTestNote& note, const resbuf*, int32_t value) { readTwoPartsOf(note, u"ALPHA", value, 7); }},
    };
    // ALPHA is registered, as "Alpha"; DELTA is not, so its rows compare how tag and chain are
    // refused.
    const char16_t* const apps[] = {u"ALPHA", u"DELTA"};
    for (const char16_t* app : apps) {
        for (const auto& t : tags) {
            TyDbXDataTag tag;
            ASSERT_EQ(tag.set(app, t.items()), Tyrn::eOk);
            // The second value goes into the same tag after it has already been used for stores,
            // so anything it kept from the first value would show.
            for (int32_t value : {5, -6}) {
                // Four values serve the longest tag: 5, 6, 7, 8 and then -6, -5, -4, -3. Tags with
                // one leading integer take just the first.
                const int32_t values[] = {value, value + 1, value + 2, value + 3};
                ASSERT_EQ(tag.setIntegers32(values, t.integers), Tyrn::eOk);
                for (const auto& h : held) {
                    SCOPED_TRACE(TyString(app).utf8() + " " + t.what + " " + std::to_string(value) + " over " + h.what);
                    Chain pChain(tyutCopyRbChain(tag.chain()));
                    // Both objects are new for each combination and prepared alike, so a
                    // difference between them can come only from storing by tag or by chain.
                    TyDbTestNote byTag;
                    TyDbTestNote byChain;
                    h.hold(byTag, pChain.get(), value);
                    h.hold(byChain, pChain.get(), value);
                    // Asked before the store as well as after it, since the tag may already be
                    // held, or held only in part, at this point.
                    EXPECT_EQ(tydbHoldsXData(&byTag, tag), byChain.holdsXData(pChain.get()));
                    EXPECT_EQ(tydbSetXData(&byTag, tag), byChain.setXData(pChain.get()));
                    EXPECT_EQ(filedBytes(byTag), filedBytes(byChain));
                    EXPECT_EQ(tydbHoldsXData(&byTag, tag), byChain.holdsXData(pChain.get()));
                }
            }
        }
    }
}

// Items changed in place through the chain, even to a code no store takes, answer as the chain.
TEST_F(XDataNamesTest, ATagChangedThroughItsItemsAnswersAsItsChain)
{
    tydbHostApplicationServices()->setWorkingDatabase(db());
    TyDbXDataTag tag;
    ASSERT_EQ(tag.set(u"ALPHA", tyutBuildList(1071, 1, 1071, 2, 0)), Tyrn::eOk);
    const struct {
        const char* what;
        std::function<void(resbuf*)> change;
        Tyrn::ErrorStatus expected;
    } cases[] = {
        {"a value", [](resbuf* pItems) { pItems->rbnext->resval.rlong = 3; }, Tyrn::eOk},
        {"a code no store takes", [](resbuf* pItems) { pItems->restype = 70; }, Tyrn::eInvalidInput},
        {"the code back", [](resbuf* pItems) { pItems->restype = 1071; }, Tyrn::eOk},
    };
    // The two notes live through all the cases, so each case stores over what the one before left.
    TyDbTestNote byTag;
    TyDbTestNote byChain;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Changes the tag's own nodes in place; the tag is not told of it and has to notice by its
        // next use.
        c.change(tag.items());
        Chain pChain(tyutCopyRbChain(tag.chain()));
        EXPECT_EQ(tydbHoldsXData(&byTag, tag), byChain.holdsXData(pChain.get()));
        EXPECT_EQ(tydbSetXData(&byTag, tag), c.expected);
        EXPECT_EQ(byChain.setXData(pChain.get()), c.expected);
        EXPECT_EQ(filedBytes(byTag), filedBytes(byChain));
        // While the code is 70 the notes keep the data of the first case, with code 1071, so the
        // tag is not held until the code is put back.
        EXPECT_EQ(tydbHoldsXData(&byTag, tag), c.expected == Tyrn::eOk);
    }
    const int32_t values[] = {4, 5, 6};
    // Three integers do not fit a tag with two. The call is refused before anything is written:
    // the items remain 1 and 3, the 3 coming from the first case.
    EXPECT_EQ(tag.setIntegers32(values, 3), Tyrn::eInvalidInput);
    EXPECT_EQ(tag.items()->resval.rlong, 1);
    EXPECT_EQ(tag.items()->rbnext->resval.rlong, 3);
    ASSERT_EQ(tag.setIntegers32(values, 2), Tyrn::eOk);
    EXPECT_EQ(tag.items()->resval.rlong, 4);
    EXPECT_EQ(tag.items()->rbnext->resval.rlong, 5);
}

// Making a tag and storing it into an object without data, each allocation failing in turn: a
// tag that fails to be made stays as it was, a store that fails leaves the object without data,
// and no name record stays behind either way.
TEST_F(XDataNamesTest, ATagMadeOrStoredWhenMemoryRunsOutLeavesWhatWasThere)
{
    using namespace TyHvAllocationSweep;
    // As above, the notes are in no drawing and need the working database for the registered
    // applications.
    tydbHostApplicationServices()->setWorkingDatabase(db());
    const size_t before = tydbXDataNameCountForTests();
    std::unique_ptr<TyDbXDataTag> pTag;
    std::unique_ptr<TyDbTestNote> pNote;
    for (Source source : {Source::Heap, Source::HeapWithHandler}) {
        SCOPED_TRACE(nameOf(source));
        const auto started = std::chrono::steady_clock::now();
        const uint64_t made = sweep(
            source,
            [&] {
                // Every run starts from a whole tag named BETA, so that a failed change has
                // something to leave in place.
                pTag = std::make_unique<TyDbXDataTag>();
                ASSERT_EQ(pTag->set(u"BETA", tyutBuildList(1071, 1, 0)), Tyrn::eOk);
            },
            [&] { return pTag->set(u"Epsilon", tyutBuildList(1071, 2, 1040, 0.5, 0)); },
            [&](uint64_t n, const Outcome& outcome) {
                SCOPED_TRACE(n);
                // No half-made state is allowed: the name is the old one after a failure and the
                // new one after success. Epsilon is registered nowhere, which does not matter for
                // making a tag.
                const std::u16string expected = outcome.failed() ? u"BETA" : u"Epsilon";
                EXPECT_EQ(std::u16string(pTag->chain()->resval.rstring), expected);
            });
        EXPECT_GE(made, 3u);
        report("making a tag", source, made, started);
        const auto storing = std::chrono::steady_clock::now();
        // A new tag is needed for the storing half, because the one left by the sweep may name
        // Epsilon, whose store would be refused as unregistered.
        pTag = std::make_unique<TyDbXDataTag>();
        ASSERT_EQ(pTag->set(u"Alpha", tyutBuildList(1071, 2, 1040, 0.5, 0)), Tyrn::eOk);
        const uint64_t stored = sweep(
            source, [&] { pNote = std::make_unique<TyDbTestNote>(); },
            [&] { return tydbSetXData(pNote.get(), *pTag); },
            [&](uint64_t n, const Outcome& outcome) {
                SCOPED_TRACE(n);
                // A failed store must leave the tag not held and the note without any data at all;
                // the next check asks the second part without using the tag.
                EXPECT_EQ(tydbHoldsXData(pNote.get(), *pTag), !outcome.failed());
                Chain pHeld(pNote->xData(nullptr));
                EXPECT_EQ(pHeld != nullptr, !outcome.failed());
            });
        // An exact number, unlike the bound for making a tag: a store that began to allocate more
        // would need more runs and fail here.
        EXPECT_EQ(stored, 1u);
        report("storing a tag", source, stored, storing);
    }
    // The tag and the note may both hold name records, so both go before the count.
    pTag.reset();
    pNote.reset();
    EXPECT_EQ(tydbXDataNameCountForTests(), before);
}
