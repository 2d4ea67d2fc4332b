// The binary filers: every value kind comes back as written, in memory and through a file;
// a reader that asks for another kind or width, or reads past the end, fails without moving;
// the first error sticks; ids are filed by handle and bound again in the reading database.
#include "TyDbTestFixture.h"

#include "db/TyDbFileDwgFiler.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeScale3d.h"
#include "ge/TyGeVector2d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyHeap.h"

#include <cstring>
#include <functional>

namespace {

// One value kind: how to write a sample and how to read it back and compare.
struct ValueCase {
    // Names the value kind in the failure message, since all the cases run in the same loops.
    const char* what;
    // Returns the filer's own status, so a refused write is reported at the case that caused it.
    std::function<Tyrn::ErrorStatus(TyDbDwgFiler&)> write;
    // True only if the read succeeds and gives the sample back. It has to consume exactly what
    // write filed, because the round-trip tests run the cases one after another on a single filer.
    std::function<bool(TyDbDwgFiler&)> readsBack;
};

// Builds the cases for both round-trip tests. The lambdas capture someId by value, so they stay
// usable after this function returns. It must be a non-null id of the reading database: ids are
// compared after being bound there, and the null id case needs a target that is not null to begin
// with.
std::vector<ValueCase> valueCases(TyDbObjectId someId)
{
    // A wrong width or sign would change the integer samples: 200 does not fit a signed byte,
    // 60000 exceeds 32767, 4000000000 exceeds 2147483647, and (5 << 32) + 7 has unequal halves, so
    // a lost or swapped half shows. 0.1 has no exact binary form and is compared with ==, so no
    // digit may be lost. The empty string and null id cases start from a filled target, so a read
    // that succeeds without storing anything fails them.
    return {
        {"bool", [](TyDbDwgFiler& f) { return f.writeBool(true); },
         [](TyDbDwgFiler& f) { bool v = false; return f.readBool(&v) == Tyrn::eOk && v; }},
        {"int8", [](TyDbDwgFiler& f) { return f.writeInt8(-100); },
         [](TyDbDwgFiler& f) { int8_t v = 0; return f.readInt8(&v) == Tyrn::eOk && v == -100; }},
        {"uint8", [](TyDbDwgFiler& f) { return f.writeUInt8(200); },
         [](TyDbDwgFiler& f) { uint8_t v = 0; return f.readUInt8(&v) == Tyrn::eOk && v == 200; }},
        {"int16", [](TyDbDwgFiler& f) { return f.writeInt16(-30000); },
         [](TyDbDwgFiler& f) { int16_t v = 0; return f.readInt16(&v) == Tyrn::eOk && v == -30000; }},
        {"uint16", [](TyDbDwgFiler& f) { return f.writeUInt16(60000); },
         [](TyDbDwgFiler& f) { uint16_t v = 0; return f.readUInt16(&v) == Tyrn::eOk && v == 60000; }},
        {"int32", [](TyDbDwgFiler& f) { return f.writeInt32(-2000000000); },
         [](TyDbDwgFiler& f) { int32_t v = 0; return f.readInt32(&v) == Tyrn::eOk && v == -2000000000; }},
        {"uint32", [](TyDbDwgFiler& f) { return f.writeUInt32(4000000000u); },
         [](TyDbDwgFiler& f) { uint32_t v = 0; return f.readUInt32(&v) == Tyrn::eOk && v == 4000000000u; }},
        {"int64", [](TyDbDwgFiler& f) { return f.writeInt64(-(int64_t(5) << 40)); },
         [](TyDbDwgFiler& f) { int64_t v = 0; return f.readInt64(&v) == Tyrn::eOk && v == -(int64_t(5) << 40); }},
        {"uint64", [](TyDbDwgFiler& f) { return f.writeUInt64((uint64_t(5) << 32) + 7); },
         [](TyDbDwgFiler& f) { uint64_t v = 0; return f.readUInt64(&v) == Tyrn::eOk && v == (uint64_t(5) << 32) + 7; }},
        {"double", [](TyDbDwgFiler& f) { return f.writeDouble(0.1); },
         [](TyDbDwgFiler& f) { double v = 0; return f.readDouble(&v) == Tyrn::eOk && v == 0.1; }},
        {"point2d", [](TyDbDwgFiler& f) { return f.writePoint2d(TyGePoint2d(1.5, -2)); },
         [](TyDbDwgFiler& f) { TyGePoint2d v; return f.readPoint2d(&v) == Tyrn::eOk && v.x == 1.5 && v.y == -2; }},
        {"point3d", [](TyDbDwgFiler& f) { return f.writePoint3d(TyGePoint3d(1, 2, 3)); },
         [](TyDbDwgFiler& f) { TyGePoint3d v; return f.readPoint3d(&v) == Tyrn::eOk && v.x == 1 && v.y == 2 && v.z == 3; }},
        {"vector2d", [](TyDbDwgFiler& f) { return f.writeVector2d(TyGeVector2d(0, 4)); },
         [](TyDbDwgFiler& f) { TyGeVector2d v; return f.readVector2d(&v) == Tyrn::eOk && v.x == 0 && v.y == 4; }},
        {"vector3d", [](TyDbDwgFiler& f) { return f.writeVector3d(TyGeVector3d(0, 0, -1)); },
         [](TyDbDwgFiler& f) { TyGeVector3d v; return f.readVector3d(&v) == Tyrn::eOk && v.z == -1; }},
        {"scale3d", [](TyDbDwgFiler& f) { return f.writeScale3d(TyGeScale3d(2, 3, 4)); },
         [](TyDbDwgFiler& f) { TyGeScale3d v; return f.readScale3d(&v) == Tyrn::eOk && v.sx == 2 && v.sy == 3 && v.sz == 4; }},
        {"string", [](TyDbDwgFiler& f) { return f.writeString(u"Gr\u00fc\u00dfe \u6f22"); },
         [](TyDbDwgFiler& f) { TyString v; return f.readString(v) == Tyrn::eOk && v == u"Gr\u00fc\u00dfe \u6f22"; }},
        {"empty string", [](TyDbDwgFiler& f) { return f.writeString(TyString()); },
         [](TyDbDwgFiler& f) { TyString v(u"x"); return f.readString(v) == Tyrn::eOk && v.isEmpty(); }},
        {"bytes", [](TyDbDwgFiler& f) { return f.writeBytes("abcde", 5); },
         [](TyDbDwgFiler& f) { char v[5] = {}; return f.readBytes(v, 5) == Tyrn::eOk && std::memcmp(v, "abcde", 5) == 0; }},
        {"binary chunk", [](TyDbDwgFiler& f) { return f.writeBinaryChunk(3, "xyz"); },
         [](TyDbDwgFiler& f) {
             // Zeroed first, so buf holds no stray pointer for the release below if the read
             // stores nothing.
             TyResbufBinary v{};
             // The length is checked before the bytes, so memcmp does not run on a chunk of
             // another size.
             const bool same = f.readBinaryChunk(&v) == Tyrn::eOk && v.clen == 3 && std::memcmp(v.buf, "xyz", 3) == 0;
             // The buffer handed out by readBinaryChunk belongs to the caller and goes back to the
             // Ty heap. The comparison has to be finished by then, hence the stored result.
             tyHeapFree(v.buf);
             return same;
         }},
        {"handle", [](TyDbDwgFiler& f) { return f.writeHandle(TyDbHandle(0xABCDEF0123ull)); },
         [](TyDbDwgFiler& f) { TyDbHandle v; return f.readHandle(&v) == Tyrn::eOk && v.value() == 0xABCDEF0123ull; }},
        {"soft pointer", [someId](TyDbDwgFiler& f) { return f.writeSoftPointerId(someId); },
         [someId](TyDbDwgFiler& f) { TyDbSoftPointerId v; return f.readSoftPointerId(&v) == Tyrn::eOk && v == someId; }},
        {"hard pointer", [someId](TyDbDwgFiler& f) { return f.writeHardPointerId(someId); },
         [someId](TyDbDwgFiler& f) { TyDbHardPointerId v; return f.readHardPointerId(&v) == Tyrn::eOk && v == someId; }},
        {"soft owner", [someId](TyDbDwgFiler& f) { return f.writeSoftOwnershipId(someId); },
         [someId](TyDbDwgFiler& f) { TyDbSoftOwnershipId v; return f.readSoftOwnershipId(&v) == Tyrn::eOk && v == someId; }},
        {"hard owner", [someId](TyDbDwgFiler& f) { return f.writeHardOwnershipId(someId); },
         [someId](TyDbDwgFiler& f) { TyDbHardOwnershipId v; return f.readHardOwnershipId(&v) == Tyrn::eOk && v == someId; }},
        {"null id", [](TyDbDwgFiler& f) { return f.writeHardOwnershipId(TyDbObjectId::kNull); },
         [someId](TyDbDwgFiler& f) { TyDbHardOwnershipId v(someId); return f.readHardOwnershipId(&v) == Tyrn::eOk && v.isNull(); }},
        {"address", [](TyDbDwgFiler& f) { return f.writeAddress(TyDbObject::desc()); },
         [](TyDbDwgFiler& f) { void* v = nullptr; return f.readAddress(&v) == Tyrn::eOk && v == TyDbObject::desc(); }},
    };
}

}

// DbTest supplies the database behind db() and the file locations behind pathOf().
class DwgFilerTest : public DbTest {};

// Files all the samples back to back in one filer, so a read that takes too many or too few bytes
// also upsets the cases after it.
TEST_F(DwgFilerTest, EveryValueKindRoundTripsInMemory)
{
    const std::vector<ValueCase> cases = valueCases(db()->layerTableId());
    TyDbMemoryDwgFiler filer(db());
    // A failed write ends the test here, because the reads below would otherwise be out of step
    // with the data.
    for (const ValueCase& c : cases)
        ASSERT_EQ(c.write(filer), Tyrn::eOk) << c.what;
    // Writing leaves the position behind the last value; reading has to start again at the first.
    filer.rewind();
    for (const ValueCase& c : cases)
        EXPECT_TRUE(c.readsBack(filer)) << c.what;
    // Nothing may be left over: the reads together took exactly the bytes the writes produced.
    EXPECT_EQ(filer.bytesLeft(), 0u);
    EXPECT_EQ(filer.filerStatus(), Tyrn::eOk);
}

// The same cases with separate filers for writing and reading, so the values can reach the reader
// only through the file.
TEST_F(DwgFilerTest, EveryValueKindRoundTripsThroughAFile)
{
    const std::vector<ValueCase> cases = valueCases(db()->layerTableId());
    TyDbFileDwgFiler writer(db());
    for (const ValueCase& c : cases)
        ASSERT_EQ(c.write(writer), Tyrn::eOk) << c.what;
    // The values are gathered in the writer first and stored at the path by this one call.
    ASSERT_EQ(writer.writeToFile(pathOf("values.bin")), Tyrn::eOk);

    // Bound to the same database as the writer, so the ids read back compare equal to the original
    // id.
    TyDbFileDwgFiler reader(db());
    ASSERT_EQ(reader.openForRead(pathOf("values.bin")), Tyrn::eOk);
    for (const ValueCase& c : cases)
        EXPECT_TRUE(c.readsBack(reader)) << c.what;
    EXPECT_EQ(reader.bytesLeft(), 0u);
}

// A mismatch has to be noticed from the filed kind, not from the size: several pairs here occupy
// the same number of bytes.
TEST_F(DwgFilerTest, AReaderOfAnotherWidthFailsWithoutTouchingItsTarget)
{
    struct Case {
        const char* what;
        std::function<void(TyDbDwgFiler&)> write;
        // Reads with the wrong method and returns its status. Most cases prefill the target and
        // check inside the lambda that it kept its value.
        std::function<Tyrn::ErrorStatus(TyDbDwgFiler&)> readWrong;
    };
    // Size alone would let some of these through: int16 and uint16 are equally wide, a point and a
    // vector are three doubles each, and the two char16_t units of u"ab" come to 4 bytes, just
    // what readBytes asks for. The uint64 holds enough bytes for the smaller read to succeed if
    // only the remaining length were checked.
    const Case cases[] = {
        {"int32 read as int16", [](TyDbDwgFiler& f) { f.writeInt32(7); },
         [](TyDbDwgFiler& f) { int16_t v = 99; Tyrn::ErrorStatus es = f.readInt16(&v); EXPECT_EQ(v, 99); return es; }},
        {"uint64 read as two uint32", [](TyDbDwgFiler& f) { f.writeUInt64(7); },
         [](TyDbDwgFiler& f) { uint32_t v = 99; Tyrn::ErrorStatus es = f.readUInt32(&v); EXPECT_EQ(v, 99u); return es; }},
        {"int16 read as uint16", [](TyDbDwgFiler& f) { f.writeInt16(7); },
         [](TyDbDwgFiler& f) { uint16_t v = 99; return f.readUInt16(&v); }},
        {"point read as vector", [](TyDbDwgFiler& f) { f.writePoint3d(TyGePoint3d(1, 2, 3)); },
         [](TyDbDwgFiler& f) { TyGeVector3d v(9, 9, 9); Tyrn::ErrorStatus es = f.readVector3d(&v); EXPECT_EQ(v.x, 9); return es; }},
        {"soft pointer read as hard owner", [this](TyDbDwgFiler& f) { f.writeSoftPointerId(db()->blockTableId()); },
         [](TyDbDwgFiler& f) { TyDbHardOwnershipId v; return f.readHardOwnershipId(&v); }},
        {"bytes of another count", [](TyDbDwgFiler& f) { f.writeBytes("abcd", 4); },
         [](TyDbDwgFiler& f) { char v[3] = {'q', 'q', 'q'}; Tyrn::ErrorStatus es = f.readBytes(v, 3); EXPECT_EQ(v[0], 'q'); return es; }},
        {"string read as bytes", [](TyDbDwgFiler& f) { f.writeString(u"ab"); },
         [](TyDbDwgFiler& f) { char v[4]; return f.readBytes(v, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new filer for each case, since the error of one would stick and answer for the next.
        TyDbMemoryDwgFiler filer(db());
        c.write(filer);
        filer.rewind();
        EXPECT_EQ(c.readWrong(filer), Tyrn::eFilerError);
        // Still at the start, so after a reset the value could be read with the right method.
        EXPECT_EQ(filer.tell(), 0);
        EXPECT_EQ(filer.filerStatus(), Tyrn::eFilerError);
    }
}

// Plain values need no database, so the filer is made without one. The end of the data has its own
// status, eEndOfFile, apart from the eFilerError of a wrong kind.
TEST_F(DwgFilerTest, ReadingPastTheEndFails)
{
    TyDbMemoryDwgFiler filer;
    filer.writeInt32(1);
    filer.rewind();
    int32_t first = 0;
    ASSERT_EQ(filer.readInt32(&first), Tyrn::eOk);
    // 42 is in neither the data nor a default, so finding it afterwards shows that the failed read
    // stored nothing.
    int32_t second = 42;
    EXPECT_EQ(filer.readInt32(&second), Tyrn::eEndOfFile);
    EXPECT_EQ(second, 42);
}

// A count in the data may promise more than the data holds; the read has to fail and leave the
// caller's string as it was.
TEST_F(DwgFilerTest, ACutValueIsRefusedBeforeAnythingIsSizedToItsCount)
{
    TyDbMemoryDwgFiler writer;
    writer.writeString(u"a string of some length");
    // The count still says 23 units, but only a few bytes follow it.
    std::vector<uint8_t> bytes(writer.data(), writer.data() + 9);
    // Nine bytes cannot hold 23 characters even at one byte each, so the count is bound to exceed
    // what remains.
    TyDbMemoryDwgFiler reader;
    reader.setData(bytes.data(), bytes.size());
    TyString text(u"kept");
    EXPECT_EQ(reader.readString(text), Tyrn::eEndOfFile);
    EXPECT_EQ(text, u"kept");
}

// The filer holds an int16 followed by an int32. Asking for the int32 first fails, and from then
// on even the correct read is answered with that first error until the status is reset.
TEST_F(DwgFilerTest, TheFirstErrorSticksAndLaterReadsDoNotMove)
{
    TyDbMemoryDwgFiler filer;
    filer.writeInt16(1);
    filer.writeInt32(2);
    filer.rewind();
    int32_t wrong = 0;
    ASSERT_EQ(filer.readInt32(&wrong), Tyrn::eFilerError);
    int16_t right = 0;
    EXPECT_EQ(filer.readInt16(&right), Tyrn::eFilerError);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(filer.tell(), 0);

    // A later status does not replace the first, so the caller sees the original cause.
    filer.setFilerStatus(Tyrn::eVersionTooNew);
    EXPECT_EQ(filer.filerStatus(), Tyrn::eFilerError);
    // Resetting clears only the status. The position never left the int16, so the next read
    // returns 1.
    filer.resetFilerStatus();
    EXPECT_EQ(filer.readInt16(&right), Tyrn::eOk);
    EXPECT_EQ(right, 1);
}

// An object can reject the data by setting a status itself. The next read returns that same
// status, not a general filer error, and delivers no value although a matching int16 is waiting.
TEST_F(DwgFilerTest, AStatusSetByAnObjectIsKeptAndAnswered)
{
    TyDbMemoryDwgFiler filer;
    filer.writeInt16(1);
    filer.rewind();
    filer.setFilerStatus(Tyrn::eVersionTooNew);
    int16_t value = 0;
    EXPECT_EQ(filer.readInt16(&value), Tyrn::eVersionTooNew);
    EXPECT_EQ(value, 0);
}

// A filer starts with the current version, 33, until setDwgVersion gives it another.
TEST_F(DwgFilerTest, CarriesItsKindVersionAndDatabase)
{
    TyDbMemoryDwgFiler filer(db(), TyDb::kUndoFiler);
    EXPECT_EQ(filer.filerType(), TyDb::kUndoFiler);
    EXPECT_EQ(filer.database(), db());
    TyDb::MaintenanceReleaseVersion maintenance = TyDb::kMRelease0;
    EXPECT_EQ(filer.dwgVersion(maintenance), TyDb::kDHL_CURRENT);
    EXPECT_EQ(int(filer.dwgVersion(maintenance)), 33);

    filer.setDwgVersion(TyDb::TyDbDwgVersion(27), TyDb::kMRelease0);
    // Starts as unknown, so the 27 checked below must come from the call. This form of dwgVersion
    // returns a status and passes the version out through its argument.
    TyDb::TyDbDwgVersion version = TyDb::kDHL_Unknown;
    ASSERT_EQ(filer.dwgVersion(version, maintenance), Tyrn::eOk);
    EXPECT_EQ(int(version), 27);
    EXPECT_EQ(maintenance, TyDb::kMRelease0);
}

// A reader can hold a count taken from the data against bytesLeft before relying on it.
TEST_F(DwgFilerTest, BytesLeftBoundsWhatAReaderStillHolds)
{
    TyDbMemoryDwgFiler filer;
    filer.writeUInt32(3);
    filer.writeUInt64(4);
    filer.rewind();
    const size_t total = filer.bytesLeft();
    uint32_t count = 0;
    filer.readUInt32(&count);
    // The uint32 takes 5 bytes in all: 4 for the number and 1 more beside it.
    EXPECT_EQ(filer.bytesLeft(), total - 5);
    EXPECT_EQ(filer.seek(0, SEEK_END), Tyrn::eOk);
    EXPECT_EQ(filer.bytesLeft(), 0u);
    // The end itself is a valid position, but one byte beyond it is refused.
    EXPECT_EQ(filer.seek(1, SEEK_END), Tyrn::eInvalidInput);
}

// An id is only meaningful inside its own database, so the handle is what travels. This relies on
// a new database giving its layer table and current layer the same handles as those in db().
TEST_F(DwgFilerTest, IdsAreBoundAgainByHandleInTheReadingDatabase)
{
    TyDbMemoryDwgFiler writer(db());
    writer.writeHardPointerId(db()->layerTableId());
    writer.writeSoftPointerId(db()->clayer());

    TyDbDatabase other;
    TyDbMemoryDwgFiler reader(&other);
    reader.setData(writer.data(), writer.size());
    TyDbHardPointerId layerTable;
    TyDbSoftPointerId layer;
    ASSERT_EQ(reader.readHardPointerId(&layerTable), Tyrn::eOk);
    ASSERT_EQ(reader.readSoftPointerId(&layer), Tyrn::eOk);
    // Same handle, different database: the id must belong to the reader's database, not the
    // writer's.
    EXPECT_EQ(layerTable.database(), &other);
    EXPECT_EQ(layerTable.handle(), db()->layerTableId().handle());
    EXPECT_EQ(layerTable, other.layerTableId());
    EXPECT_EQ(layer, other.clayer());
}

// While a drawing is read, a reference may come before the object it names. The read then succeeds
// with an id that is not null but not yet valid.
TEST_F(DwgFilerTest, AHandleMetBeforeItsObjectGetsAnIdForTheObjectToFill)
{
    TyDbMemoryDwgFiler writer(db());
    writer.writeSoftPointerId(db()->modelSpaceId());
    // Holds no object under the model space handle, which is what leaves the id below without one.
    TyDbDatabase empty(false);
    TyDbMemoryDwgFiler reader(&empty);
    reader.setData(writer.data(), writer.size());
    TyDbSoftPointerId id;
    ASSERT_EQ(reader.readSoftPointerId(&id), Tyrn::eOk);
    EXPECT_FALSE(id.isNull());
    EXPECT_FALSE(id.isValid());
    EXPECT_EQ(id.handle(), db()->modelSpaceId().handle());
    TyDbObjectId found;
    // Looking the handle up finds the very id the read produced, so an object arriving later under
    // that handle shares it with the earlier references.
    ASSERT_EQ(empty.getTyDbObjectId(found, false, id.handle()), Tyrn::eOk);
    EXPECT_EQ(found, id);
}

// Only binding needs a database. The bytes are intact, yet without one the handle cannot become an
// id, and the target stays null.
TEST_F(DwgFilerTest, AnIdCannotBeBoundWithoutADatabase)
{
    TyDbMemoryDwgFiler writer(db());
    writer.writeHardPointerId(db()->layerTableId());
    TyDbMemoryDwgFiler reader;
    reader.setData(writer.data(), writer.size());
    TyDbHardPointerId id;
    EXPECT_EQ(reader.readHardPointerId(&id), Tyrn::eNoDatabase);
    EXPECT_TRUE(id.isNull());
}
