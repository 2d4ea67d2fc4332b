/*
 * Checks the helpers that read counts, single groups and whole lists from binary (DWG) and text
 * (DXF) filers. A count is held against what the filer still has, bytes in binary and groups in
 * text, before elements are read. A filer that cannot say what is left lets a count pass unless it
 * is negative, and the list reader then stops at the first read that fails. The two filer classes
 * here play that part, and Tagged is the list element.
 */
#include "viewutil/TyHvRecordReading.h"

#include "ViewUtilTestSupport.h"
#include "viewutil/TyHvRecordLists.h"

#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// A binary filer that, like a stream without a position, cannot say how much it still holds.
class PositionlessDwgFiler : public TyDbMemoryDwgFiler {
public:
    // The data can still be read, although bytesLeft() answers 0. The count check must not take
    // that 0 for an empty filer, or it would refuse records that are all there.
    int64_t tell() const override { return 0; }
    Tyrn::ErrorStatus seek(int64_t, int) override { return Tyrn::eNotApplicable; }
    size_t bytesLeft() const override { return 0; }
};

// A text filer that hands out its groups one by one and keeps none in memory, so it cannot say
// how many are left. It holds none: every read is at its end.
class StreamDxfFiler : public TyDbDxfFiler {
public:
    StreamDxfFiler() : TyDbDxfFiler(nullptr, TyDb::kFileFiler) {}
    Tyrn::ErrorStatus readItem(resbuf*) override { return Tyrn::eEndOfFile; }
    Tyrn::ErrorStatus pushBackItem() override { return Tyrn::eOk; }
    // Being at the end is not the same as knowing how many groups are left: the count check has to
    // let even the largest count pass here.
    bool atEOF() override { return true; }
    Tyrn::ErrorStatus writeItem(const resbuf&) override { return Tyrn::eOk; }
};

// The least element of a list: one 32-bit value, in text a group 95.
struct Tagged {
    int32_t value = 0;

    // The list helpers are given no other knowledge of the element: these four methods write and
    // read it in each form, and their status tells whether an element was there.
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const { return pFiler->writeInt32(value); }
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) { return pFiler->readInt32(&value); }
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const { return pFiler->writeInt32(95, value); }
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) { return tyhvReadDxfInt32(pFiler, 95, value); }
    bool operator==(const Tagged&) const = default;
};

constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();

class RecordReadingTest : public ViewUtilTest {};

}

TEST_F(RecordReadingTest, BinaryCountIsRefusedExactlyWhenItCannotFitInWhatIsLeft)
{
    TyDbMemoryDwgFiler written;
    written.writeInt32(7);
    written.writeDouble(0.5);
    // The limit is measured and not assumed, so the rows hold however the filer encodes its
    // values. An element is taken to need at least one byte: a count equal to the bytes left
    // passes, and one more is refused.
    const size_t left = written.size();
    struct Case { const char* what; bool positionless; int64_t count; Tyrn::ErrorStatus expected; };
    // UINT32_MAX goes in as the positive number 4294967295 and is therefore refused for its size,
    // not its sign. A negative count is refused whether or not the filer knows what is left.
    const Case cases[] = {
        {"no elements", false, 0, Tyrn::eOk},
        {"one element", false, 1, Tyrn::eOk},
        {"as many elements as bytes left", false, int64_t(left), Tyrn::eOk},
        {"one element more than bytes left", false, int64_t(left) + 1, Tyrn::eEndOfFile},
        {"the largest unsigned 32-bit count", false, int64_t(UINT32_MAX), Tyrn::eEndOfFile},
        {"the largest count", false, kLargest, Tyrn::eEndOfFile},
        {"a negative count", false, -1, Tyrn::eNegativeCount},
        {"the lowest count", false, kLowest, Tyrn::eNegativeCount},
        {"the largest count, filer without position", true, kLargest, Tyrn::eOk},
        {"a negative count, filer without position", true, -1, Tyrn::eNegativeCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDwgFiler positioned;
        PositionlessDwgFiler positionless;
        // One class derives from the other, so the reference binds to the chosen object itself and
        // the overrides stay in force.
        TyDbMemoryDwgFiler& filer = c.positionless ? positionless : positioned;
        filer.setData(written.data(), written.size());
        EXPECT_EQ(tyhvKnowsWhatIsLeft(&filer), !c.positionless);
        EXPECT_EQ(tyhvCheckDwgCount(&filer, c.count), c.expected);
        // The refusal sticks, and the check reads nothing: the record is still all there.
        EXPECT_EQ(filer.filerStatus(), c.expected);
        // Clears the refusal, so that the read below answers for the data and not for the earlier
        // status.
        filer.resetFilerStatus();
        int32_t first = 0;
        EXPECT_EQ(filer.readInt32(&first), Tyrn::eOk);
        EXPECT_EQ(first, 7);
    }
}

TEST_F(RecordReadingTest, TextCountIsRefusedExactlyWhenItCannotFitInTheGroupsLeft)
{
    struct Case { const char* what; bool stream; int64_t count; Tyrn::ErrorStatus expected; };
    // Three groups are written and the first is read, as a list's own count would be. That leaves
    // two: a count of 2 passes and a count of 3 does not.
    const Case cases[] = {
        {"no elements", false, 0, Tyrn::eOk},
        {"as many elements as groups left", false, 2, Tyrn::eOk},
        {"one element more than groups left", false, 3, Tyrn::eEndOfFile},
        {"the largest count", false, kLargest, Tyrn::eEndOfFile},
        {"a negative count", false, -1, Tyrn::eNegativeCount},
        {"the lowest count", false, kLowest, Tyrn::eNegativeCount},
        {"the largest count, filer that keeps no groups", true, kLargest, Tyrn::eOk},
        {"a negative count, filer that keeps no groups", true, -1, Tyrn::eNegativeCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDxfFiler memory;
        memory.writeInt32(TyDb::kDxfInt32, 1);
        memory.writeInt32(TyDb::kDxfInt32, 2);
        memory.writeInt32(TyDb::kDxfInt32, 3);
        memory.rewind();
        resbuf counted{};
        ASSERT_EQ(memory.readItem(&counted), Tyrn::eOk);
        StreamDxfFiler stream;
        // The cast gives both branches a common type; the two filers are not derived from each
        // other, so the choice would not compile without it.
        TyDbDxfFiler& filer = c.stream ? static_cast<TyDbDxfFiler&>(stream) : memory;
        EXPECT_EQ(tyhvCheckDxfCount(&filer, c.count), c.expected);
        // Text readers answer the refusal; the filer keeps its status and its position.
        EXPECT_EQ(filer.filerStatus(), Tyrn::eOk);
        EXPECT_EQ(memory.position(), 1u);
    }
}

TEST_F(RecordReadingTest, AGroupOfAnotherCodeIsRefusedAndLeftForTheNextRead)
{
    TyDbMemoryDxfFiler filer;
    filer.writeInt32(TyDb::kDxfInt32, 5);
    filer.writeInt16(TyDb::kDxfInt16, 6);
    filer.rewind();
    resbuf item{};
    ASSERT_EQ(tyhvReadDxfGroup(&filer, TyDb::kDxfInt32, item), Tyrn::eOk);
    EXPECT_EQ(item.resval.rlong, 5);

    // The group due has the 16-bit code. The refused read leaves the position at 1, so asking
    // again with the right code still gets the 6. At the end of the groups the answer is
    // eEndOfFile instead, and the position stays at 2.
    EXPECT_EQ(tyhvReadDxfGroup(&filer, TyDb::kDxfInt32, item), Tyrn::eBadDxfSequence);
    EXPECT_EQ(filer.position(), 1u);
    ASSERT_EQ(tyhvReadDxfGroup(&filer, TyDb::kDxfInt16, item), Tyrn::eOk);
    EXPECT_EQ(item.resval.rint, 6);

    EXPECT_EQ(tyhvReadDxfGroup(&filer, TyDb::kDxfInt16, item), Tyrn::eEndOfFile);
    EXPECT_EQ(filer.position(), 2u);
}

TEST_F(RecordReadingTest, ATypedReaderTakesTheValueOfTheGroupDueAndLeavesItsTargetOtherwise)
{
    const TyDbObjectId entityId = addEntity();
    // The numbers start at values that no row reads, so a reader that stored a zero or a partial
    // result before refusing would show.
    struct Targets {
        int32_t int32 = 11;
        uint32_t uint32 = 12;
        uint8_t uint8 = 13;
        bool flag = false;
        TyDbObjectId id;
    };
    // One row for each typed reader. The lambdas capture nothing, as they must to become plain
    // function pointers, so the filer, the targets and the id are passed in.
    struct Case {
        const char* what;
        void (*write)(TyDbDxfFiler&, const TyDbObjectId&);
        Tyrn::ErrorStatus (*read)(TyDbDxfFiler*, Targets&);
        void (*check)(const Targets&, const TyDbObjectId&);
    };
    // The Int32 -1 has all 32 bits set and reads as 4294967295 when unsigned. The Int8 -56 has the
    // same bits as 256 - 56 = 200.
    const Case cases[] = {
        {"an Int32", [](TyDbDxfFiler& f, const TyDbObjectId&) { f.writeInt32(90, -5); },
         [](TyDbDxfFiler* p, Targets& t) { return tyhvReadDxfInt32(p, 90, t.int32); },
         [](const Targets& t, const TyDbObjectId&) { EXPECT_EQ(t.int32, -5); }},
        {"a UInt32 filed as a negative Int32", [](TyDbDxfFiler& f, const TyDbObjectId&) { f.writeInt32(91, -1); },
         [](TyDbDxfFiler* p, Targets& t) { return tyhvReadDxfUInt32(p, 91, t.uint32); },
         [](const Targets& t, const TyDbObjectId&) { EXPECT_EQ(t.uint32, UINT32_MAX); }},
        {"a UInt8", [](TyDbDxfFiler& f, const TyDbObjectId&) { f.writeInt8(280, int8_t(-56)); },
         [](TyDbDxfFiler* p, Targets& t) { return tyhvReadDxfUInt8(p, 280, t.uint8); },
         [](const Targets& t, const TyDbObjectId&) { EXPECT_EQ(t.uint8, 200); }},
        {"a Bool", [](TyDbDxfFiler& f, const TyDbObjectId&) { f.writeBool(290, true); },
         [](TyDbDxfFiler* p, Targets& t) { return tyhvReadDxfBool(p, 290, t.flag); },
         [](const Targets& t, const TyDbObjectId&) { EXPECT_TRUE(t.flag); }},
        {"an id", [](TyDbDxfFiler& f, const TyDbObjectId& id) { f.writeObjectId(330, id); },
         [](TyDbDxfFiler* p, Targets& t) { return tyhvReadDxfObjectId(p, 330, t.id); },
         [](const Targets& t, const TyDbObjectId& id) { EXPECT_EQ(t.id, id); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDxfFiler filer(db());
        // Stands before the value, so the first read meets a group of another code and has to
        // leave both the targets and the group alone.
        filer.writeString(TyDb::kDxfText, u"not due");
        c.write(filer, entityId);
        filer.rewind();
        Targets targets;
        EXPECT_EQ(c.read(&filer, targets), Tyrn::eBadDxfSequence);
        EXPECT_EQ(targets.int32, 11);
        EXPECT_EQ(targets.uint32, 12u);
        EXPECT_EQ(targets.uint8, 13);
        EXPECT_FALSE(targets.flag);
        EXPECT_TRUE(targets.id.isNull());
        resbuf skipped{};
        // Takes the refused group off by hand, which also proves that it was still there. Only
        // then is the row's own group due.
        ASSERT_EQ(filer.readItem(&skipped), Tyrn::eOk);
        ASSERT_EQ(skipped.restype, TyDb::kDxfText);
        ASSERT_EQ(c.read(&filer, targets), Tyrn::eOk);
        c.check(targets, entityId);
    }
}

// The list is written from a std::vector both times and read into a TyArray from binary and a
// std::vector from text, so the templates must work with either container.
TEST_F(RecordReadingTest, AListReadsBackInBothFormsIntoEitherKindOfArray)
{
    const std::vector<Tagged> written = {{4}, {-7}, {9}};
    TyDbMemoryDwgFiler binary;
    ASSERT_EQ(tyhvDwgOutList(&binary, written), Tyrn::eOk);
    binary.rewind();
    TyArray<Tagged> fromBinary;
    ASSERT_EQ(tyhvDwgInList(&binary, fromBinary), Tyrn::eOk);
    EXPECT_EQ(std::vector<Tagged>(fromBinary.begin(), fromBinary.end()), written);

    TyDbMemoryDxfFiler text;
    ASSERT_EQ(tyhvDxfOutList(&text, written), Tyrn::eOk);
    text.rewind();
    std::vector<Tagged> fromText;
    ASSERT_EQ(tyhvDxfInList(&text, fromText), Tyrn::eOk);
    EXPECT_EQ(fromText, written);
}

TEST_F(RecordReadingTest, AListWhoseCountTheFilerCannotCheckHoldsOnlyTheElementsThatWereThere)
{
    // Sized to its count first, the array would ask for 8 GiB before the second read failed.
    TyDbMemoryDwgFiler written;
    written.writeUInt32(uint32_t(INT32_MAX));
    written.writeInt32(5);
    PositionlessDwgFiler filer;
    filer.setData(written.data(), written.size());
    TyArray<Tagged> read;
    // The record claims 2147483647 elements and holds one. The filer cannot contradict the count,
    // so reading begins: the 5 is kept, the second read fails, and the element it was meant for is
    // not added.
    EXPECT_NE(tyhvDwgInList(&filer, read), Tyrn::eOk);
    EXPECT_EQ(std::vector<Tagged>(read.begin(), read.end()), (std::vector<Tagged>{{5}}));
}

TEST_F(RecordReadingTest, ATextListOfANegativeCountIsRefusedAsNegative)
{
    TyDbMemoryDxfFiler filer;
    filer.writeInt32(TyDb::kDxfInt32, -1);
    filer.writeInt32(95, 5);
    filer.rewind();
    TyArray<Tagged> read;
    // The count has to be judged as a signed number. Taken as unsigned it would be 4294967295 and
    // be refused as eEndOfFile, hiding the real cause. The valid group after it is not added to
    // the list.
    EXPECT_EQ(tyhvDxfInList(&filer, read), Tyrn::eNegativeCount);
    EXPECT_TRUE(read.isEmpty());
}
