// The byte buffer and its geometry filer: the bytes of every filer operation, and reads that run
// past the end.
#include "viewutil/TyHvBuffer.h"

#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector2d.h"
#include "ge/TyGeVector3d.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes, so the result outlives the buffer; written() relies on this, as its buffer is
// local.
Bytes bytesOf(const tybr::Buffer& buffer)
{
    return Bytes(buffer.data(), buffer.data() + buffer.size());
}

// Runs one write on a fresh buffer and returns what it left there. The status is checked here for
// each layout case, so a write that stores nothing must still answer eOk.
Bytes written(const std::function<Tyrn::ErrorStatus(tybr::BufferFiler&)>& write)
{
    tybr::Buffer buffer;
    tybr::BufferFiler filer(&buffer);
    EXPECT_EQ(write(filer), Tyrn::eOk);
    return bytesOf(buffer);
}

TEST(BufferFilerLayout, EveryWriteTakesItsBytesLittleEndian)
{
    // Doubles are stored in IEEE 754 form with the lowest byte first: 1.0 is 0x3FF0000000000000,
    // so F0 3F comes last.
    const Bytes one = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};   // 1.0
    const Bytes two = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40};   // 2.0
    const Bytes three = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x40}; // 3.0
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    struct Case {
        const char* what;
        std::function<Tyrn::ErrorStatus(tybr::BufferFiler&)> write;
        Bytes expected;
    };
    const uint8_t block[] = {9, 8, 7};
    // Some sizes are easy to get wrong: a bool takes four bytes, while a wide char takes none at
    // all. A negative count stores nothing and is no error. Signed values are two's complement, so
    // -2 is FE in one byte and FE FF in two.
    const Case cases[] = {
        {"bool true", [](auto& f) { return f.writeBool(true); }, {0x01, 0x00, 0x00, 0x00}},
        {"bool false", [](auto& f) { return f.writeBool(false); }, {0x00, 0x00, 0x00, 0x00}},
        {"char", [](auto& f) { return f.writeChar('A'); }, {0x41}},
        {"signed char", [](auto& f) { return f.writeSChar(-2); }, {0xFE}},
        {"wide char", [](auto& f) { return f.writeWChar(u'x'); }, {}},
        {"short", [](auto& f) { return f.writeShort(-2); }, {0xFE, 0xFF}},
        {"long", [](auto& f) { return f.writeLong(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
        {"unsigned char", [](auto& f) { return f.writeUChar(0xAB); }, {0xAB}},
        {"unsigned short", [](auto& f) { return f.writeUShort(0xBEEF); }, {0xEF, 0xBE}},
        {"unsigned long", [](auto& f) { return f.writeULong(0xDEADBEEF); }, {0xEF, 0xBE, 0xAD, 0xDE}},
        {"double", [](auto& f) { return f.writeDouble(1.0); }, one},
        {"2D point", [](auto& f) { return f.writePoint2d(TyGePoint2d(1, 2)); }, join({one, two})},
        {"3D point", [](auto& f) { return f.writePoint3d(TyGePoint3d(1, 2, 3)); }, join({one, two, three})},
        {"2D vector", [](auto& f) { return f.writeVector2d(TyGeVector2d(2, 1)); }, join({two, one})},
        {"3D vector", [](auto& f) { return f.writeVector3d(TyGeVector3d(3, 2, 1)); }, join({three, two, one})},
        {"flush", [](auto& f) { return f.flush(); }, {}},
        {"block", [&](auto& f) { return f.writeBytes(block, 3); }, {9, 8, 7}},
        {"negative block", [&](auto& f) { return f.writeBytes(block, -1); }, {}},
        {"no writes", [](auto&) { return Tyrn::eOk; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(written(c.write), c.expected);
    }
}

TEST(BufferFilerLayout, ValuesFollowOneAnotherWithoutTagsOrPadding)
{
    tybr::Buffer buffer;
    tybr::BufferFiler filer(&buffer);
    filer.writeUChar(7);
    filer.writeLong(-1);
    filer.writeBool(true);
    filer.writeShort(2);
    // The sizes add up to 1 + 4 + 4 + 2 = 11 bytes, and the long starts at offset 1, without
    // alignment.
    EXPECT_EQ(bytesOf(buffer), (Bytes{0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00}));

    // A buffer made from a pointer and a size borrows the bytes, so the one written must outlive
    // it. Reads must follow the order of the writes, since the stream holds nothing that tells one
    // value from the next.
    tybr::Buffer reading(buffer.data(), buffer.size());
    tybr::BufferFiler reader(&reading);
    uint8_t u8 = 0;
    int32_t i32 = 0;
    bool flag = false;
    int16_t i16 = 0;
    reader.readUChar(&u8);
    reader.readLong(&i32);
    reader.readBool(&flag);
    reader.readShort(&i16);
    EXPECT_EQ(u8, 7);
    EXPECT_EQ(i32, -1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(i16, 2);
    // Reading up to the exact end is no failure; the status changes only when a read wants more
    // than is left.
    EXPECT_TRUE(reading.atEnd());
    EXPECT_EQ(reading.status(), Tyrn::eOk);
}

TEST(BufferFilerReading, AnyNonZeroBooleanIsTrueAndAShortOneIsFalse)
{
    const uint8_t two[] = {0x02, 0x00, 0x00, 0x00};
    tybr::Buffer buffer(two, sizeof two);
    tybr::BufferFiler filer(&buffer);
    bool value = false;
    EXPECT_EQ(filer.readBool(&value), Tyrn::eOk);
    EXPECT_TRUE(value);
    // The first read used up all four bytes, so the next finds none. Starting from true shows that
    // a bool is set to false on a short read, unlike the long below, which keeps its old value.
    value = true;
    EXPECT_EQ(filer.readBool(&value), Tyrn::eOk);
    EXPECT_FALSE(value);
}

TEST(BufferFilerReading, AShortReadLeavesTheValueAndParksTheCursorAtTheEnd)
{
    const uint8_t three[] = {1, 2, 3};
    tybr::Buffer buffer(three, sizeof three);
    tybr::BufferFiler filer(&buffer);
    int32_t value = 42;
    // The filer answers eOk even though only three of the four bytes are there. The failure shows
    // only in the buffer's status, so a caller has to look there.
    EXPECT_EQ(filer.readLong(&value), Tyrn::eOk);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(buffer.position(), buffer.size());
    // The failed read moved the cursor from 0 to 3, so even a one-byte read fails now instead of
    // picking up the first byte.
    uint8_t byte = 9;
    EXPECT_EQ(filer.readUChar(&byte), Tyrn::eOk);
    EXPECT_EQ(byte, 9);
    EXPECT_EQ(buffer.status(), Tyrn::eEndOfFile);
    EXPECT_EQ(filer.bytesLeft(), 0u);
}

TEST(BufferFilerReading, ComponentsThatFitAreStoredAndTheRestKept)
{
    tybr::Buffer written;
    tybr::BufferFiler writer(&written);
    writer.writeDouble(1.0);
    writer.writeDouble(2.0);
    tybr::Buffer buffer(written.data(), written.size());
    tybr::BufferFiler filer(&buffer);
    // The sixteen bytes hold two doubles. x and y are replaced, z finds nothing left and keeps its
    // 9, so a short record can leave a point made of new and old values.
    TyGePoint3d point(7, 8, 9);
    EXPECT_EQ(filer.readPoint3d(&point), Tyrn::eOk);
    EXPECT_EQ(point.x, 1.0);
    EXPECT_EQ(point.y, 2.0);
    EXPECT_EQ(point.z, 9.0);
    EXPECT_EQ(buffer.position(), buffer.size());
}

TEST(BufferFilerReading, BlocksAndNoOps)
{
    const uint8_t bytes[] = {1, 2, 3, 4};
    tybr::Buffer buffer(bytes, sizeof bytes);
    tybr::BufferFiler filer(&buffer);
    // The counterpart of writeWChar: as that stores no bytes, this takes none and leaves both
    // value and cursor alone.
    char16_t wide = u'q';
    EXPECT_EQ(filer.readWChar(&wide), Tyrn::eOk);
    EXPECT_EQ(wide, u'q');
    EXPECT_EQ(buffer.position(), 0u);
    uint8_t target[4] = {0, 0, 0, 0};
    EXPECT_EQ(filer.readBytes(target, -3), Tyrn::eOk);
    EXPECT_EQ(buffer.position(), 0u);
    EXPECT_EQ(filer.readBytes(target, 3), Tyrn::eOk);
    EXPECT_EQ(target[2], 3);
    EXPECT_EQ(filer.bytesLeft(), 1u);
    // One byte is left and two are wanted. The block does not take the one that would fit, so the
    // first element keeps its 5, yet the cursor still goes to the end.
    uint8_t untouched[2] = {5, 5};
    EXPECT_EQ(filer.readBytes(untouched, 2), Tyrn::eOk);
    EXPECT_EQ(untouched[0], 5);
    EXPECT_EQ(buffer.position(), buffer.size());
}

TEST(BufferLifetime, AReadingBufferLeavesTheBorrowedBytesAlone)
{
    // The inner scope ends the buffer's life before the bytes are compared, so its destructor is
    // covered as well as the read.
    Bytes stream = {1, 2, 3};
    {
        tybr::Buffer buffer(stream.data(), stream.size());
        EXPECT_FALSE(buffer.owns());
        uint8_t byte = 0;
        buffer.readValue(byte);
    }
    EXPECT_EQ(stream, (Bytes{1, 2, 3}));

    tybr::Buffer writing;
    EXPECT_TRUE(writing.owns());
    EXPECT_EQ(writing.size(), 0u);
    writing.writeValue(uint16_t(0x0102));
    EXPECT_EQ(bytesOf(writing), (Bytes{0x02, 0x01}));
}

TEST(BufferLifetime, TheFirstFailureIsKept)
{
    const uint8_t bytes[] = {1, 2, 3, 4};
    tybr::Buffer buffer(bytes, sizeof bytes);
    // A failure also moves the cursor to the end, with all four bytes still unread. The read that
    // then fails would report the end of the file, but the earlier status stays.
    buffer.fail(Tyrn::eInvalidInput);
    EXPECT_TRUE(buffer.atEnd());
    uint8_t byte = 0;
    EXPECT_FALSE(buffer.readValue(byte));
    EXPECT_EQ(buffer.status(), Tyrn::eInvalidInput);
}

}
