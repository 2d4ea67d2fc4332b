// Extended data set again over what an object already holds: the values, spelling and place of
// each application's part afterwards, whether the new part has the old one's shape or not; the
// texts and chunks of the parts left when others go; and what the filers carry back.
#include "TyDbTestFixture.h"

#include "TyDbTestClasses.h"
#include "TyHvFailingAllocation.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"
#include "pal/TyHeap.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stores extended data with setXData, reads it back as a resbuf chain and compares it as the text
// lines that describe() makes. Most fixture tests store a start chain, apply a second one and
// check the whole result in order. The XDataFiled tests use a note that is in no database and
// write its filed form by hand into a memory filer, which has to be rewound before it is read.
// set() and all() open the note themselves, so a test that holds it open for write has to close it
// before calling them.
struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// Gives one line per node, the group code and then the value, so 1071 with the value 11 becomes
// "1071:11". The kind that the code maps to decides which member of resval is read. A kind not
// listed gives the code and colon alone.
std::vector<std::string> describe(const resbuf* pChain)
{
    std::vector<std::string> lines;
    for (; pChain; pChain = pChain->rbnext) {
        std::string line = std::to_string(pChain->restype) + ":";
        switch (tydbGroupCodeToType(pChain->restype)) {
        case TyDb::kDwgText:
        case TyDb::kDwgHandle:
            line += TyString(pChain->resval.rstring).utf8();
            break;
        case TyDb::kDwgBChunk:
            // Bytes are printed as decimal numbers with a dot after each: 01 02 03 reads "1.2.3."
            // and an empty chunk adds nothing. The length comes from clen, so a zero byte in the
            // middle does not end the chunk.
            for (int i = 0; i < pChain->resval.rbinary.clen; ++i)
                line += std::to_string(int(pChain->resval.rbinary.buf[i])) + ".";
            break;
        case TyDb::kDwgInt16:
            line += std::to_string(pChain->resval.rint);
            break;
        case TyDb::kDwgInt32:
            line += std::to_string(pChain->resval.rlong);
            break;
        case TyDb::kDwgReal:
            // std::to_string prints six decimals, so 0.5 reads "0.500000" and a smaller difference
            // would not show.
            line += std::to_string(pChain->resval.rreal);
            break;
        case TyDb::kDwg3Real:
            for (double coordinate : pChain->resval.rpoint)
                line += std::to_string(coordinate) + ";";
            break;
        default:
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

}

class XDataRewriteTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerApp(db(), u"FIRST");
        registerApp(db(), u"SECOND");
        mNoteId = addToDictionary(db(), u"note", new TyDbTestNote);
    }
    Tyrn::ErrorStatus set(const resbuf* pChain)
    {
        TyDbObjectPointer<TyDbTestNote> pNote(mNoteId, TyDb::kForWrite);
        return pNote->setXData(pChain);
    }
    // A null name asks for the parts of all applications in their stored order, so comparing the
    // result checks the order as well as the values.
    std::vector<std::string> all()
    {
        TyDbObjectPointer<TyDbTestNote> pNote(mNoteId, TyDb::kForRead);
        Chain pChain(pNote->xData(nullptr));
        return describe(pChain.get());
    }

    TyDbObjectId mNoteId;
};

// The items of a note that is in no database, as xData gives them.
std::vector<std::string> itemsOf(const TyDbTestNote& note, const char16_t* appName = nullptr)
{
    Chain pChain(note.xData(appName));
    return describe(pChain.get());
}

TEST_F(XDataRewriteTest, APartSetAgainTakesTheNewValuesSpellingAndTheLastPlace)
{
    struct Case {
        const char* what;
        std::function<resbuf*()> again;
        std::vector<std::string> expected;
    };
    // Names match in any case, but the new spelling is kept: setting first with 11 and 12 drops
    // FIRST and puts first behind SECOND. In the last row one chain names FIRST twice, and the
    // later 7 and 8 win over 5 and 6.
    const Case cases[] = {
        {"same shape, other spelling", [] { return tyutBuildList(1001, u"first", 1071, 11, 1070, 12, 0); },
         {"1001:SECOND", "1000:two", "1001:first", "1071:11", "1070:12"}},
        {"same shape, same spelling", [] { return tyutBuildList(1001, u"FIRST", 1071, 11, 1070, 12, 0); },
         {"1001:SECOND", "1000:two", "1001:FIRST", "1071:11", "1070:12"}},
        {"fewer items", [] { return tyutBuildList(1001, u"FIRST", 1071, 11, 0); },
         {"1001:SECOND", "1000:two", "1001:FIRST", "1071:11"}},
        {"more items", [] { return tyutBuildList(1001, u"FIRST", 1071, 11, 1070, 12, 1040, 0.5, 0); },
         {"1001:SECOND", "1000:two", "1001:FIRST", "1071:11", "1070:12", "1040:0.500000"}},
        {"other kinds", [] { return tyutBuildList(1001, u"FIRST", 1070, 11, 1071, 12, 0); },
         {"1001:SECOND", "1000:two", "1001:FIRST", "1070:11", "1071:12"}},
        {"text of the same shape", [] { return tyutBuildList(1001, u"SECOND", 1000, u"three", 0); },
         {"1001:FIRST", "1071:1", "1070:2", "1001:SECOND", "1000:three"}},
        {"the last part again", [] { return tyutBuildList(1001, u"SECOND", 1000, u"two", 1001, u"FIRST", 1071, 5,
                                                          1070, 6, 1001, u"FIRST", 1071, 7, 1070, 8, 0); },
         {"1001:SECOND", "1000:two", "1001:FIRST", "1071:7", "1070:8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Naming both applications puts them back in this order with their starting values and
        // spelling, so no row depends on the one before it.
        Chain pStart(tyutBuildList(1001, u"FIRST", 1071, 1, 1070, 2, 1001, u"SECOND", 1000, u"two", 0));
        ASSERT_EQ(set(pStart.get()), Tyrn::eOk);
        Chain pAgain(c.again());
        ASSERT_EQ(set(pAgain.get()), Tyrn::eOk);
        EXPECT_EQ(all(), c.expected);
    }
}

TEST_F(XDataRewriteTest, ThePartStoredDoesNotShareNodesWithTheChainGiven)
{
    Chain pChain(tyutBuildList(1001, u"FIRST", 1071, 1, 0));
    ASSERT_EQ(set(pChain.get()), Tyrn::eOk);
    // The caller's node is changed after each store, the second of which goes over a part of the
    // same shape. Reading back 2 and not 3 shows that the object holds its own copy.
    pChain->rbnext->resval.rlong = 2;
    ASSERT_EQ(set(pChain.get()), Tyrn::eOk);
    pChain->rbnext->resval.rlong = 3;
    EXPECT_EQ(all(), (std::vector<std::string>{"1001:FIRST", "1071:2"}));
}

TEST_F(XDataRewriteTest, PartsTakenOutOrSetAnewLeaveTheTextsOfTheOthersWhole)
{
    registerApp(db(), u"THIRD");
    // One chunk has an odd number of bytes and the other an even number, while the texts stored
    // along with them are made of 16-bit units. The cast is needed because buf is not const; the
    // literals must not be written through it.
    const TyResbufBinary oddChunk{3, const_cast<char*>("\x01\x02\x03")};
    const TyResbufBinary evenChunk{2, const_cast<char*>("\x07\x08")};
    struct Case {
        const char* what;
        std::function<resbuf*()> change;
        std::vector<std::string> expected;
    };
    // A chain with just a name takes that application's part out, whatever the case of its
    // letters: third removes THIRD. A part set anew moves to the end. The row with FIRST and then
    // THIRD does both in one chain: FIRST is replaced and moved last, then THIRD goes, which
    // leaves SECOND and FIRST. The empty text of SECOND has to survive as an item of its own,
    // shown as "1000:".
    const Case cases[] = {
        {"first taken out", [] { return tyutBuildList(1001, u"FIRST", 0); },
         {"1001:SECOND", "1000:", "1004:7.8.", "1000:second text", "1001:THIRD", "1005:2A", "1000:third"}},
        {"middle taken out", [] { return tyutBuildList(1001, u"SECOND", 0); },
         {"1001:FIRST", "1000:one", "1004:1.2.3.", "1071:1", "1001:THIRD", "1005:2A", "1000:third"}},
        {"last taken out", [] { return tyutBuildList(1001, u"third", 0); },
         {"1001:FIRST", "1000:one", "1004:1.2.3.", "1071:1", "1001:SECOND", "1000:", "1004:7.8.", "1000:second text"}},
        {"middle set anew with longer text",
         [] { return tyutBuildList(1001, u"Second", 1000, u"a much longer second text", 0); },
         {"1001:FIRST", "1000:one", "1004:1.2.3.", "1071:1", "1001:THIRD", "1005:2A", "1000:third", "1001:Second",
          "1000:a much longer second text"}},
        {"first set anew without text, then the last taken out",
         [] { return tyutBuildList(1001, u"FIRST", 1070, 4, 1001, u"THIRD", 0); },
         {"1001:SECOND", "1000:", "1004:7.8.", "1000:second text", "1001:FIRST", "1070:4"}},
        {"all set anew in another order",
         [] { return tyutBuildList(1001, u"THIRD", 1000, u"3", 1001, u"SECOND", 1000, u"2", 1001, u"FIRST", 1000, u"1", 0); },
         {"1001:THIRD", "1000:3", "1001:SECOND", "1000:2", "1001:FIRST", "1000:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain pStart(tyutBuildList(1001, u"FIRST", 1000, u"one", 1004, &oddChunk, 1071, 1, 1001, u"SECOND", 1000, u"",
                                   1004, &evenChunk, 1000, u"second text", 1001, u"THIRD", 1005, u"2A", 1000, u"third", 0));
        ASSERT_EQ(set(pStart.get()), Tyrn::eOk);
        Chain pChange(c.change());
        ASSERT_EQ(set(pChange.get()), Tyrn::eOk);
        EXPECT_EQ(all(), c.expected);
    }
}

TEST_F(XDataRewriteTest, ChunksTextsAndHandlesComeBackTheSameThroughBothFilers)
{
    // The zero in the middle would cut the chunk short if it were copied as a string. The empty
    // chunk has a null buffer, so its length of 0 is all there is to carry.
    const TyResbufBinary oddChunk{3, const_cast<char*>("\x01\x00\x03")};
    const TyResbufBinary emptyChunk{0, nullptr};
    const double point[3] = {1, 2, 3};
    Chain pChain(tyutBuildList(1001, u"FIRST", 1004, &oddChunk, 1004, &emptyChunk, 1000, u"", 1005, u"2A", 1010, point,
                               1001, u"SECOND", 1000, u"a text longer than a small buffer", 1040, 0.5, 0));
    ASSERT_EQ(set(pChain.get()), Tyrn::eOk);
    // What the object gives before filing is the yardstick for both filers. The count guards it
    // against items already lost in setXData: six nodes for FIRST and three for SECOND, which also
    // makes begin() + 6 the head of SECOND.
    const std::vector<std::string> expected = all();
    ASSERT_EQ(expected.size(), 9u);
    TyDbObjectPointer<TyDbTestNote> pNote(mNoteId, TyDb::kForRead);
    {
        SCOPED_TRACE("binary");
        TyDbMemoryDwgFiler filer(db());
        ASSERT_EQ(pNote->dwgOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        TyDbTestNote read;
        ASSERT_EQ(read.dwgInFields(&filer), Tyrn::eOk);
        EXPECT_EQ(itemsOf(read), expected);
        EXPECT_EQ(itemsOf(read, u"second"), (std::vector<std::string>(expected.begin() + 6, expected.end())));
    }
    {
        SCOPED_TRACE("groups");
        TyDbMemoryDxfFiler filer(db());
        ASSERT_EQ(pNote->dxfOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        TyDbTestNote read;
        ASSERT_EQ(read.dxfInFields(&filer), Tyrn::eOk);
        EXPECT_EQ(itemsOf(read), expected);
    }
}

TEST(XDataFiled, FiledPartsAreCountedNotFoundByTheirNamesSoInnerNamesAndBarePartsStay)
{
    TyDbMemoryDwgFiler filer;
    // A filed part is its name, the count of its items and then each item as a 16-bit code and a
    // value. The second item of FIRST has the code 1001, which otherwise heads a part, so only the
    // count tells that inner belongs to FIRST. BARE has no items and still stays, whereas a bare
    // name given to setXData takes the part out.
    writeFieldsBeforeXData(filer, 2);
    filer.writeString(TyString(u"FIRST"));
    filer.writeUInt32(2);
    filer.writeInt16(1071);
    filer.writeInt32(1);
    filer.writeInt16(1001);
    filer.writeString(TyString(u"inner"));
    filer.writeString(TyString(u"BARE"));
    filer.writeUInt32(0);
    filer.rewind();
    TyDbTestNote read;
    // The qualified call runs the base class version and no override of the note's class, so the
    // stream needs only the fields written above.
    ASSERT_EQ(read.TyDbObject::dwgInFields(&filer), Tyrn::eOk);
    const std::vector<std::string> expected{"1001:FIRST", "1071:1", "1001:inner", "1001:BARE"};
    EXPECT_EQ(itemsOf(read), expected);
    EXPECT_EQ(itemsOf(read, u"bare"), (std::vector<std::string>{"1001:BARE"}));

    // The parts are written out and read once more, so the inner name and the bare part have to
    // survive writing as well as reading.
    TyDbMemoryDwgFiler again;
    ASSERT_EQ(read.TyDbObject::dwgOutFields(&again), Tyrn::eOk);
    again.rewind();
    TyDbTestNote reread;
    ASSERT_EQ(reread.TyDbObject::dwgInFields(&again), Tyrn::eOk);
    EXPECT_EQ(itemsOf(reread), expected);
}

namespace {

// The object's own fields up to its extended data, then that data: `partCount` parts of which
// only the first, FIRST, is there, holding `itemCount` items of which only one, `value`, is there.
void writeFiledNote(TyDbMemoryDwgFiler& filer, uint32_t partCount, uint32_t itemCount, int32_t value)
{
    writeFieldsBeforeXData(filer, partCount);
    filer.writeString(TyString(u"FIRST"));
    filer.writeUInt32(itemCount);
    filer.writeInt16(1071);
    filer.writeInt32(value);
    filer.rewind();
}

}

TEST(XDataFiled, ADamagedPartOrItemCountIsRefusedWithoutSizingAnythingOrLosingTheStoredParts)
{
    TyDbMemoryDwgFiler good;
    writeFiledNote(good, 1, 1, 1);
    TyDbTestNote read;
    ASSERT_EQ(read.TyDbObject::dwgInFields(&good), Tyrn::eOk);
    const std::vector<std::string> before{"1001:FIRST", "1071:1"};
    ASSERT_EQ(itemsOf(read), before);
    // The first two rows use the largest count a uint32_t holds, which must be turned down before
    // room is made for it. The last two are off by one: FIRST and its item are read whole and then
    // the bytes run out, so the stored parts may not be replaced until everything has been read.
    const struct {
        const char* what;
        uint32_t partCount;
        uint32_t itemCount;
    } cases[] = {
        {"parts far beyond the bytes left", 0xFFFFFFFFu, 1},
        {"items far beyond the bytes left", 1, 0xFFFFFFFFu},
        {"one part more than written", 2, 1},
        {"one item more than written", 1, 2},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        TyDbMemoryDwgFiler filer;
        // The damaged data carries the value 2 while the stored part has 1, so a half-done read
        // would show. One note serves all rows, and each failure has to leave it as it was.
        writeFiledNote(filer, damaged.partCount, damaged.itemCount, 2);
        EXPECT_NE(read.TyDbObject::dwgInFields(&filer), Tyrn::eOk);
        EXPECT_EQ(itemsOf(read), before);
    }
}

TEST_F(XDataRewriteTest, AChainWithNoRoomLeftIsRefusedWithoutLosingAnyStoredPart)
{
    Chain pStart(tyutBuildList(1001, u"FIRST", 1000, u"one", 1001, u"SECOND", 1071, 2, 0));
    ASSERT_EQ(set(pStart.get()), Tyrn::eOk);
    const std::vector<std::string> before = all();
    // The chain first takes SECOND out and then gives FIRST a longer text. When there is no room
    // for the text, the removal must not stay behind either: the chain is applied whole or not at
    // all.
    Chain pChange(tyutBuildList(1001, u"SECOND", 1001, u"FIRST", 1000, u"a text longer than any room made so far", 0));
    {
        TyDbObjectPointer<TyDbTestNote> pNote(mNoteId, TyDb::kForWrite);
        pNote->setValue(1);
        Korvella::Quillon::PAL::Malloc::tySimulateAllocationFailures(1);
        const Tyrn::ErrorStatus es = pNote->setXData(pChange.get());
        // The heap is put back before the status is checked, because the checks and all() may
        // allocate. The end of the block closes the note, which all() opens again.
        Korvella::Quillon::PAL::Malloc::tyResetHeap();
        EXPECT_EQ(es, Tyrn::eOutOfMemory);
    }
    EXPECT_EQ(all(), before);
}

TEST_F(XDataRewriteTest, APartOfTheSameShapeIsSetAgainWithoutAllocating)
{
    Chain pStart(tyutBuildList(1001, u"FIRST", 1071, 1, 1070, 2, 1001, u"SECOND", 1071, 3, 0));
    ASSERT_EQ(set(pStart.get()), Tyrn::eOk);
    Chain pAgain(tyutBuildList(1001, u"FIRST", 1071, 11, 1070, 12, 0));
    {
        TyDbObjectPointer<TyDbTestNote> pNote(mNoteId, TyDb::kForWrite);
        // The count is taken after the note is opened, so what opening costs is left out. The
        // status is kept in es and checked last, so no assertion comes between setXData and the
        // first counter reading.
        const uint64_t heapBefore = Korvella::Quillon::PAL::Malloc::tyAllocationCount();
        TyHvFailingAllocation::reset();
        const Tyrn::ErrorStatus es = pNote->setXData(pAgain.get());
        EXPECT_EQ(TyHvFailingAllocation::count(), 0u);
        EXPECT_EQ(Korvella::Quillon::PAL::Malloc::tyAllocationCount(), heapBefore);
        EXPECT_EQ(es, Tyrn::eOk);
    }
    EXPECT_EQ(all(), (std::vector<std::string>{"1001:SECOND", "1071:3", "1001:FIRST", "1071:11", "1070:12"}));
}

TEST_F(XDataRewriteTest, APartOfAnotherShapeNoLargerIsSetWithoutAllocating)
{
    Chain pStart(tyutBuildList(1001, u"FIRST", 1071, 1, 1070, 2, 1001, u"SECOND", 1071, 3, 0));
    ASSERT_EQ(set(pStart.get()), Tyrn::eOk);
    // Two integers give way to one real number, so both the kinds and the number of items change.
    // The new part has to make do with room already held, and it still moves behind SECOND.
    Chain pOther(tyutBuildList(1001, u"FIRST", 1040, 0.5, 0));
    {
        TyDbObjectPointer<TyDbTestNote> pNote(mNoteId, TyDb::kForWrite);
        const uint64_t heapBefore = Korvella::Quillon::PAL::Malloc::tyAllocationCount();
        EXPECT_EQ(pNote->setXData(pOther.get()), Tyrn::eOk);
        EXPECT_EQ(Korvella::Quillon::PAL::Malloc::tyAllocationCount(), heapBefore);
    }
    EXPECT_EQ(all(), (std::vector<std::string>{"1001:SECOND", "1071:3", "1001:FIRST", "1040:0.500000"}));
}

TEST_F(XDataRewriteTest, PointsKeepTheirValuesWhenPartsAroundThemChange)
{
    const double first[3] = {1.5, -2, 3};
    const double second[3] = {4, 5, 6.25};
    const double moved[3] = {7, 8, 9};
    struct Case {
        const char* what;
        std::function<resbuf*()> change;
        std::vector<std::string> expected;
    };
    // The rows drop, lengthen or move what is stored around the points. Fractions and a negative
    // number, such as 6.25 and -2, make a point read from the wrong place easy to notice.
    const Case cases[] = {
        {"first taken out", [] { return tyutBuildList(1001, u"FIRST", 0); },
         {"1001:SECOND", "1011:4.000000;5.000000;6.250000;", "1071:5"}},
        {"first set anew with a longer text",
         [&first] { return tyutBuildList(1001, u"FIRST", 1000, u"a longer first text", 1010, first, 0); },
         {"1001:SECOND", "1011:4.000000;5.000000;6.250000;", "1071:5", "1001:FIRST", "1000:a longer first text",
          "1010:1.500000;-2.000000;3.000000;"}},
        {"second's point set again in place",
         [&moved] { return tyutBuildList(1001, u"SECOND", 1011, moved, 1071, 6, 0); },
         {"1001:FIRST", "1000:one", "1010:1.500000;-2.000000;3.000000;", "1001:SECOND",
          "1011:7.000000;8.000000;9.000000;", "1071:6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain pStart(
            tyutBuildList(1001, u"FIRST", 1000, u"one", 1010, first, 1001, u"SECOND", 1011, second, 1071, 5, 0));
        ASSERT_EQ(set(pStart.get()), Tyrn::eOk);
        Chain pChange(c.change());
        ASSERT_EQ(set(pChange.get()), Tyrn::eOk);
        EXPECT_EQ(all(), c.expected);
    }
    // These checks rest on what the last row left: SECOND in the last place with the moved point
    // and 6. A row added after it would upset them. The second chain differs in the point alone,
    // so holdsXData has to compare coordinates and not just codes.
    Chain pSame(tyutBuildList(1001, u"SECOND", 1011, moved, 1071, 6, 0));
    Chain pOtherPoint(tyutBuildList(1001, u"SECOND", 1011, second, 1071, 6, 0));
    TyDbObjectPointer<TyDbTestNote> pNote(mNoteId, TyDb::kForRead);
    EXPECT_TRUE(pNote->holdsXData(pSame.get()));
    EXPECT_FALSE(pNote->holdsXData(pOtherPoint.get()));
}

TEST_F(XDataRewriteTest, AChainIsHeldOnlyWhenSettingItAgainWouldChangeNothing)
{
    struct Case {
        const char* what;
        std::function<resbuf*()> chain;
        bool held;
    };
    // The stored order is SECOND, then FIRST, and a chain is held when it equals the end of it:
    // FIRST alone, or SECOND and then FIRST. SECOND alone is not held, since setting it again
    // would move it behind FIRST, and the bare name FIRST would take that part out. Spelling,
    // kinds and the number of items count as much as the values.
    const Case cases[] = {
        {"the last part as it is", [] { return tyutBuildList(1001, u"FIRST", 1071, 1, 1070, 2, 0); }, true},
        {"the last two parts in their order",
         [] { return tyutBuildList(1001, u"SECOND", 1071, 3, 1001, u"FIRST", 1071, 1, 1070, 2, 0); }, true},
        {"the last two parts in the other order",
         [] { return tyutBuildList(1001, u"FIRST", 1071, 1, 1070, 2, 1001, u"SECOND", 1071, 3, 0); }, false},
        {"a part that is not last", [] { return tyutBuildList(1001, u"SECOND", 1071, 3, 0); }, false},
        {"another spelling", [] { return tyutBuildList(1001, u"first", 1071, 1, 1070, 2, 0); }, false},
        {"another value", [] { return tyutBuildList(1001, u"FIRST", 1071, 1, 1070, 3, 0); }, false},
        {"another kind", [] { return tyutBuildList(1001, u"FIRST", 1071, 1, 1071, 2, 0); }, false},
        {"fewer items", [] { return tyutBuildList(1001, u"FIRST", 1071, 1, 0); }, false},
        {"a removal", [] { return tyutBuildList(1001, u"FIRST", 0); }, false},
        {"an application without a part", [] { return tyutBuildList(1001, u"THIRD", 1071, 1, 0); }, false},
        {"items before the first name",
         [] { return tyutBuildList(1071, 1, 1070, 2, 1001, u"FIRST", 1071, 1, 1070, 2, 0); }, false},
        {"a code outside extended data after the items",
         [] { return tyutBuildList(1001, u"FIRST", 1071, 1, 1070, 2, 70, 2, 0); }, false},
        {"no chain", []() -> resbuf* { return nullptr; }, false},
    };
    registerApp(db(), u"THIRD");
    Chain pStart(tyutBuildList(1001, u"SECOND", 1071, 3, 1001, u"FIRST", 1071, 1, 1070, 2, 0));
    ASSERT_EQ(set(pStart.get()), Tyrn::eOk);
    const std::vector<std::string> stored = all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain pChain(c.chain());
        {
            TyDbObjectPointer<TyDbTestNote> pNote(mNoteId, TyDb::kForRead);
            EXPECT_EQ(pNote->holdsXData(pChain.get()), c.held);
        }
        // The start is stored once, ahead of the loop, so only chains expected to be held are
        // really set, and they must leave it unchanged. Setting the others could spoil it for the
        // next row.
        if (!c.held)
            continue;
        ASSERT_EQ(set(pChain.get()), Tyrn::eOk);
        EXPECT_EQ(all(), stored);
    }
}

TEST(XDataFiled, APartTheTextFormCouldNotReadBackIsRefusedAndTheStoredPartsKept)
{
    TyDbMemoryDwgFiler good;
    writeFiledNote(good, 1, 1, 1);
    TyDbTestNote read;
    ASSERT_EQ(read.TyDbObject::dwgInFields(&good), Tyrn::eOk);
    const std::vector<std::string> before{"1001:FIRST", "1071:1"};
    struct Case {
        const char* what;
        const char16_t* name;
        int16_t code;
    };
    // The bytes are well formed in both rows: one part with one item, whose value takes 16 bits
    // for 1070 as for 70. It is the content that is turned down, so the status is eInvalidInput in
    // both and the part stored earlier stays.
    const Case cases[] = {
        {"an empty application name", u"", 1070},
        {"an item of no extended-data code", u"SECOND", 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDwgFiler filer;
        writeFieldsBeforeXData(filer, 1);
        filer.writeString(TyString(c.name));
        filer.writeUInt32(1);
        filer.writeInt16(c.code);
        filer.writeInt16(5);
        filer.rewind();
        EXPECT_EQ(read.TyDbObject::dwgInFields(&filer), Tyrn::eInvalidInput);
        EXPECT_EQ(itemsOf(read), before);
    }
}
