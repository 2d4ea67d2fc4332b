// The group-code filers: the value kind of each group code, typed writers that refuse a code of
// another kind, reading with push-back and subclass markers, and the plain-text form.
#include "TyDbTestFixture.h"

#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbTextDxfFiler.h"
#include "db/TyResbuf.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

#include <cstring>

class DxfFilerTest : public DbTest {};

// A plain TEST, because the table functions need no database.
TEST(GroupCodeTable, GivesEachRangeItsValueKind)
{
    struct Case {
        int code;
        TyDb::DwgDataType type;
    };
    // Many entries sit at the edge of a range, such as 79 and 80 or 1071 and 1072. Codes 10 and
    // 210 stand for a whole point, while 20 and 230, used for single coordinates, are plain reals.
    // 105, 320, 390 and 1005 are bare handles, unlike 330 to 360, which are ids with a kind of
    // reference.
    const Case cases[] = {
        {0, TyDb::kDwgText},      {1, TyDb::kDwgText},         {5, TyDb::kDwgHandle},      {9, TyDb::kDwgText},
        {10, TyDb::kDwg3Real},    {20, TyDb::kDwgReal},        {39, TyDb::kDwgReal},       {40, TyDb::kDwgReal},
        {59, TyDb::kDwgReal},     {60, TyDb::kDwgInt16},       {79, TyDb::kDwgInt16},      {80, TyDb::kDwgNotRecognized},
        {90, TyDb::kDwgInt32},    {99, TyDb::kDwgInt32},       {100, TyDb::kDwgText},      {102, TyDb::kDwgText},
        {105, TyDb::kDwgHandle},  {110, TyDb::kDwg3Real},      {140, TyDb::kDwgReal},      {160, TyDb::kDwgInt64},
        {170, TyDb::kDwgInt16},   {210, TyDb::kDwg3Real},      {230, TyDb::kDwgReal},      {270, TyDb::kDwgInt16},
        {280, TyDb::kDwgInt8},    {290, TyDb::kDwgBool},       {300, TyDb::kDwgText},      {310, TyDb::kDwgBChunk},
        {320, TyDb::kDwgHandle},  {330, TyDb::kDwgSoftPointerId}, {340, TyDb::kDwgHardPointerId},
        {350, TyDb::kDwgSoftOwnershipId}, {360, TyDb::kDwgHardOwnershipId}, {370, TyDb::kDwgInt16},
        {390, TyDb::kDwgHandle},  {400, TyDb::kDwgInt16},      {410, TyDb::kDwgText},      {420, TyDb::kDwgInt32},
        {430, TyDb::kDwgText},    {440, TyDb::kDwgInt32},      {450, TyDb::kDwgInt32},     {460, TyDb::kDwgReal},
        {470, TyDb::kDwgText},    {1000, TyDb::kDwgText},      {1001, TyDb::kDwgText},     {1004, TyDb::kDwgBChunk},
        {1005, TyDb::kDwgHandle}, {1010, TyDb::kDwg3Real},     {1011, TyDb::kDwg3Real},    {1040, TyDb::kDwgReal},
        {1070, TyDb::kDwgInt16},  {1071, TyDb::kDwgInt32},     {1072, TyDb::kDwgNotRecognized},
        {-5, TyDb::kDwgNotRecognized},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tydbGroupCodeToType(c.code), c.type) << "group " << c.code;
    EXPECT_TRUE(tydbIsXDataGroupCode(1071));
    // 1006 lies between the extended data codes 1005 and 1010 but is not one itself, so a simple
    // range check from 1000 to 1071 would be wrong.
    EXPECT_FALSE(tydbIsXDataGroupCode(1006));
    EXPECT_FALSE(tydbIsXDataGroupCode(999));
}

namespace {

// Writes one group of every kind.
void writeSample(TyDbDxfFiler& filer, TyDbObjectId id)
{
    // The order of the groups is shared with expectSample, which reads them by position; a group
    // added here needs its check at the same place there.
    filer.writeSubclassData(u"Sample");
    // A line break and a caret are the characters the text form has to escape: one would end the
    // value line, the other starts an escape.
    filer.writeString(1, u"line one\nline two ^ caret");
    // 3e-7 makes the text form cope with a very small number without losing digits.
    filer.writePoint3d(10, TyGePoint3d(1.25, -2, 3e-7));
    filer.writeDouble(40, 0.1);
    filer.writeInt16(70, -7);
    filer.writeInt32(90, 123456789);
    // Needs more than 32 bits, so a value cut to an int32 would come back as 7.
    filer.writeInt64(160, (int64_t(5) << 32) + 7);
    filer.writeVector3d(210, TyGeVector3d(0, 0, 1));
    filer.writeInt8(280, -3);
    filer.writeBool(290, true);
    // The length is passed separately because these are raw bytes, including 0xFF, not text.
    filer.writeBinaryChunk(310, "\x01\x02\xff", 3);
    filer.writeObjectId(330, id);
    filer.writeObjectId(360, TyDbObjectId::kNull);
    filer.writeHandle(105, TyDbHandle(0x1F));
}

// Reads the sample back and checks every value.
void expectSample(TyDbDxfFiler& filer, TyDbObjectId id)
{
    // One item serves all the reads, so each value has to be checked before the next readItem
    // replaces it.
    resbuf item{};
    // A match also consumes the marker, which is why the first readItem gives group 1 and not 100.
    EXPECT_TRUE(filer.atSubclassData(u"Sample"));
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(item.restype, 1);
    EXPECT_EQ(TyString(item.resval.rstring), u"line one\nline two ^ caret");
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(item.restype, 10);
    EXPECT_EQ(item.resval.rpoint[0], 1.25);
    EXPECT_EQ(item.resval.rpoint[1], -2);
    EXPECT_EQ(item.resval.rpoint[2], 3e-7);
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(item.resval.rreal, 0.1);
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(item.resval.rint, -7);
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(item.resval.rlong, 123456789);
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(item.resval.mnInt64, (int64_t(5) << 32) + 7);
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(item.restype, 210);
    EXPECT_EQ(item.resval.rpoint[2], 1);
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    // Both the int8 and the bool arrive in rint, as -3 and 1.
    EXPECT_EQ(item.resval.rint, -3);
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(item.resval.rint, 1);
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    // Stops here on a wrong length, so memcmp does not read past a shorter chunk.
    ASSERT_EQ(item.resval.rbinary.clen, 3);
    EXPECT_EQ(std::memcmp(item.resval.rbinary.buf, "\x01\x02\xff", 3), 0);
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    TyDbObjectId read;
    // Ids come out of an item in the rlname form and have to be turned back into an object id
    // before comparing.
    tydbGetObjectId(read, item.resval.rlname);
    EXPECT_EQ(read, id);
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    tydbGetObjectId(read, item.resval.rlname);
    // read still held the previous id, so a null here shows that the conversion overwrote it.
    EXPECT_TRUE(read.isNull());
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    // A handle arrives as hexadecimal text: 0x1F becomes "1F".
    EXPECT_EQ(TyString(item.resval.rstring), u"1F");
    EXPECT_TRUE(filer.atEOF());
}

}

// No rewind is needed between writing and reading, since writing appends groups and leaves the
// reading position at the first.
TEST_F(DxfFilerTest, EveryGroupKindRoundTripsInMemory)
{
    TyDbMemoryDxfFiler filer(db());
    writeSample(filer, db()->clayer());
    ASSERT_EQ(filer.filerStatus(), Tyrn::eOk);
    expectSample(filer, db()->clayer());
}

// Numbers pass through decimal text here and are still compared exactly, so 0.1 and 3e-7 must be
// written with enough digits to give the same double.
TEST_F(DxfFilerTest, EveryGroupKindRoundTripsThroughTheTextForm)
{
    TyDbTextDxfFiler writer(db());
    writeSample(writer, db()->clayer());
    ASSERT_EQ(writer.writeToFile(pathOf("sample.dxf")), Tyrn::eOk);
    TyDbTextDxfFiler reader(db());
    ASSERT_EQ(reader.openForRead(pathOf("sample.dxf")), Tyrn::eOk);
    expectSample(reader, db()->clayer());
}

// Codes are padded to three places. A 2d point is filed as a full point: code 10 for x, 20 for y
// and 30 for a z of 0. The line break, character 10, becomes ^J, J being the tenth letter, so the
// string stays on one line.
TEST_F(DxfFilerTest, TheTextFormHasOneCodeLineAndOneValueLinePerGroup)
{
    TyDbMemoryDxfFiler filer;
    filer.writeInt16(70, 5);
    filer.writePoint2d(10, TyGePoint2d(1, 2));
    filer.writeString(1, u"a\nb");
    EXPECT_EQ(filer.toText(), u" 70\n5\n 10\n1\n 20\n2\n 30\n0\n  1\na^Jb\n");
}

TEST_F(DxfFilerTest, TextThatIsNoGroupSequenceIsRefused)
{
    const char16_t* damaged[] = {
        u" 70\n",                   // a code without its value
        u" 70\nseven\n",            // a value of another kind
        u" 70\n70000\n",            // a 16-bit value out of range
        u" 80\n1\n",                // a code outside the table
        u" 10\n1\n 30\n2\n 20\n3\n", // a point's coordinates out of order
        u"310\nABC\n",              // half a byte of chunk
        u"  1\nbad ^X escape\n",
    };
    for (const char16_t* text : damaged) {
        SCOPED_TRACE(TyString(text).utf8());
        TyDbMemoryDxfFiler filer;
        // One group is there beforehand, so the test can see whether a refused text changes the
        // filer. The count must still be 1 afterwards, even for a text whose first lines are well
        // formed.
        filer.writeInt16(70, 1);
        EXPECT_EQ(filer.fromText(TyString(text)), Tyrn::eBadDxfSequence);
        EXPECT_EQ(filer.itemCount(), 1u);
    }
}

// The value itself would often fit, as with 1 under code 90 or 70. The writer's type must still
// agree with the code's kind, because a reader picks the member of resval by the code alone.
TEST_F(DxfFilerTest, TypedWritersRefuseACodeOfAnotherKind)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        Tyrn::ErrorStatus (*write)(TyDbDxfFiler&);
    };
    const Case cases[] = {
        {"int16 as 90", [](TyDbDxfFiler& f) { return f.writeInt16(90, 1); }},
        {"int32 as 70", [](TyDbDxfFiler& f) { return f.writeInt32(70, 1); }},
        {"string as 40", [](TyDbDxfFiler& f) { return f.writeString(40, u"x"); }},
        {"double as 10", [](TyDbDxfFiler& f) { return f.writeDouble(10, 1.0); }},
        {"point as 40", [](TyDbDxfFiler& f) { return f.writePoint3d(40, TyGePoint3d()); }},
        {"bool as 280", [](TyDbDxfFiler& f) { return f.writeBool(280, true); }},
        {"int64 as 90", [](TyDbDxfFiler& f) { return f.writeInt64(90, 1); }},
        {"id as 1", [](TyDbDxfFiler& f) { return f.writeObjectId(1, TyDbObjectId::kNull); }},
        {"chunk as 1", [](TyDbDxfFiler& f) { return f.writeBinaryChunk(1, "x", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDxfFiler filer;
        EXPECT_EQ(c.write(filer), Tyrn::eInvalidInput);
        // The code is checked before anything is stored, so a refused write leaves no partial
        // group.
        EXPECT_EQ(filer.itemCount(), 0u);
    }
}

// The array has 128 bytes, so both calls stay inside it and only the limit decides. The refused
// chunk is not cut to 127 but left out, and the count stays at 1.
TEST_F(DxfFilerTest, ABinaryChunkHoldsAtMost127Bytes)
{
    char bytes[128] = {};
    TyDbMemoryDxfFiler filer;
    EXPECT_EQ(filer.writeBinaryChunk(310, bytes, 127), Tyrn::eOk);
    EXPECT_EQ(filer.writeBinaryChunk(310, bytes, 128), Tyrn::eBadChunkSize);
    EXPECT_EQ(filer.itemCount(), 1u);
}

// Lets a reader look at a group and leave it for the code that follows. Only the last group read
// can be returned: a second push-back in a row is refused, and the reads then give 70, 70 and 71.
TEST_F(DxfFilerTest, PushBackMakesTheNextReadAnswerTheSameGroupOnce)
{
    TyDbMemoryDxfFiler filer;
    filer.writeInt16(70, 1);
    filer.writeInt16(71, 2);
    resbuf item{};
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    ASSERT_EQ(filer.pushBackItem(), Tyrn::eOk);
    EXPECT_EQ(filer.pushBackItem(), Tyrn::eNotApplicable);
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(item.restype, 70);
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(item.restype, 71);
    EXPECT_TRUE(filer.atEOF());
}

// A reader can probe for a section without losing its place: a marker of another name stays where
// it is, at position 0.
TEST_F(DxfFilerTest, ASubclassMarkerIsConsumedOnlyWhenItIsTheOneAskedFor)
{
    TyDbMemoryDxfFiler filer;
    filer.writeSubclassData(u"TyDbFirst");
    filer.writeInt16(70, 1);
    EXPECT_FALSE(filer.atSubclassData(u"TyDbOther"));
    EXPECT_EQ(filer.position(), 0u);
    EXPECT_TRUE(filer.atSubclassData(u"TyDbFirst"));
    EXPECT_FALSE(filer.atSubclassData(u"TyDbFirst"));
    resbuf item{};
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(item.restype, 70);
    // Asking at the end of the data is answered with false and sets no error, unlike readItem, so
    // a section may be missing at the end.
    EXPECT_FALSE(filer.atSubclassData(u"TyDbFirst"));
    EXPECT_EQ(filer.filerStatus(), Tyrn::eOk);
}

// Moving back to the start does not clear the error; only resetFilerStatus does. The rewind itself
// took effect, so after the reset the first group is read again.
TEST_F(DxfFilerTest, ReadingPastTheEndFailsAndSticks)
{
    TyDbMemoryDxfFiler filer;
    filer.writeInt16(70, 1);
    resbuf item{};
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(filer.readItem(&item), Tyrn::eEndOfFile);
    filer.rewind();
    EXPECT_EQ(filer.readItem(&item), Tyrn::eEndOfFile);
    filer.resetFilerStatus();
    EXPECT_EQ(filer.readItem(&item), Tyrn::eOk);
}

// The text carries only the handle of the current layer. The reader looks it up in its own
// database, where a new database has its current layer under the same handle.
TEST_F(DxfFilerTest, IdsAreBoundAgainByHandleInTheReadingDatabase)
{
    TyDbMemoryDxfFiler writer(db());
    writer.writeObjectId(340, db()->clayer());
    const TyString text = writer.toText();

    TyDbDatabase other;
    TyDbMemoryDxfFiler reader(&other);
    ASSERT_EQ(reader.fromText(text), Tyrn::eOk);
    resbuf item{};
    ASSERT_EQ(reader.readItem(&item), Tyrn::eOk);
    TyDbObjectId id;
    tydbGetObjectId(id, item.resval.rlname);
    EXPECT_EQ(id, other.clayer());
}

// The version set here must be the one reported, while the filer type and database stay as the
// constructor got them.
TEST_F(DxfFilerTest, CarriesItsKindVersionAndDatabase)
{
    TyDbMemoryDxfFiler filer(db(), TyDb::kBagFiler);
    filer.setDwgVersion(TyDb::TyDbDwgVersion(30));
    TyDb::MaintenanceReleaseVersion maintenance = TyDb::kMRelease0;
    EXPECT_EQ(int(filer.dwgVersion(maintenance)), 30);
    EXPECT_EQ(filer.filerType(), TyDb::kBagFiler);
    EXPECT_EQ(filer.database(), db());
}
