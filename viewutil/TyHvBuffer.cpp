/*
 * Keeps a run of bytes in memory and moves typed values in and out of it through a filer. A buffer
 * either owns a growing array, to which writes append, or looks at bytes lent by the caller, which
 * are read from a moving position; mOwns decides between the two. The filer forwards to its buffer
 * and answers eOk whatever happened there, so a shortfall shows in the buffer and not in the
 * filer's results. No type tags are stored, so values must be read in the order and width in which
 * they were written.
 */
#include "viewutil/TyHvBuffer.h"

#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector2d.h"
#include "ge/TyGeVector3d.h"

namespace tybr {

Buffer::Buffer() : mpVector(new TyArray<uint8_t>(kReservedBytes)), mOwns(1) {}

// The bytes are pointed at, not copied: they must outlive the buffer, and the destructor does not
// free them.
Buffer::Buffer(const void* pData, uint64_t size) : mpBytes(static_cast<const uint8_t*>(pData)), mSize(size) {}

Buffer::~Buffer()
{
    if (mOwns) {
        delete mpVector;
        mpVector = nullptr;
        return;
    }
    mpBytes = nullptr;
    mSize = 0;
    mPosition = 0;
}

const uint8_t* Buffer::data() const
{
    // For an owning buffer the pointer holds until the next write, which may move the array as it
    // grows.
    return mOwns ? mpVector->asArrayPtr() : mpBytes;
}

uint64_t Buffer::size() const
{
    return mOwns ? uint64_t(mpVector->length()) : mSize;
}

void Buffer::fail(Tyrn::ErrorStatus status)
{
    // The position goes to the end of the lent bytes, and the first failure is the one kept, so
    // errors that follow from it do not hide the cause.
    mPosition = mSize;
    if (mStatus == Tyrn::eOk)
        mStatus = status;
}

void Buffer::write(const void* pSource, size_t count)
{
    // Lent bytes are read-only: a write to them is dropped without a status.
    if (!mOwns || count == 0)
        return;
    // The old length is the place to write at, so it is taken before the array grows; the array's
    // address is asked for afterwards, since growing may move it. With 10 bytes held and 4
    // written, the length becomes 14 and bytes 10 to 13 are filled.
    int length = mpVector->length();
    mpVector->setLogicalLength(length + int(count));
    std::memcpy(mpVector->asArrayPtr() + length, pSource, count);
}

namespace {

// Two or three doubles: when all of them fit, as in every sound stream, they are taken with one
// check; otherwise one by one, those that still fit stored and the rest keeping their value.
template <class Value, int Dim>
void readComponents(Buffer& buffer, Value& value)
{
    double components[Dim];
    if (buffer.bytesLeft() >= sizeof components) {
        buffer.read(components, sizeof components);
        for (int k = 0; k < Dim; ++k)
            value[k] = components[k];
        return;
    }
    // With 20 bytes left for three doubles, the first two are stored and the third, having 4 bytes
    // left of its 8, keeps its value.
    for (int k = 0; k < Dim; ++k)
        if (!buffer.readValue(value[k]))
            return;
}

template <class Value, int Dim>
void writeComponents(Buffer& buffer, const Value& value)
{
    // Written singly, the doubles lie packed one after another, which is the layout the block read
    // in readComponents expects.
    for (int k = 0; k < Dim; ++k)
        buffer.writeValue(value[k]);
}

}

Tyrn::ErrorStatus BufferFiler::readBool(bool* pValue)
{
    // A bool takes four bytes in the stream. A missing value reads as false, and any nonzero one
    // as true.
    int32_t stored = 0;
    *pValue = mpBuffer->readValue(stored) && stored != 0;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeBool(bool value)
{
    mpBuffer->writeValue(int32_t(value ? 1 : 0));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readChar(char* pValue)
{
    mpBuffer->readValue(*pValue);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeChar(char value)
{
    mpBuffer->writeValue(value);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readSChar(int8_t* pValue)
{
    mpBuffer->readValue(*pValue);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeSChar(int8_t value)
{
    mpBuffer->writeValue(value);
    return Tyrn::eOk;
}

// Wide characters take no bytes in either direction; a change to one side alone would shift
// whatever is read after them.
Tyrn::ErrorStatus BufferFiler::readWChar(char16_t*)
{
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeWChar(char16_t)
{
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readShort(int16_t* pValue)
{
    mpBuffer->readValue(*pValue);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeShort(int16_t value)
{
    mpBuffer->writeValue(value);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readLong(int32_t* pValue)
{
    mpBuffer->readValue(*pValue);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeLong(int32_t value)
{
    mpBuffer->writeValue(value);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readUChar(uint8_t* pValue)
{
    mpBuffer->readValue(*pValue);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeUChar(uint8_t value)
{
    mpBuffer->writeValue(value);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readUShort(uint16_t* pValue)
{
    mpBuffer->readValue(*pValue);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeUShort(uint16_t value)
{
    mpBuffer->writeValue(value);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readULong(uint32_t* pValue)
{
    mpBuffer->readValue(*pValue);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeULong(uint32_t value)
{
    mpBuffer->writeValue(value);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readDouble(double* pValue)
{
    mpBuffer->readValue(*pValue);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeDouble(double value)
{
    mpBuffer->writeValue(value);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readPoint2d(TyGePoint2d* pValue)
{
    readComponents<TyGePoint2d, 2>(*mpBuffer, *pValue);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writePoint2d(const TyGePoint2d& value)
{
    writeComponents<TyGePoint2d, 2>(*mpBuffer, value);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readPoint3d(TyGePoint3d* pValue)
{
    readComponents<TyGePoint3d, 3>(*mpBuffer, *pValue);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writePoint3d(const TyGePoint3d& value)
{
    writeComponents<TyGePoint3d, 3>(*mpBuffer, value);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readVector2d(TyGeVector2d* pValue)
{
    readComponents<TyGeVector2d, 2>(*mpBuffer, *pValue);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeVector2d(const TyGeVector2d& value)
{
    writeComponents<TyGeVector2d, 2>(*mpBuffer, value);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readVector3d(TyGeVector3d* pValue)
{
    readComponents<TyGeVector3d, 3>(*mpBuffer, *pValue);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeVector3d(const TyGeVector3d& value)
{
    writeComponents<TyGeVector3d, 3>(*mpBuffer, value);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::flush()
{
    // Nothing is held back to be flushed: write copies into the array at once.
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::readBytes(void* pDestination, int32_t count)
{
    // The test comes before the cast, which would turn a count of -1 into a huge unsigned size.
    if (count > 0)
        mpBuffer->read(pDestination, uint64_t(count));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus BufferFiler::writeBytes(const void* pSource, int32_t count)
{
    if (count > 0)
        mpBuffer->write(pSource, size_t(count));
    return Tyrn::eOk;
}

BufferFiler::~BufferFiler() = default;

size_t BufferFiler::bytesLeft() const
{
    return size_t(mpBuffer->bytesLeft());
}

const uint8_t* BufferFiler::lentBytes() const
{
    // Lets a caller read lent bytes in place, from the current position and for at most
    // bytesLeft() bytes. An owning buffer answers null, so callers need readBytes as a fallback.
    return mpBuffer->owns() ? nullptr : mpBuffer->data() + mpBuffer->position();
}

void BufferFiler::consumeLentBytes(size_t count)
{
    // To be called after reading through lentBytes, which does not move the position itself;
    // otherwise the next read would return the same bytes again.
    mpBuffer->skip(count);
}

}
