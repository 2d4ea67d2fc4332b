/*
 * The tests write 64-bit values, GUIDs and lists into in-memory binary and text filers, rewind,
 * and check both the raw items and what the reading functions return. Up to kDHL_OldInt64Last a
 * value is filed as two 32-bit halves, high half first, and after that as one 64-bit item, so
 * reader and writer must have the same version set. The helpers spell out this layout without
 * calling the functions under test. The later cases feed damaged or shortened data and check the
 * status, what the target holds and, for text, which group comes next.
 */
#include "viewutil/TyDbViewRepUtilFiling.h"

#include "TyHvHost.h"
#include "ViewUtilTestSupport.h"

#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "rx/TyRxClass.h"

#include "TyHvFailingAllocation.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

using namespace TyDbViewRepUtil;

// A binary filer that, like a stream without a position, cannot say how much it still holds.
class PositionlessDwgFiler : public TyDbMemoryDwgFiler {
public:
    TYRX_DECLARE_MEMBERS(PositionlessDwgFiler);
    int64_t tell() const override { return 0; }
    Tyrn::ErrorStatus seek(int64_t, int) override { return Tyrn::eNotApplicable; }
    // Zero is reported even while reads still succeed, so a list reader cannot take it to mean
    // that the data has ended.
    size_t bytesLeft() const override { return 0; }
};

TYRX_NO_CONS_DEFINE_MEMBERS(PositionlessDwgFiler, TyDbMemoryDwgFiler);

namespace {

constexpr TyDb::TyDbDwgVersion kOldForm = TyDb::kDHL_OldInt64Last;
constexpr TyDb::TyDbDwgVersion kNewForm = TyDb::kDHL_NewInt64First;
// Both sides of the change of layout, and the current version.
constexpr TyDb::TyDbDwgVersion kVersions[] = {kOldForm, kNewForm, TyDb::kDHL_CURRENT};

// Different halves expose a swap: in the right order they make 21474836487, in the wrong order 7
// would land on top.
constexpr uint64_t kFiveAndSeven = (uint64_t(5) << 32) | 7;
// The remaining values put bits at the edges of the halves. 0x80000000, for one, is negative as a
// signed 32-bit group and would fill the high half with ones if it were sign-extended when the
// halves are joined.
constexpr uint64_t kValues[] = {
    kFiveAndSeven, 0, UINT64_MAX, uint64_t(0x80000000u), uint64_t(1) << 63, uint64_t(0xFFFFFFFFu) << 32,
};

bool filesInHalves(TyDb::TyDbDwgVersion version)
{
    return version <= TyDb::kDHL_OldInt64Last;
}

class FilingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        // The class has to be registered after the host has started and before the hierarchy is
        // built, so that the build takes it in.
        PositionlessDwgFiler::rxInit();
        tyrxBuildClassHierarchy();
    }
    void TearDown() override { TyHvHost::stop(); }
};

using Groups = std::vector<std::pair<int, int64_t>>;

// Every item left in the filer, as group code and integer value.
Groups groupsOf(TyDbMemoryDxfFiler& filer)
{
    Groups groups;
    resbuf item{};
    // This uses up the items, so a caller that wants to read them again must rewind first.
    while (!filer.atEOF() && filer.readItem(&item) == Tyrn::eOk) {
        // The type of the group code tells which member of the union holds the number. Codes such
        // as 70 and 280 reach the default branch and are read as 16-bit integers, so the helper
        // suits integer groups only.
        switch (tydbGroupCodeToType(item.restype)) {
        case TyDb::kDwgInt64:
            groups.emplace_back(item.restype, item.resval.mnInt64);
            break;
        case TyDb::kDwgInt32:
            groups.emplace_back(item.restype, item.resval.rlong);
            break;
        default:
            groups.emplace_back(item.restype, item.resval.rint);
            break;
        }
    }
    return groups;
}

Groups groupsOfValue(uint64_t value, TyDb::TyDbDwgVersion version)
{
    // Groups hold signed numbers, hence the casts: 0x80000000 in halves is 91 with 0 and 92 with
    // -2147483648, and UINT64_MAX as a whole is 160 with -1.
    if (filesInHalves(version))
        return {{91, int32_t(value >> 32)}, {92, int32_t(uint32_t(value))}};
    return {{160, int64_t(value)}};
}

void writeGroups(TyDbMemoryDxfFiler& filer, const Groups& groups)
{
    for (const auto& [code, value] : groups) {
        resbuf item{};
        item.restype = int16_t(code);
        // The union member must match the one groupsOf reads for the same code.
        if (tydbGroupCodeToType(code) == TyDb::kDwgInt64)
            item.resval.mnInt64 = value;
        else if (tydbGroupCodeToType(code) == TyDb::kDwgInt32)
            item.resval.rlong = int32_t(value);
        else
            item.resval.rint = int16_t(value);
        // ASSERT macros return without a value, so helpers that use them must return void.
        ASSERT_EQ(filer.writeItem(item), Tyrn::eOk);
    }
    filer.rewind();
}

// The items of `from` written out as plain text and read into `to`, as a drawing saved in the
// text form and opened again carries them.
void copyThroughPlainText(const TyDbMemoryDxfFiler& from, TyDbMemoryDxfFiler& to)
{
    // The callers have already read the source to its end, so this relies on toText giving all
    // items whatever the read position. They also read the target without a rewind, so fromText
    // must leave it at the first item.
    ASSERT_EQ(to.fromText(from.toText()), Tyrn::eOk);
}

// Reads one 64-bit value back field by field, as the form of that version lays it out.
void expectBinaryValue(TyDbMemoryDwgFiler& filer, uint64_t value, TyDb::TyDbDwgVersion version)
{
    if (filesInHalves(version)) {
        uint32_t high = 0;
        uint32_t low = 0;
        ASSERT_EQ(filer.readUInt32(&high), Tyrn::eOk);
        ASSERT_EQ(filer.readUInt32(&low), Tyrn::eOk);
        EXPECT_EQ(high, uint32_t(value >> 32));
        EXPECT_EQ(low, uint32_t(value));
        return;
    }
    uint64_t whole = 0;
    ASSERT_EQ(filer.readUInt64(&whole), Tyrn::eOk);
    EXPECT_EQ(whole, value);
}

}

TEST_F(FilingTest, SixtyFourBitValueTakesTheFormOfTheFormatVersion)
{
    for (const TyDb::TyDbDwgVersion version : kVersions) {
        for (const uint64_t value : kValues) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", value " << value);
            TyDbMemoryDwgFiler binary;
            binary.setDwgVersion(version);
            ASSERT_EQ(dwgOutUInt64(&binary, value), Tyrn::eOk);
            binary.rewind();
            expectBinaryValue(binary, value, version);
            // Nothing may follow the value, which the field checks alone would not notice.
            EXPECT_EQ(binary.bytesLeft(), 0u);
            binary.rewind();
            // 1 is not among kValues, so a read that reports success without storing anything is
            // caught.
            uint64_t readBack = 1;
            EXPECT_EQ(dwgInUInt64(&binary, readBack), Tyrn::eOk);
            EXPECT_EQ(readBack, value);

            TyDbMemoryDxfFiler text;
            text.setDwgVersion(version);
            ASSERT_EQ(dxfOutUInt64(&text, value), Tyrn::eOk);
            text.rewind();
            EXPECT_EQ(groupsOf(text), groupsOfValue(value, version));
            TyDbMemoryDxfFiler reopened;
            // The new filer needs the version as well, since dxfInUInt64 chooses the groups it
            // expects by it.
            reopened.setDwgVersion(version);
            copyThroughPlainText(text, reopened);
            readBack = 1;
            EXPECT_EQ(dxfInUInt64(&reopened, readBack), Tyrn::eOk);
            EXPECT_EQ(readBack, value);
        }
    }
}

TEST_F(FilingTest, ValueOfTheOtherFormIsNotMisread)
{
    struct Case { TyDb::TyDbDwgVersion writtenAs; TyDb::TyDbDwgVersion readAs; };
    const Case cases[] = {{kOldForm, kNewForm}, {kNewForm, kOldForm}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "written as " << c.writtenAs << ", read as " << c.readAs);
        TyDbMemoryDwgFiler binary;
        binary.setDwgVersion(c.writtenAs);
        ASSERT_EQ(dwgOutUInt64(&binary, kFiveAndSeven), Tyrn::eOk);
        binary.rewind();
        // Changing the version between writing and reading creates the mismatch. Two 32-bit halves
        // are as long as one 64-bit value, so the read can fail only because the filer keeps the
        // items' types apart. The check asks for any failure, not for one particular status.
        binary.setDwgVersion(c.readAs);
        uint64_t value = 99;
        EXPECT_NE(dwgInUInt64(&binary, value), Tyrn::eOk);
        EXPECT_EQ(value, 99u);
    }
}

TEST_F(FilingTest, GuidKeepsOneFormInEveryVersion)
{
    const GUID guid = testGuid();
    for (const TyDb::TyDbDwgVersion version : kVersions) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        TyDbMemoryDwgFiler binary;
        binary.setDwgVersion(version);
        ASSERT_EQ(dwgOutGuid(&binary, guid), Tyrn::eOk);
        binary.rewind();
        uint32_t data1 = 0;
        uint16_t data2 = 0;
        uint16_t data3 = 0;
        EXPECT_EQ(binary.readUInt32(&data1), Tyrn::eOk);
        EXPECT_EQ(binary.readUInt16(&data2), Tyrn::eOk);
        EXPECT_EQ(binary.readUInt16(&data3), Tyrn::eOk);
        EXPECT_EQ(data1, guid.Data1);
        EXPECT_EQ(data2, guid.Data2);
        EXPECT_EQ(data3, guid.Data3);
        // The last eight bytes are filed singly, so the whole takes 4 + 2 + 2 + 8 = 16 bytes.
        for (const uint8_t expected : guid.Data4) {
            uint8_t byte = 0;
            EXPECT_EQ(binary.readUInt8(&byte), Tyrn::eOk);
            EXPECT_EQ(byte, expected);
        }
        EXPECT_EQ(binary.bytesLeft(), 0u);
        binary.rewind();
        GUID readBack{};
        EXPECT_EQ(dwgInGuid(&binary, readBack), Tyrn::eOk);
        EXPECT_EQ(readBack, guid);

        TyDbMemoryDxfFiler text;
        text.setDwgVersion(version);
        ASSERT_EQ(dxfOutGuid(&text, guid), Tyrn::eOk);
        text.rewind();
        const Groups groups = groupsOf(text);
        // One group for Data1, two for Data2 and Data3 and eight for the bytes of Data4 make 11.
        // Data1 sits in a signed 32-bit group, so it compares as negative when its top bit is set.
        // The values of the shorter groups are checked by the round trip below.
        ASSERT_EQ(groups.size(), 11u);
        EXPECT_EQ(groups[0], (std::pair<int, int64_t>{90, int32_t(guid.Data1)}));
        EXPECT_EQ(groups[1].first, 70);
        EXPECT_EQ(groups[2].first, 70);
        for (size_t i = 3; i < groups.size(); ++i)
            EXPECT_EQ(groups[i].first, 280);
        TyDbMemoryDxfFiler reopened;
        reopened.setDwgVersion(version);
        copyThroughPlainText(text, reopened);
        // Cleared so that the result of the binary read cannot pass for that of the text read.
        readBack = GUID{};
        EXPECT_EQ(dxfInGuid(&reopened, readBack), Tyrn::eOk);
        EXPECT_EQ(readBack, guid);
    }
}

TEST_F(FilingTest, ListIsItsCountThenItsElementsInEveryVersion)
{
    const std::vector<uint64_t> lists[] = {{}, {kFiveAndSeven}, {kFiveAndSeven, 0, UINT64_MAX, uint64_t(1) << 63}};
    for (const TyDb::TyDbDwgVersion version : kVersions) {
        for (const std::vector<uint64_t>& list : lists) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", " << list.size() << " elements");
            TyDbMemoryDwgFiler binary;
            binary.setDwgVersion(version);
            ASSERT_EQ(dwgOutUInt64Vector(&binary, list), Tyrn::eOk);
            binary.rewind();
            uint32_t count = 99;
            ASSERT_EQ(binary.readUInt32(&count), Tyrn::eOk);
            EXPECT_EQ(count, list.size());
            for (const uint64_t value : list)
                expectBinaryValue(binary, value, version);
            EXPECT_EQ(binary.bytesLeft(), 0u);
            binary.rewind();
            // Old elements must be replaced, not appended to, and the empty list must clear them
            // too.
            std::vector<uint64_t> readBack = {42, 43};
            EXPECT_EQ(dwgInUInt64Vector(&binary, readBack), Tyrn::eOk);
            EXPECT_EQ(readBack, list);

            TyDbMemoryDxfFiler text;
            text.setDwgVersion(version);
            ASSERT_EQ(dxfOutUInt64Vector(&text, list), Tyrn::eOk);
            text.rewind();
            // The count is one group in each version, but the elements follow the version: four
            // values give 1 + 8 = 9 groups in halves and 1 + 4 = 5 as whole values.
            Groups expected = {{90, int64_t(list.size())}};
            for (const uint64_t value : list) {
                const Groups valueGroups = groupsOfValue(value, version);
                expected.insert(expected.end(), valueGroups.begin(), valueGroups.end());
            }
            EXPECT_EQ(groupsOf(text), expected);
            text.rewind();
            readBack = {42, 43};
            EXPECT_EQ(dxfInUInt64Vector(&text, readBack), Tyrn::eOk);
            EXPECT_EQ(readBack, list);
        }
    }
}

TEST_F(FilingTest, UnexpectedGroupIsPushedBackAndTheTargetKept)
{
    enum Target { kValue, kList };
    struct Case {
        const char* what;
        TyDb::TyDbDwgVersion version;
        Target target;
        Groups groups;
        int pushedBack;
    };
    // The last number is the group that must still be next after the failure. In the third case
    // the 91 group has been used up by then, and only the 160 group that stood in place of the low
    // half goes back.
    const Case cases[] = {
        {"low half where the high half is due", kOldForm, kValue, {{92, 7}, {91, 5}}, 92},
        {"whole value where the high half is due", kOldForm, kValue, {{160, 7}}, 160},
        {"another group where the low half is due", kOldForm, kValue, {{91, 5}, {160, 7}}, 160},
        {"halves where the whole value is due", kNewForm, kValue, {{91, 5}, {92, 7}}, 91},
        {"list count of another group", kNewForm, kList, {{70, 1}, {160, 7}}, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDxfFiler text;
        text.setDwgVersion(c.version);
        writeGroups(text, c.groups);
        uint64_t value = 99;
        std::vector<uint64_t> list = {42};
        const Tyrn::ErrorStatus es = c.target == kValue ? dxfInUInt64(&text, value) : dxfInUInt64Vector(&text, list);
        EXPECT_EQ(es, Tyrn::eBadDxfSequence);
        // The value is stored only once it is complete, so a high half of 5 already read does not
        // show.
        EXPECT_EQ(value, 99u);
        // A wrong count group is refused before the old elements are dropped.
        EXPECT_EQ(list, std::vector<uint64_t>{42});
        // Reading on shows that the caller can still handle the refused group itself.
        resbuf next{};
        ASSERT_EQ(text.readItem(&next), Tyrn::eOk);
        EXPECT_EQ(next.restype, c.pushedBack);
    }
}

TEST_F(FilingTest, ValueCutShortKeepsTheTargetAndAnswersTheReadStatus)
{
    TyDbMemoryDxfFiler text;
    text.setDwgVersion(kOldForm);
    writeGroups(text, {{91, 5}});
    uint64_t value = 99;
    // A missing low half passes on the filer's own end-of-file status, while a wrong group in its
    // place would give eBadDxfSequence.
    EXPECT_EQ(dxfInUInt64(&text, value), Tyrn::eEndOfFile);
    EXPECT_EQ(value, 99u);

    TyDbMemoryDwgFiler binary;
    binary.setDwgVersion(kOldForm);
    // Only a high half is written, so the first read succeeds and the second finds nothing.
    binary.writeUInt32(5);
    binary.rewind();
    EXPECT_EQ(dwgInUInt64(&binary, value), Tyrn::eEndOfFile);
    EXPECT_EQ(value, 99u);
}

TEST_F(FilingTest, GuidCutShortKeepsTheFieldsReadBeforeIt)
{
    const GUID guid = testGuid();
    // No version is set on these filers, because a GUID has the same form in each version tested.
    TyDbMemoryDxfFiler written;
    ASSERT_EQ(dxfOutGuid(&written, guid), Tyrn::eOk);
    written.rewind();
    Groups groups = groupsOf(written);
    // Six groups cover Data1, Data2, Data3 and the first three bytes of Data4. The 90 group added
    // next stands where the fourth byte is due.
    groups.resize(6);
    groups.emplace_back(90, 1);

    TyDbMemoryDxfFiler text;
    writeGroups(text, groups);
    GUID readBack{};
    EXPECT_EQ(dxfInGuid(&text, readBack), Tyrn::eBadDxfSequence);
    GUID expected = guid;
    // A GUID is filled in field by field, unlike a 64-bit value, so bytes 0 to 2 hold what was
    // read and bytes 3 to 7 keep the zeros of readBack.
    for (int i = 3; i < 8; ++i)
        expected.Data4[i] = 0;
    EXPECT_EQ(readBack, expected);
    resbuf next{};
    ASSERT_EQ(text.readItem(&next), Tyrn::eOk);
    EXPECT_EQ(next.restype, 90);
}

TEST_F(FilingTest, FailedElementIsNotAppendedToTheList)
{
    for (const TyDb::TyDbDwgVersion version : {kOldForm, kNewForm}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        TyDbMemoryDwgFiler binary;
        binary.setDwgVersion(version);
        binary.writeUInt32(3);
        dwgOutUInt64(&binary, kFiveAndSeven);
        dwgOutUInt64(&binary, 11);
        // A double is eight bytes long, like the third value that is due, so the count of 3 still
        // fits the data. The read therefore fails at the element itself, with a status other than
        // end of file.
        binary.writeDouble(1.5);
        binary.rewind();
        std::vector<uint64_t> list;
        EXPECT_EQ(dwgInUInt64Vector(&binary, list), Tyrn::eFilerError);
        EXPECT_EQ(list, (std::vector<uint64_t>{kFiveAndSeven, 11}));

        TyDbMemoryDxfFiler text;
        text.setDwgVersion(version);
        Groups groups = {{90, 3}};
        for (const uint64_t value : {kFiveAndSeven, uint64_t(11)}) {
            const Groups valueGroups = groupsOfValue(value, version);
            groups.insert(groups.end(), valueGroups.begin(), valueGroups.end());
        }
        // The 70 group takes the place of the third element, for either layout.
        groups.emplace_back(70, 1);
        writeGroups(text, groups);
        // Without this the elements left from the binary read could satisfy the check below.
        list.clear();
        EXPECT_EQ(dxfInUInt64Vector(&text, list), Tyrn::eBadDxfSequence);
        EXPECT_EQ(list, (std::vector<uint64_t>{kFiveAndSeven, 11}));
        resbuf next{};
        ASSERT_EQ(text.readItem(&next), Tyrn::eOk);
        EXPECT_EQ(next.restype, 70);
    }
}

TEST_F(FilingTest, DamagedBinaryCountIsRefusedWithoutAllocating)
{
    TyDbMemoryDwgFiler binary;
    binary.setDwgVersion(kNewForm);
    // The count claims 4294967295 elements, about 32 GiB of values, while only two values follow.
    binary.writeUInt32(0xFFFFFFFFu);
    dwgOutUInt64(&binary, 1);
    dwgOutUInt64(&binary, 2);
    binary.rewind();
    std::vector<uint64_t> list;
    // Reset directly before the call, so that allocations made while preparing the filer are not
    // counted.
    TyHvFailingAllocation::reset();
    EXPECT_EQ(dwgInUInt64Vector(&binary, list), Tyrn::eEndOfFile);
    EXPECT_EQ(TyHvFailingAllocation::count(), 0u);
    // The error must also stay on the filer, not only in the returned status.
    EXPECT_EQ(binary.filerStatus(), Tyrn::eEndOfFile);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), 0u);
}

TEST_F(FilingTest, DamagedCountOfAFilerWithoutPositionGrowsOnlyWithItsElements)
{
    PositionlessDwgFiler binary;
    binary.setDwgVersion(kNewForm);
    binary.writeUInt32(0xFFFFFFFFu);
    dwgOutUInt64(&binary, 1);
    dwgOutUInt64(&binary, 2);
    binary.rewind();
    std::vector<uint64_t> list;
    EXPECT_EQ(dwgInUInt64Vector(&binary, list), Tyrn::eEndOfFile);
    // With no byte count to hold against the damaged count, the reader goes on until the data ends
    // and keeps the two elements it got.
    EXPECT_EQ(list, (std::vector<uint64_t>{1, 2}));
    // Growing one element at a time needs room for two; the limit of 4 tolerates other growth
    // steps but no reserve taken from the count.
    EXPECT_LE(list.capacity(), 4u);
}

TEST_F(FilingTest, DamagedTextCountIsRefusedWithoutAllocating)
{
    struct Case { const char* what; int64_t count; Tyrn::ErrorStatus expected; std::vector<uint64_t> list; };
    // The count is a signed 32-bit group here, so it can be negative. Such a count is refused with
    // the old element 42 still in place, while a count that is merely too large replaces the list
    // and keeps 1 and 2 from before the end.
    const Case cases[] = {
        {"negative count", -1, Tyrn::eNegativeCount, {42}},
        {"most negative count", INT32_MIN, Tyrn::eNegativeCount, {42}},
        {"count far beyond the elements", INT32_MAX, Tyrn::eEndOfFile, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDxfFiler text;
        text.setDwgVersion(kNewForm);
        writeGroups(text, {{90, c.count}, {160, 1}, {160, 2}});
        std::vector<uint64_t> list = {42};
        // The old buffer may be reused, so its capacity is an allowed upper limit as well.
        const size_t capacityBefore = list.capacity();
        TyHvFailingAllocation::reset();
        EXPECT_EQ(dxfInUInt64Vector(&text, list), c.expected);
        // Small allocations are expected while items are read and the list grows: four elements
        // take 32 bytes. Room for INT32_MAX elements would be about 16 GiB, so the largest request
        // is checked instead of the number of requests.
        EXPECT_LT(TyHvFailingAllocation::largestSize(), 64u) << "nothing is sized to the count";
        EXPECT_EQ(list, c.list);
        EXPECT_LE(list.capacity(), std::max<size_t>(capacityBefore, 4));
    }
}
