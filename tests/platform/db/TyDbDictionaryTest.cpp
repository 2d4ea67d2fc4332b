// Dictionaries, xrecords and extended data.
#include "TyDbTestFixture.h"
#include "TyHvFailingAllocation.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectContextManager.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "db/TyDbVisualStyle.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Tests dictionaries, the value chains kept in xrecords, and the extended data attached to an
// object. Chain owns a resbuf list and releases it through ChainDeleter, while describe turns a
// list into lines of text so that two lists can be compared by content. The dictionary tests share
// the named-objects dictionary of a new drawing and count entries on top of its defaults. The
// extended-data tests go through one note object, which set opens for writing and get for reading,
// each for the length of one call.
struct ChainDeleter {
    // unique_ptr skips its deleter for a null pointer, so a Chain may be built from a call that
    // answered no chain.
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// The group codes of a chain, and its texts and integers as one readable line each.
std::vector<std::string> describe(const resbuf* pChain)
{
    std::vector<std::string> lines;
    // A null chain gives an empty vector, which is how the tests below recognise missing data.
    for (; pChain; pChain = pChain->rbnext) {
        std::string line = std::to_string(pChain->restype) + ":";
        // resval holds one value at a time, and the group code decides which member may be read.
        switch (tydbGroupCodeToType(pChain->restype)) {
        case TyDb::kDwgText:
        // Handles are carried as text, so code 1005 with 2A gives "1005:2A".
        case TyDb::kDwgHandle:
            line += TyString(pChain->resval.rstring).utf8();
            break;
        case TyDb::kDwgInt16:
            line += std::to_string(pChain->resval.rint);
            break;
        case TyDb::kDwgInt32:
            line += std::to_string(pChain->resval.rlong);
            break;
        case TyDb::kDwgInt64:
            line += std::to_string(pChain->resval.mnInt64);
            break;
        case TyDb::kDwgReal:
            // std::to_string writes six decimals, so 2.5 becomes "2.500000" in the expected lists.
            line += std::to_string(pChain->resval.rreal);
            break;
        // Points, binary chunks and object names print as the bare code, such as "10:", so a test
        // that cares about their values has to check them itself.
        default:
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

}

class DictionaryTest : public DbTest {
protected:
    TyDbObjectId nod() { return db()->namedObjectsDictionaryId(); }
    // A new drawing's named-objects dictionary already holds its scale list, its layouts and its
    // visual styles.
    static constexpr int kDefaultEntries = 3;
};

TEST_F(DictionaryTest, KeysAreFoundWithoutRegardToCaseInInsertionOrder)
{
    // Bravo is entered before alpha, so insertion order and alphabetical order differ and the
    // iteration below can tell them apart.
    const TyDbObjectId b = addToDictionary(db(), u"Bravo", new TyDbXrecord);
    const TyDbObjectId a = addToDictionary(db(), u"alpha", new TyDbXrecord);
    TyDbObjectPointer<TyDbDictionary> pDictionary(nod(), TyDb::kForRead);
    TyDbObjectId found;
    ASSERT_EQ(pDictionary->getAt(u"BRAVO", found), Tyrn::eOk);
    EXPECT_EQ(found, b);
    EXPECT_TRUE(pDictionary->has(u"ALPHA"));
    EXPECT_TRUE(pDictionary->has(a));
    EXPECT_EQ(pDictionary->getAt(u"charlie", found), Tyrn::eKeyNotFound);
    EXPECT_EQ(pDictionary->numEntries(), kDefaultEntries + 2);

    TyDbObjectId scaleList;
    ASSERT_EQ(pDictionary->getAt(kTyDbScaleListDictionary, scaleList), Tyrn::eOk);
    std::unique_ptr<TyDbDictionaryIterator> pIterator(pDictionary->newIterator());
    std::vector<TyString> names;
    std::vector<TyDbObjectId> ids;
    for (; !pIterator->done(); pIterator->next()) {
        names.push_back(pIterator->name());
        ids.push_back(pIterator->objectId());
    }
    // The three default entries come first, then the new ones. Lookup ignores case, but the names
    // come back spelled as they were entered.
    EXPECT_EQ(names, (std::vector<TyString>{kTyDbScaleListDictionary, kTyDbLayoutDictionary,
                                            kTyDbVisualStyleDictionaryKey, u"Bravo", u"alpha"}));
    EXPECT_EQ(ids, (std::vector<TyDbObjectId>{scaleList, db()->layoutDictionaryId(), db()->visualStyleDictionaryId(),
                                              b, a}));
}

TEST_F(DictionaryTest, SetAtAddsTheObjectOwnedByTheDictionary)
{
    const TyDbObjectId id = addToDictionary(db(), u"entry", new TyDbXrecord);
    EXPECT_EQ(id.database(), db());
    TyDbObjectPointer<TyDbXrecord> pRecord(id, TyDb::kForRead);
    EXPECT_EQ(pRecord->ownerId(), nod());

    TyDbObjectPointer<TyDbDictionary> pDictionary(nod(), TyDb::kForRead);
    TyDbObject* pObject = nullptr;
    // pRecord still holds the entry open for reading, so opening it for writing through the
    // dictionary is refused and pObject stays null.
    EXPECT_EQ(pDictionary->getAt(u"entry", pObject, TyDb::kForWrite), Tyrn::eWasOpenForRead);
    EXPECT_EQ(pObject, nullptr);
}

TEST_F(DictionaryTest, SetAtRefusesWhatItCannotEnter)
{
    TyDbObjectPointer<TyDbDictionary> pDictionary(nod(), TyDb::kForWrite);
    // The record lives on the stack, so each call below has to refuse before taking it. The null
    // object id checked afterwards shows that it never entered the database.
    TyDbXrecord record;
    TyDbObjectId id;
    EXPECT_EQ(pDictionary->setAt(u"", &record, id), Tyrn::eInvalidInput);
    EXPECT_EQ(pDictionary->setAt(nullptr, &record, id), Tyrn::eInvalidInput);
    EXPECT_EQ(pDictionary->setAt(u"k", nullptr, id), Tyrn::eNullObjectPointer);
    EXPECT_TRUE(record.objectId().isNull());
    EXPECT_EQ(pDictionary->numEntries(), kDefaultEntries);
}

TEST_F(DictionaryTest, ReplacingAnEntryErasesTheObjectItHeld)
{
    const TyDbObjectId first = addToDictionary(db(), u"key", new TyDbXrecord);
    // The key differs only in case, so it replaces the entry rather than adding one, and the count
    // rises by one in all.
    const TyDbObjectId second = addToDictionary(db(), u"KEY", new TyDbXrecord);
    EXPECT_TRUE(first.isErased());
    TyDbObjectPointer<TyDbDictionary> pDictionary(nod(), TyDb::kForRead);
    TyDbObjectId found;
    ASSERT_EQ(pDictionary->getAt(u"key", found), Tyrn::eOk);
    EXPECT_EQ(found, second);
    EXPECT_EQ(pDictionary->numEntries(), kDefaultEntries + 1);
}

TEST_F(DictionaryTest, RemoveTakesTheEntryOutAndLeavesTheObjectWithoutOwner)
{
    const TyDbObjectId id = addToDictionary(db(), u"key", new TyDbXrecord);
    {
        TyDbObjectPointer<TyDbDictionary> pDictionary(nod(), TyDb::kForWrite);
        EXPECT_EQ(pDictionary->remove(u"other"), Tyrn::eKeyNotFound);
        TyDbObjectId removed;
        // Removal differs from replacement: the record is not erased, it just loses its owner, as
        // the checks at the end show.
        ASSERT_EQ(pDictionary->remove(u"KEY", removed), Tyrn::eOk);
        EXPECT_EQ(removed, id);
        EXPECT_FALSE(pDictionary->has(u"key"));
    }
    TyDbObjectPointer<TyDbXrecord> pRecord(id, TyDb::kForRead);
    EXPECT_TRUE(pRecord->ownerId().isNull());
    EXPECT_FALSE(id.isErased());
}

TEST_F(DictionaryTest, ErasingADictionaryErasesWhatItOwnsAndUnerasingBringsItBack)
{
    TyDbDictionary* pInner = new TyDbDictionary;
    const TyDbObjectId innerId = addToDictionary(db(), u"inner", pInner);
    TyDbObjectId leafId;
    {
        TyDbObjectPointer<TyDbDictionary> pDictionary(innerId, TyDb::kForWrite);
        TyDbXrecord* pLeaf = new TyDbXrecord;
        ASSERT_EQ(pDictionary->setAt(u"leaf", pLeaf, leafId), Tyrn::eOk);
        // The leaf has to be closed before its dictionary can be erased. The next test shows the
        // erase being refused while an entry is open.
        pLeaf->close();
    }
    {
        TyDbObjectPointer<TyDbDictionary> pDictionary(innerId, TyDb::kForWrite);
        ASSERT_EQ(pDictionary->erase(), Tyrn::eOk);
    }
    EXPECT_TRUE(innerId.isErased());
    EXPECT_TRUE(leafId.isErased());
    {
        // The dictionary is erased at this point, so it opens only with the third argument set to
        // true.
        TyDbObjectPointer<TyDbDictionary> pDictionary(innerId, TyDb::kForWrite, true);
        ASSERT_EQ(pDictionary->erase(false), Tyrn::eOk);
    }
    EXPECT_FALSE(leafId.isErased());
}

TEST_F(DictionaryTest, AnEraseThatCannotReachAnEntryChangesNothing)
{
    TyDbDictionary* pInner = new TyDbDictionary;
    const TyDbObjectId innerId = addToDictionary(db(), u"inner", pInner);
    TyDbObjectId leafId;
    {
        TyDbObjectPointer<TyDbDictionary> pDictionary(innerId, TyDb::kForWrite);
        TyDbXrecord* pLeaf = new TyDbXrecord;
        ASSERT_EQ(pDictionary->setAt(u"leaf", pLeaf, leafId), Tyrn::eOk);
        pLeaf->close();
    }
    // This reader stays open across the erase and blocks the dictionary from reaching its entry.
    // The erase then answers the entry's own open status, and neither object ends up erased.
    TyDbObjectPointer<TyDbXrecord> pLeafHeld(leafId, TyDb::kForRead);
    TyDbObjectPointer<TyDbDictionary> pDictionary(innerId, TyDb::kForWrite);
    EXPECT_EQ(pDictionary->erase(), Tyrn::eWasOpenForRead);
    EXPECT_FALSE(innerId.isErased());
    EXPECT_FALSE(leafId.isErased());
}

// Replacing an entry erases the tree it named last; an allocation failing anywhere in that
// erasure leaves the key naming the old tree with every object of it live.
TEST_F(DictionaryTest, AReplacementWhoseErasureFailsPartWayKeepsTheOldTreeWhole)
{
    TyDbDictionary* pInner = new TyDbDictionary;
    const TyDbObjectId innerId = addToDictionary(db(), u"inner", pInner);
    // With several leaves, a failure can fall between two of them, when part of the tree has
    // already been dealt with.
    std::vector<TyDbObjectId> leafIds(3);
    {
        TyDbObjectPointer<TyDbDictionary> pDictionary(innerId, TyDb::kForWrite);
        for (size_t i = 0; i < leafIds.size(); ++i) {
            TyDbXrecord* pLeaf = new TyDbXrecord;
            // The keys come out as leafA, leafB and leafC.
            const std::u16string key = std::u16string(u"leaf") + char16_t(u'A' + i);
            ASSERT_EQ(pDictionary->setAt(key.c_str(), pLeaf, leafIds[i]), Tyrn::eOk);
            pLeaf->close();
        }
    }
    bool failedOnce = false;
    // Each pass makes the n-th allocation fail, so the failure point moves one step further every
    // time. The loop ends at the first n that setAt no longer reaches. If 500 were too few, the
    // old tree would still be live and the final checks would fail.
    for (uint64_t n = 1; n < 500; ++n) {
        SCOPED_TRACE(n);
        TyDbXrecord* pNew = new TyDbXrecord;
        TyDbObjectId newId;
        // The new record joins the database before the failure is armed, so the allocations
        // counted are those of setAt.
        ASSERT_EQ(db()->addTyDbObject(newId, pNew), Tyrn::eOk);
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(nod(), TyDb::kForWrite);
        TyHvFailingAllocation::failAt(n);
        bool threw = false;
        try {
            TyDbObjectId entered;
            pNamedObjects->setAt(u"inner", pNew, entered);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        // The result is read before the failure is switched off, and it is switched off before the
        // checks, which allocate memory themselves.
        const bool failed = TyHvFailingAllocation::hasFailed();
        TyHvFailingAllocation::failAt(0);
        // No failure means that the replacement went through. The new record is now the entry, so
        // it is closed but not erased.
        if (!failed) {
            pNew->close();
            break;
        }
        failedOnce = true;
        // The shortage has to come out as bad_alloc. If it were swallowed or turned into a status,
        // a caller could take the entry for replaced.
        ASSERT_TRUE(threw);
        TyDbObjectId named;
        ASSERT_EQ(pNamedObjects->getAt(u"inner", named), Tyrn::eOk);
        EXPECT_EQ(named, innerId);
        EXPECT_FALSE(innerId.isErased());
        for (const TyDbObjectId& leafId : leafIds)
            EXPECT_FALSE(leafId.isErased());
        // A failed pass leaves its new record in the database under no key. It is erased and
        // closed before the next pass makes another.
        pNew->erase();
        pNew->close();
    }
    // Without this check the test could pass although no allocation had ever failed.
    EXPECT_TRUE(failedOnce);
    EXPECT_TRUE(innerId.isErased()) << "the replacement that succeeded erased the old tree";
    for (const TyDbObjectId& leafId : leafIds)
        EXPECT_TRUE(leafId.isErased());
}

TEST_F(DictionaryTest, AnXrecordAnswersACopyOfItsChain)
{
    // 2 to the power 40 is 1099511627776, which does not fit in 32 bits, so a value cut short on
    // the way would show.
    const int64_t big = int64_t(1) << 40;
    // The list is variadic pairs of code and value ended by 0. Each value must have the type its
    // code calls for, which is why big is declared as a 64-bit integer.
    Chain pChain(tyutBuildList(1, u"text", 70, 7, 90, 9000, 160, big, 40, 2.5, 0));
    ASSERT_TRUE(pChain);
    TyDbXrecord* pRecord = new TyDbXrecord;
    ASSERT_EQ(pRecord->setFromRbChain(*pChain), Tyrn::eOk);
    const TyDbObjectId id = addToDictionary(db(), u"data", pRecord);
    TyDbObjectPointer<TyDbXrecord> pRead(id, TyDb::kForRead);
    resbuf* pRaw = nullptr;
    ASSERT_EQ(pRead->rbChain(&pRaw), Tyrn::eOk);
    // rbChain hands over a chain that the caller has to release.
    Chain pCopy(pRaw);
    EXPECT_NE(pCopy.get(), pChain.get());
    EXPECT_EQ(describe(pCopy.get()), describe(pChain.get()));
    EXPECT_EQ(describe(pCopy.get()),
              (std::vector<std::string>{"1:text", "70:7", "90:9000", "160:" + std::to_string(big), "40:2.500000"}));
}

TEST_F(DictionaryTest, AnXrecordRefusesAGroupCodeOutsideTheTable)
{
    Chain pGood(tyutBuildList(1, u"kept", 0));
    TyDbXrecord record;
    ASSERT_EQ(record.setFromRbChain(*pGood), Tyrn::eOk);
    // The element is made directly because tyutBuildList answers null for code 81, as the
    // ValueList test shows.
    Chain pBad(tyutNewRb(81));
    EXPECT_EQ(record.setFromRbChain(*pBad), Tyrn::eInvalidInput);
    resbuf* pRaw = nullptr;
    record.rbChain(&pRaw);
    Chain pKept(pRaw);
    // The refused chain must not have cleared the one set earlier.
    EXPECT_EQ(describe(pKept.get()), (std::vector<std::string>{"1:kept"}));
}

TEST(ValueList, BuildsEveryKindAndRefusesAnUnknownCode)
{
    const double point[3] = {1, 2, 3};
    // The length is 2 and leaves out the terminating zero. The cast is there because the buffer
    // member is not const.
    const TyResbufBinary chunk{2, const_cast<char*>("ab")};
    TyDbAdsName name = {0, 0};
    Chain pChain(tyutBuildList(10, point, 1070, 3, 1071, 70000, 310, &chunk, 330, name, 1005, u"2A", 0));
    ASSERT_TRUE(pChain);
    EXPECT_EQ(describe(pChain.get()), (std::vector<std::string>{"10:", "1070:3", "1071:70000", "310:", "330:", "1005:2A"}));
    EXPECT_EQ(pChain->resval.rpoint[2], 3);
    // Three steps from the head pass 10, 1070 and 1071 and arrive at the 310 chunk.
    EXPECT_EQ(pChain->rbnext->rbnext->rbnext->resval.rbinary.clen, 2);
    // One unknown code makes the whole list null, even though the pair before it was good.
    EXPECT_EQ(tyutBuildList(1, u"ok", 81, 5, 0), nullptr);
    Chain pCopy(tyutCopyRbChain(pChain.get()));
    EXPECT_EQ(describe(pCopy.get()), describe(pChain.get()));
    // The buffers must be separate, because both chains are released at the end of the test and a
    // shared one would be freed twice.
    EXPECT_NE(pCopy->rbnext->rbnext->rbnext->resval.rbinary.buf, pChain->rbnext->rbnext->rbnext->resval.rbinary.buf);
}

class XDataTest : public DbTest {
protected:
    // Creates the note on first use and keeps its id, so every set and get within a test reaches
    // the same object.
    TyDbObjectId note()
    {
        if (mNoteId.isNull())
            mNoteId = addToDictionary(db(), u"note", new TyDbTestNote);
        return mNoteId;
    }
    // The note is closed again on return, so a get that follows can open it for reading.
    Tyrn::ErrorStatus set(const resbuf* pChain)
    {
        TyDbObjectPointer<TyDbTestNote> pNote(note(), TyDb::kForWrite);
        return pNote->setXData(pChain);
    }
    // A null name asks for the data of all applications in one chain. An application without data
    // gives an empty vector.
    std::vector<std::string> get(const char16_t* appName)
    {
        TyDbObjectPointer<TyDbTestNote> pNote(note(), TyDb::kForRead);
        Chain pChain(pNote->xData(appName));
        return describe(pChain.get());
    }

private:
    TyDbObjectId mNoteId;
};

TEST_F(XDataTest, EachApplicationsDataIsReplacedOnItsOwn)
{
    registerApp(db(), u"FIRST");
    registerApp(db(), u"SECOND");
    Chain pBoth(tyutBuildList(1001, u"FIRST", 1071, 1, 1001, u"SECOND", 1000, u"two", 0));
    ASSERT_EQ(set(pBoth.get()), Tyrn::eOk);
    // The name is matched without regard to case but stored as given here, so the data read back
    // starts with "1001:first".
    Chain pNewFirst(tyutBuildList(1001, u"first", 1071, 11, 1070, 12, 0));
    ASSERT_EQ(set(pNewFirst.get()), Tyrn::eOk);
    EXPECT_EQ(get(u"FIRST"), (std::vector<std::string>{"1001:first", "1071:11", "1070:12"}));
    EXPECT_EQ(get(u"SECOND"), (std::vector<std::string>{"1001:SECOND", "1000:two"}));
    // Three elements of the first application and two of the second, names included.
    EXPECT_EQ(get(nullptr).size(), 5u);
    EXPECT_TRUE(get(u"THIRD").empty());
}

TEST_F(XDataTest, AChainOfOnlyTheNameRemovesThatApplicationsData)
{
    registerApp(db(), u"FIRST");
    Chain pData(tyutBuildList(1001, u"FIRST", 1071, 1, 0));
    ASSERT_EQ(set(pData.get()), Tyrn::eOk);
    // A name with no values after it is a request to remove, so no bare name may stay behind in
    // the full chain either.
    Chain pName(tyutBuildList(1001, u"FIRST", 0));
    ASSERT_EQ(set(pName.get()), Tyrn::eOk);
    EXPECT_TRUE(get(u"FIRST").empty());
    EXPECT_TRUE(get(nullptr).empty());
}

TEST_F(XDataTest, AnUnregisteredApplicationIsRefusedWith137AndNothingChanges)
{
    registerApp(db(), u"FIRST");
    Chain pData(tyutBuildList(1001, u"FIRST", 1071, 1, 0));
    ASSERT_EQ(set(pData.get()), Tyrn::eOk);
    // The valid part for FIRST comes before the unknown name. Its value staying 1 and not becoming
    // 2 shows that nothing is applied until the whole chain is accepted.
    Chain pMixed(tyutBuildList(1001, u"FIRST", 1071, 2, 1001, u"UNKNOWN", 1071, 3, 0));
    EXPECT_EQ(set(pMixed.get()), Tyrn::eRegappNotFound);
    EXPECT_EQ(get(u"FIRST"), (std::vector<std::string>{"1001:FIRST", "1071:1"}));
    EXPECT_TRUE(get(u"UNKNOWN").empty());
}

TEST_F(XDataTest, AnErasedApplicationRecordIsNotRegistered)
{
    registerApp(db(), u"GONE");
    {
        TyDbObjectPointer<TyDbRegAppTable> pApps(db()->regAppTableId(), TyDb::kForRead);
        TyDbObjectId goneId;
        ASSERT_EQ(pApps->getAt(u"GONE", goneId), Tyrn::eOk);
        TyDbObjectPointer<TyDbRegAppTableRecord> pGone(goneId, TyDb::kForWrite);
        ASSERT_EQ(pGone->erase(), Tyrn::eOk);
        // The record counts as gone as soon as it is erased, even through a table that was opened
        // before the erase.
        EXPECT_FALSE(pApps->has(u"GONE"));
    }
    Chain pData(tyutBuildList(1001, u"GONE", 1071, 1, 0));
    EXPECT_EQ(set(pData.get()), Tyrn::eRegappNotFound);
}

TEST_F(XDataTest, ChainsThatAreNoExtendedDataAreRefused)
{
    registerApp(db(), u"FIRST");
    Chain pNoName(tyutBuildList(1071, 1, 0));
    EXPECT_EQ(set(pNoName.get()), Tyrn::eInvalidInput);
    // Code 70 is accepted in an xrecord but is not one of the codes for extended data.
    Chain pForeignCode(tyutBuildList(1001, u"FIRST", 70, 1, 0));
    EXPECT_EQ(set(pForeignCode.get()), Tyrn::eInvalidInput);
    // Null is refused and does not mean that all data should be cleared.
    EXPECT_EQ(set(nullptr), Tyrn::eInvalidInput);
}
