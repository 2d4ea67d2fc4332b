// The leading 32-bit integers of one application's extended data, read in place: which values
// come back for each name and capacity, and that reading them allocates nothing.
#include "TyDbTestFixture.h"

#include "TyDbTestClasses.h"
#include "TyHvFailingAllocation.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"
#include "pal/TyHeap.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Releases the whole linked list from its head, so a Chain must hold the first node.
struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// Fixture with one stored note whose extended data the table of cases reads. The cases change
// nothing, so they can share one open object and run in any order.
class XDataIntegersTest : public DbTest {
protected:
    // SECOND's part stands before FIRST's, whose integers stop at a 16-bit item.
    void SetUp() override
    {
        DbTest::SetUp();
        registerApp(db(), u"FIRST");
        registerApp(db(), u"SECOND");
        mNoteId = addToDictionary(db(), u"note", new TyDbTestNote);
        // The list is pairs of code and value, ended by 0. FIRST gets 1, -2, a 1070 item and then
        // 4; the 4 must never be returned, since the 1070 item before it ends the leading
        // integers.
        Chain pChain(tyutBuildList(1001, u"SECOND", 1071, 9, 1001, u"FIRST", 1071, 1, 1071, -2, 1070, 3, 1071,
                                   4, 0));
        TyDbObjectPointer<TyDbTestNote> pNote(mNoteId, TyDb::kForWrite);
        ASSERT_EQ(pNote->setXData(pChain.get()), Tyrn::eOk);
    }

    TyDbObjectId mNoteId;
};

TEST_F(XDataIntegersTest, LeadingIntegersOfThePartNamedUpToTheCapacity)
{
    struct Case {
        const char* what;
        const char16_t* appName;
        int capacity;
        int expectedCount;
        std::vector<int32_t> expected;
    };
    // An application without a part gives -1, not 0, and so does a null name. SECOND gives only 9,
    // which shows that reading stops at the next 1001 name and does not run on into FIRST's
    // integers.
    const Case cases[] = {
        {"up to the first item of another kind", u"FIRST", 4, 2, {1, -2}},
        {"the name ignoring case", u"first", 4, 2, {1, -2}},
        {"no more than the capacity", u"FIRST", 1, 1, {1}},
        {"a part followed by another's name", u"SECOND", 4, 1, {9}},
        {"an application without a part", u"THIRD", 4, -1, {}},
        {"no name", nullptr, 4, -1, {}},
    };
    TyDbObjectPointer<TyDbTestNote> pNote(mNoteId, TyDb::kForRead);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Four slots cover the largest capacity in the table. The filler 77 is no stored value, so
        // a slot that is counted but not written shows up.
        std::vector<int32_t> values(4, 77);
        // Both counts start after the trace and the vector have made their own allocations, so
        // only the call under test is measured.
        const uint64_t heapBefore = Korvella::Quillon::PAL::Malloc::tyAllocationCount();
        TyHvFailingAllocation::reset();
        const int count = pNote->xDataIntegers(c.appName, values.data(), c.capacity);
        EXPECT_EQ(TyHvFailingAllocation::count(), 0u);
        EXPECT_EQ(Korvella::Quillon::PAL::Malloc::tyAllocationCount(), heapBefore);
        ASSERT_EQ(count, c.expectedCount);
        // A count of -1 becomes size 0, which matches the empty list expected for a missing part.
        values.resize(size_t(std::max(count, 0)));
        EXPECT_EQ(values, c.expected);
    }
}

}
