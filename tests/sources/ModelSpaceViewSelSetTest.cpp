// The selection set of a model-space view: what it holds, how it is filed, and how a view's
// selection is found.
#include "ModelSpaceTestSupport.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "sources/TyDbViewRepModelSpaceViewSelSet.h"

namespace {

// Gives each test three solids in model space. Their ids rise in the order of appending, so
// mSolids is the ascending list and descending() its reverse.
class SelSetTest : public ModelSpaceTest {
protected:
    void SetUp() override
    {
        ModelSpaceTest::SetUp();
        for (int i = 0; i < 3; ++i)
            mSolids.append(appendToModelSpace(new TyDb3dSolid));
    }

    // The solids last to first.
    TyDbObjectIdArray descending() const { return {mSolids[2], mSolids[1], mSolids[0]}; }

    TyDbObjectIdArray mSolids;
};

TEST_F(SelSetTest, SettingIdsStoresThemAscendingWhileTheConstructorKeepsTheirOrder)
{
    // The constructor is the way to get a set that is not ascending. The filing tests below rely
    // on it, since the setter would sort the ids.
    TyDbViewRepModelSpaceViewSelSet given(descending());
    EXPECT_EQ(given.selectedObjIds(), descending());

    const TyDbObjectId id = addObject(new TyDbViewRepModelSpaceViewSelSet);
    // The setter is tried on a set that lies in the database and is open for write.
    TyDbObjectPointer<TyDbViewRepModelSpaceViewSelSet> pSelSet(id, TyDb::kForWrite);
    pSelSet->setSelectedObjIds(descending());
    EXPECT_EQ(pSelSet->selectedObjIds(), mSolids);
}

// Both filings, file and undo filers: the ids come back in their filed order.
TEST_F(SelSetTest, BothFilingsGiveBackTheIdsInTheirOrder)
{
    // Each filer type goes through both the binary and the text form, with a fresh object reading
    // what the original wrote.
    for (const TyDb::FilerType type : {TyDb::kFileFiler, TyDb::kUndoFiler}) {
        SCOPED_TRACE(int(type));
        TyDbViewRepModelSpaceViewSelSet original(descending());
        {
            TyDbMemoryDwgFiler filer(db(), type);
            ASSERT_EQ(original.dwgOutFields(&filer), Tyrn::eOk);
            // The same filer is read back, so it has to return to its start first.
            filer.rewind();
            TyDbViewRepModelSpaceViewSelSet read;
            ASSERT_EQ(read.dwgInFields(&filer), Tyrn::eOk);
            // Descending order survives only if reading stores the ids as they come, without the
            // sorting that setSelectedObjIds does.
            EXPECT_EQ(read.selectedObjIds(), descending());
        }
        {
            TyDbMemoryDxfFiler filer(db(), type);
            ASSERT_EQ(original.dxfOutFields(&filer), Tyrn::eOk);
            // The record passes through its text form into a second filer, so the written text
            // itself is tested and not just the first filer's state.
            TyDbMemoryDxfFiler reading(db(), type);
            ASSERT_EQ(reading.fromText(filer.toText()), Tyrn::eOk);
            TyDbViewRepModelSpaceViewSelSet read;
            ASSERT_EQ(read.dxfInFields(&reading), Tyrn::eOk);
            EXPECT_EQ(read.selectedObjIds(), descending());
        }
    }
}

TEST_F(SelSetTest, AReadThatStopsPartWayStoresNothing)
{
    TyDbObjectPointer<TyDbViewRepModelSpaceViewSelSet> pOriginal(
        addObject(new TyDbViewRepModelSpaceViewSelSet(descending())), TyDb::kForRead);
    // The target starts without ids while the record holds three, so ids kept from a broken read
    // would show. The text check gets a target of its own.
    TyDbObjectPointer<TyDbViewRepModelSpaceViewSelSet> pTarget(addObject(new TyDbViewRepModelSpaceViewSelSet),
                                                               TyDb::kForWrite);
    TyHvWholeRecord::expectEveryCutRefused(pTarget.object(), TyHvWholeRecord::binaryRecordOf(pOriginal.object()));
    TyDbObjectPointer<TyDbViewRepModelSpaceViewSelSet> pTextTarget(addObject(new TyDbViewRepModelSpaceViewSelSet),
                                                                   TyDb::kForWrite);
    TyHvWholeRecord::expectEveryFailingReadAnswered(pTextTarget.object(),
                                                    TyHvWholeRecord::textRecordOf(pOriginal.object()));
}

// A record as another program might write it: the object's host part, then what `tail` adds.
template <class Tail> std::vector<uint8_t> binaryRecord(TyDbDatabase* pDb, Tail tail)
{
    TyDbViewRepModelSpaceViewSelSet empty;
    TyDbMemoryDwgFiler filer(pDb);
    // The qualified call writes only the base class part and skips the set's own version and
    // count. The tail supplies those, so it can write wrong ones.
    empty.TyDbObject::dwgOutFields(&filer);
    tail(filer);
    // Copies the bytes out, because the filer and its buffer end with this function.
    return std::vector<uint8_t>(filer.data(), filer.data() + filer.size());
}

TEST_F(SelSetTest, DamagedBinaryRecordsAreRefusedAndLeaveTheSetAsItWas)
{
    const struct {
        const char* what;
        std::vector<uint8_t> record;
        Tyrn::ErrorStatus expected;
    } cases[] = {
        {"newer class version", binaryRecord(db(), [](TyDbMemoryDwgFiler& f) {
             // Only the version is wrong here; the count of 0 that follows is valid. The version
             // alone must lead to eMakeMeProxy.
             f.writeUInt16(1);
             f.writeInt32(0);
         }),
         Tyrn::eMakeMeProxy},
        {"negative count", binaryRecord(db(), [](TyDbMemoryDwgFiler& f) {
             f.writeUInt16(0);
             f.writeInt32(-1);
         }),
         Tyrn::eNegativeCount},
        {"count beyond the record", binaryRecord(db(), [](TyDbMemoryDwgFiler& f) {
             f.writeUInt16(0);
             // Announces 1000 ids but only one follows, so the record ends long before the count
             // is met.
             f.writeInt32(1000);
             f.writeSoftPointerId(TyDbObjectId());
         }),
         Tyrn::eEndOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with three ids, so a read that cleared or partly filled the set before failing
        // would be noticed.
        TyDbViewRepModelSpaceViewSelSet target(mSolids);
        TyDbMemoryDwgFiler filer(db());
        filer.setData(c.record.data(), c.record.size());
        EXPECT_EQ(target.dwgInFields(&filer), c.expected);
        EXPECT_EQ(target.selectedObjIds(), mSolids);
    }
}

TEST_F(SelSetTest, DamagedTextRecordsAreRefusedAndLeaveTheSetAsItWas)
{
    TyDbViewRepModelSpaceViewSelSet source(mSolids);
    const TyString good = TyHvWholeRecord::textRecordOf(&source);
    const TyString marker = u"100\nTyDbViewRepModelSpaceViewSelSet\n";
    // Points just past the marker, so head keeps the host part and the marker, and each case adds
    // its own version, count and ids.
    const int tail = good.find(marker) + marker.length();
    const TyString head = good.left(tail);
    // A good tail is version in group 90, count in group 90, then one group 330 for each id. The
    // cases break one part at a time: 70 in place of the count's 90, 340 in place of 330, or a
    // count of 5 followed by a single id.
    const struct {
        const char* what;
        TyString record;
        Tyrn::ErrorStatus expected;
    } cases[] = {
        {"no subclass marker", good.left(good.find(marker)) + u"90\n0\n90\n0\n", Tyrn::eMissingDxfField},
        {"newer class version", head + u"90\n1\n90\n0\n", Tyrn::eMakeMeProxy},
        {"count of another group", head + u"90\n0\n70\n0\n", Tyrn::eBadDxfSequence},
        {"id of another group", head + u"90\n0\n90\n1\n340\n0\n", Tyrn::eBadDxfSequence},
        {"count beyond the record", head + u"90\n0\n90\n5\n330\n0\n", Tyrn::eEndOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbViewRepModelSpaceViewSelSet target(mSolids);
        TyDbMemoryDxfFiler filer(db());
        // The text itself must parse, so that the refusal comes from dxfInFields and not from
        // loading the record.
        ASSERT_EQ(filer.fromText(c.record), Tyrn::eOk);
        EXPECT_EQ(target.dxfInFields(&filer), c.expected);
        EXPECT_EQ(target.selectedObjIds(), mSolids);
    }
}

TEST_F(SelSetTest, AViewsSelectionIsFoundThroughItsSelectionSet)
{
    const TyDbObjectId withSet = addView();
    giveSelSet(withSet, descending());
    const TyDbObjectId without = addView();
    const TyDbObjectId dangling = addView();
    // The view's selection set id names a solid, so opening it as a selection set fails.
    setSelSet(dangling, mSolids[0]);

    // The answer tells whether the view names a selection set at all, not whether ids were found.
    // The dangling view therefore gives true with no ids, while a view without set and an object
    // that is no view give false.
    const struct {
        const char* what;
        TyDbObjectId viewId;
        bool answer;
        TyDbObjectIdArray ids;
    } cases[] = {
        {"view with selection set", withSet, true, descending()},
        {"view without selection set", without, false, {}},
        {"selection set that does not open as one", dangling, true, {}},
        {"no view", mSolids[1], false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes in with one solid already in it. The expected lists show that old content is
        // dropped, even when the answer is false.
        TyDbObjectIdArray ids = {mSolids[0]};
        EXPECT_EQ(TyDbViewRepModelSpaceViewSelSet::getSelectedObjIdsForView(c.viewId, &ids), c.answer);
        EXPECT_EQ(ids, c.ids);
    }
    // A null array gives false, even for a view that has a selection set.
    EXPECT_FALSE(TyDbViewRepModelSpaceViewSelSet::getSelectedObjIdsForView(withSet, nullptr));
}

}
