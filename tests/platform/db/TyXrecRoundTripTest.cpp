// Round-trip sections: put on an object, taken out again by name, kept with the object through
// saving and opening, and taken back by the object's own reader while the drawing is read.
#include "TyDbTestFixture.h"
#include "TyHvFailingAllocation.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"
#include "db/TyXrecRoundTrip.h"

#include <memory>
#include <new>
#include <vector>

namespace {

// Releases a whole chain from its head, so a Chain must own the first node and no second Chain may
// own a later node of the same list.
struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

constexpr const char16_t* kSection = u"TYTEST_ROUNDTRIP_SECTION";

}

// Helpers that put objects into a drawing and hand back ids, not pointers: a test opens the object
// itself, in the mode it needs, and may close and reopen it.
class SectionRoundTripTest : public DbTest {
protected:
    TyDbObjectId addNote() { return addToDictionary(db(), u"Note", new TyDbTestNote); }

    // The order matters: the values are set before putAside is called, and putAside comes after
    // the keeper has joined the database, because an object outside a database is refused a
    // section with eNotInDatabase.
    TyDbObjectId addKeeper(TyDbDatabase* pDatabase, const std::vector<int32_t>& values)
    {
        TyDbTestKeeper* pKeeper = new TyDbTestKeeper;
        pKeeper->setValues(values);
        const TyDbObjectId id = addToDictionary(pDatabase, u"Keeper", pKeeper);
        TyDbObjectPointer<TyDbTestKeeper> pOpen(id, TyDb::kForWrite);
        EXPECT_EQ(pOpen->putAside(), Tyrn::eOk);
        return id;
    }

    // The id that an object of this drawing has in a drawing opened from its file.
    static TyDbObjectId idIn(TyDbDatabase& reopened, TyDbObjectId original)
    {
        TyDbObjectId id;
        // The lookup goes by handle, since the original id belongs to the other database. EXPECT
        // is used because a gtest ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(reopened.getTyDbObjectId(id, false, original.handle()), Tyrn::eOk);
        return id;
    }
};

TEST_F(SectionRoundTripTest, ASectionIsTakenOutWholeAndOnlyOnce)
{
    TyDbObjectPointer<TyDbTestNote> pNote(addNote(), TyDb::kForWrite);
    // The casts give each value the width of its code: 90 carries 32 bits, 160 carries 64. With -1
    // a lost upper half would show, as 4294967295 if the rest were filled with zeros. The closing
    // 0 ends the list.
    Chain pPut(tyutBuildList(90, int32_t(2), 160, int64_t(-1), 1, u"text", 0));
    ASSERT_EQ(TyXrecRoundTrip::setRoundTrip(pNote, kSection, pPut.get()), Tyrn::eOk);

    resbuf* pRaw = nullptr;
    ASSERT_EQ(TyXrecRoundTrip::takeRoundTrip(pNote, kSection, pRaw), Tyrn::eOk);
    // The chain taken out belongs to the caller, so it goes into a Chain before the first check
    // that could leave the test.
    Chain pTaken(pRaw);
    ASSERT_NE(pTaken, nullptr);
    EXPECT_EQ(pTaken->restype, 90);
    EXPECT_EQ(pTaken->resval.rlong, 2);
    ASSERT_NE(pTaken->rbnext, nullptr);
    EXPECT_EQ(pTaken->rbnext->resval.mnInt64, -1);
    ASSERT_NE(pTaken->rbnext->rbnext, nullptr);
    EXPECT_EQ(TyString(pTaken->rbnext->rbnext->resval.rstring), u"text");
    EXPECT_EQ(pTaken->rbnext->rbnext->rbnext, nullptr);

    // Taking removes the section, so the second call finds no key. pRaw still points at the chain
    // owned by pTaken here, which makes the null check prove that the call cleared it.
    EXPECT_EQ(TyXrecRoundTrip::takeRoundTrip(pNote, kSection, pRaw), Tyrn::eKeyNotFound);
    EXPECT_EQ(pRaw, nullptr);
}

// The chain read from the section is released when an allocation fails after it was read,
// while the section is taken out under undo (the leak check sees what would be lost).
TEST_F(SectionRoundTripTest, TakingASectionOutThatFailsPartWayLeaksNothing)
{
    Chain pPut(tyutBuildList(90, int32_t(2), 1, u"text", 0));
    TyDbUndoGroup group(db());
    bool failedOnce = false;
    // Each turn lets the n-th allocation fail, until n passes the last one made while taking the
    // section out and the turn ends without a failure. The bound of 200 only stops a loop that
    // would not end.
    for (uint64_t n = 1; n < 200; ++n) {
        SCOPED_TRACE(n);
        // A new note for each turn, since a take that failed part way may have left the previous
        // one changed.
        TyDbObjectPointer<TyDbTestNote> pNote(addNote(), TyDb::kForWrite);
        ASSERT_EQ(TyXrecRoundTrip::setRoundTrip(pNote, kSection, pPut.get()), Tyrn::eOk);
        resbuf* pRaw = nullptr;
        // Armed only after the note and its section exist, so that n counts the allocations of
        // takeRoundTrip and not those of the preparation.
        TyHvFailingAllocation::failAt(n);
        try {
            // The status is not checked: a failed allocation may come back as an error or as an
            // exception, and either will do as long as nothing leaks.
            TyXrecRoundTrip::takeRoundTrip(pNote, kSection, pRaw);
        } catch (const std::bad_alloc&) {
            EXPECT_EQ(pRaw, nullptr);
        }
        // Owns whatever was handed out, so a chain returned by a successful turn does not count as
        // a leak.
        Chain pTaken(pRaw);
        // Asked before failAt(0) switches the failing off, so that the answer belongs to this
        // turn; the next turn's preparation must then run undisturbed.
        const bool failed = TyHvFailingAllocation::hasFailed();
        TyHvFailingAllocation::failAt(0);
        if (!failed)
            break;
        failedOnce = true;
    }
    // Without this the test would pass even if no allocation had ever failed, and so had shown
    // nothing.
    EXPECT_TRUE(failedOnce);
}

TEST_F(SectionRoundTripTest, AnEmptySectionIsTellableFromNoSection)
{
    TyDbObjectPointer<TyDbTestNote> pNote(addNote(), TyDb::kForWrite);
    // pRaw starts out pointing at a real node, so the null check below shows that a failed take
    // clears it. The node stays owned by pStale and is released there.
    const Chain pStale(tyutNewRb(90));
    resbuf* pRaw = pStale.get();
    EXPECT_EQ(TyXrecRoundTrip::takeRoundTrip(pNote, kSection, pRaw), Tyrn::eKeyNotFound);
    EXPECT_EQ(pRaw, nullptr);
    // Looking for a section that is not there must not create an extension dictionary on the way.
    EXPECT_TRUE(pNote->extensionDictionary().isNull());

    // A null chain still makes a section. Taking it answers eOk with a null chain, so only the
    // status separates it from a missing one.
    ASSERT_EQ(TyXrecRoundTrip::setRoundTrip(pNote, kSection, nullptr), Tyrn::eOk);
    EXPECT_EQ(TyXrecRoundTrip::takeRoundTrip(pNote, kSection, pRaw), Tyrn::eOk);
    EXPECT_EQ(pRaw, nullptr);
}

TEST_F(SectionRoundTripTest, ASectionPutAgainReplacesTheEarlierOneAndOthersStay)
{
    TyDbObjectPointer<TyDbTestNote> pNote(addNote(), TyDb::kForWrite);
    // The caller keeps its chain: pFirst is put into two sections and is still released here.
    Chain pFirst(tyutBuildList(90, int32_t(1), 0));
    Chain pSecond(tyutBuildList(90, int32_t(2), 0));
    ASSERT_EQ(TyXrecRoundTrip::setRoundTrip(pNote, kSection, pFirst.get()), Tyrn::eOk);
    ASSERT_EQ(TyXrecRoundTrip::setRoundTrip(pNote, u"TYTEST_OTHER", pFirst.get()), Tyrn::eOk);
    ASSERT_EQ(TyXrecRoundTrip::setRoundTrip(pNote, kSection, pSecond.get()), Tyrn::eOk);

    resbuf* pRaw = nullptr;
    ASSERT_EQ(TyXrecRoundTrip::takeRoundTrip(pNote, kSection, pRaw), Tyrn::eOk);
    Chain pTaken(pRaw);
    EXPECT_EQ(pTaken->resval.rlong, 2);
    // pRaw may be reused because pTaken already owns the first chain.
    ASSERT_EQ(TyXrecRoundTrip::takeRoundTrip(pNote, u"TYTEST_OTHER", pRaw), Tyrn::eOk);
    Chain pOther(pRaw);
    EXPECT_EQ(pOther->resval.rlong, 1);
}

// Saving writes the sections again before every save: a section written again stays the same
// xrecord, so no replaced one is left behind; an empty one takes the place of the earlier, which
// is erased.
TEST_F(SectionRoundTripTest, ASectionPutAgainKeepsItsXrecordUnlessItIsEmpty)
{
    TyDbObjectPointer<TyDbTestNote> pNote(addNote(), TyDb::kForWrite);
    // Opens the extension dictionary anew for each question and lets go of it at the end, so it is
    // not held open while setRoundTrip works on it.
    const auto sectionIdOf = [&] {
        TyDbObjectPointer<TyDbDictionary> pExtension(pNote->extensionDictionary(), TyDb::kForRead);
        TyDbObjectId id;
        EXPECT_EQ(pExtension->getAt(kSection, id), Tyrn::eOk);
        return id;
    };
    Chain pFirst(tyutBuildList(90, int32_t(1), 0));
    Chain pSecond(tyutBuildList(90, int32_t(2), 0));
    ASSERT_EQ(TyXrecRoundTrip::setRoundTrip(pNote, kSection, pFirst.get()), Tyrn::eOk);
    const TyDbObjectId first = sectionIdOf();
    ASSERT_EQ(TyXrecRoundTrip::setRoundTrip(pNote, kSection, pSecond.get()), Tyrn::eOk);
    EXPECT_EQ(sectionIdOf(), first);

    ASSERT_EQ(TyXrecRoundTrip::setRoundTrip(pNote, kSection, nullptr), Tyrn::eOk);
    // An empty section is a different object under the same key: the id changes and the earlier
    // xrecord is erased.
    const TyDbObjectId empty = sectionIdOf();
    EXPECT_NE(empty, first);
    EXPECT_TRUE(first.isErased());
    // Filling the empty section again keeps its id, so the replacement happens only on the way to
    // empty.
    ASSERT_EQ(TyXrecRoundTrip::setRoundTrip(pNote, kSection, pFirst.get()), Tyrn::eOk);
    EXPECT_EQ(sectionIdOf(), empty);
    resbuf* pRaw = nullptr;
    ASSERT_EQ(TyXrecRoundTrip::takeRoundTrip(pNote, kSection, pRaw), Tyrn::eOk);
    Chain pTaken(pRaw);
    ASSERT_NE(pTaken, nullptr);
    EXPECT_EQ(pTaken->resval.rlong, 1);
}

TEST_F(SectionRoundTripTest, WhatCannotHoldASectionIsRefusedAndNothingIsMade)
{
    const TyDbObjectId noteId = addNote();
    TyDbObjectPointer<TyDbTestNote> pReadOnly(noteId, TyDb::kForRead);
    TyDbTestNote outside;
    Chain pChain(tyutBuildList(90, int32_t(1), 0));
    Chain pBadCode(tyutBuildList(90, int32_t(1), 0));
    // No kind belongs to group code 5000, so this chain is refused for its content alone.
    pBadCode->restype = 5000;
    struct Case {
        const char* what;
        TyDbObject* pObject;
        const char16_t* name;
        const resbuf* pChain;
        Tyrn::ErrorStatus expected;
    };
    // The rows also pin the order of the checks: the two with a bad name use an object open for
    // read only, yet expect eInvalidInput, so the name is judged before the open mode.
    const Case cases[] = {
        {"no object", nullptr, kSection, pChain.get(), Tyrn::eNullObjectPointer},
        {"no name", pReadOnly.object(), nullptr, pChain.get(), Tyrn::eInvalidInput},
        {"empty name", pReadOnly.object(), u"", pChain.get(), Tyrn::eInvalidInput},
        {"outside a database", &outside, kSection, pChain.get(), Tyrn::eNotInDatabase},
        {"open for read only", pReadOnly.object(), kSection, pChain.get(), Tyrn::eWasNotOpenForWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TyXrecRoundTrip::setRoundTrip(c.pObject, c.name, c.pChain), c.expected);
        resbuf* pRaw = nullptr;
        EXPECT_EQ(TyXrecRoundTrip::takeRoundTrip(c.pObject, c.name, pRaw), c.expected);
        EXPECT_EQ(pRaw, nullptr);
    }
    // The read opening is given up before the same note is opened for write.
    pReadOnly.close();
    TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
    EXPECT_EQ(TyXrecRoundTrip::setRoundTrip(pNote, kSection, pBadCode.get()), Tyrn::eInvalidInput);
    // Neither the refused calls above nor the chain with the bad code may leave an extension
    // dictionary behind.
    EXPECT_TRUE(pNote->extensionDictionary().isNull());
}

TEST_F(SectionRoundTripTest, TheReaderOfAnObjectTakesItsSectionBackWhileTheDrawingIsRead)
{
    const std::vector<int32_t> values = {3, -7, 11};
    const TyDbObjectId keeperId = addKeeper(db(), values);
    // Makes sure the harder order is tested: the dictionary leading to the section has a larger
    // handle than the keeper, so a reader going by rising handles meets the keeper first.
    ASSERT_GT(TyDbObjectPointer<TyDbTestKeeper>(keeperId, TyDb::kForRead)->extensionDictionary().handle(),
              keeperId.handle());
    struct Case {
        const char* what;
        const char* fileName;
        bool asText;
        int version;
    };
    const Case cases[] = {
        {"binary, current format", "keeper.tyd", false, TyDb::kDHL_CURRENT},
        {"binary, older format", "keeper27.tyd", false, TyDb::kDHL_OldInt64Last},
        {"text", "keeper.tdx", true, TyDb::kDHL_CURRENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyString path = pathOf(c.fileName);
        ASSERT_EQ(c.asText ? db()->dxfOut(path, c.version) : db()->saveAs(path, c.version), Tyrn::eOk);
        TyDbDatabase reopened(false);
        ASSERT_EQ(c.asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        // Opened for write because takeRoundTrip below refuses an object open for read only before
        // it looks for the section.
        TyDbObjectPointer<TyDbTestKeeper> pKeeper(idIn(reopened, keeperId), TyDb::kForWrite);
        ASSERT_EQ(pKeeper.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pKeeper->takeStatus(), Tyrn::eOk);
        EXPECT_EQ(pKeeper->values(), values);
        resbuf* pRaw = nullptr;
        // The keeper took its section while it was read, so nothing is left to take now.
        EXPECT_EQ(TyXrecRoundTrip::takeRoundTrip(pKeeper.object(), TyDbTestKeeper::kSection, pRaw),
                  Tyrn::eKeyNotFound);
        // Taking the section out during reading must not make a freshly opened drawing count as
        // modified.
        EXPECT_FALSE(reopened.isModified());
    }
}

TEST_F(SectionRoundTripTest, AnObjectReadWithoutItsSectionHearsThatThereIsNone)
{
    // Added without addKeeper, so putAside is not called and the saved file holds no section for
    // this keeper.
    const TyDbObjectId keeperId = addToDictionary(db(), u"Keeper", new TyDbTestKeeper);
    ASSERT_EQ(db()->saveAs(pathOf("plain.tyd")), Tyrn::eOk);
    TyDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(pathOf("plain.tyd")), Tyrn::eOk);
    TyDbObjectPointer<TyDbTestKeeper> pKeeper(idIn(reopened, keeperId), TyDb::kForRead);
    ASSERT_EQ(pKeeper.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pKeeper->takeStatus(), Tyrn::eKeyNotFound);
    EXPECT_TRUE(pKeeper->values().empty());
}
