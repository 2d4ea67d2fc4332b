#pragma once
// The byte buffer of the exchange streams and the geometry filer over it. A reading buffer
// borrows a stretch of bytes and walks it with a cursor; a writing buffer owns a growing byte
// vector and appends. Values follow one another with no tags, alignment or padding: integers
// and doubles little-endian, booleans as 4-byte integers.
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeFiler.h"
#include "pal/TyArray.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the exchange streams are little-endian and are read in place");

namespace tybr {

class Buffer {
public:
    // The writing form: an empty vector with room for kReservedBytes.
    Buffer();
    // The reading form over `size` bytes at `pData`, which must outlive the buffer.
    Buffer(const void* pData, uint64_t size);
    // The writing form frees its vector; the reading form forgets the borrowed bytes.
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    static constexpr int kReservedBytes = 1024;

    bool owns() const { return mOwns != 0; }
    // The stream's bytes: the borrowed ones, or those written so far.
    const uint8_t* data() const;
    // The bytes of the stream: of the reading form the borrowed count, of the writing form
    // the count written.
    uint64_t size() const;
    uint64_t position() const { return mPosition; }
    uint64_t bytesLeft() const { return mSize - mPosition; }
    // The reading form's bytes from the cursor on, bytesLeft of them, for a reader that takes
    // values in place and then skips them.
    const uint8_t* cursor() const { return mpBytes + mPosition; }
    bool atEnd() const { return mPosition >= mSize; }

    // Copies the next `count` bytes into `pTarget` and advances. When they do not fit, the
    // target is left unchanged, the cursor moves to the end, so that every later read fails
    // the same way, and the buffer keeps the failure (eEndOfFile).
    bool read(void* pTarget, uint64_t count)
    {
        if (count > mSize - mPosition) {
            fail(Tyrn::eEndOfFile);
            return false;
        }
        if (count == 0)
            return true;
        std::memcpy(pTarget, mpBytes + mPosition, count);
        mPosition += count;
        return true;
    }
    // Taken through a local, so that the store to `value` cannot be mistaken for one to the cursor.
    template <class T> bool readValue(T& value)
    {
        T read;
        if (!this->read(&read, sizeof read))
            return false;
        value = read;
        return true;
    }
    // Moves the cursor over `count` bytes, by the rule of read.
    bool skip(uint64_t count)
    {
        if (count > mSize - mPosition) {
            fail(Tyrn::eEndOfFile);
            return false;
        }
        mPosition += count;
        return true;
    }
    // The next `count` bytes (at least one) of the reading form in place, the cursor moved past
    // them, for a reader that takes several values after one check; null, by the rule of read,
    // when they do not fit.
    const uint8_t* take(uint64_t count)
    {
        const uint8_t* pBytes = cursor();
        return skip(count) ? pBytes : nullptr;
    }

    // Refuses what the stream holds from here on: a reader that found a count or an object it
    // cannot accept parks the cursor at the end and keeps `status` (the first failure stays).
    void fail(Tyrn::ErrorStatus status);
    // eOk while every read has fitted and nothing was refused, else the first failure.
    Tyrn::ErrorStatus status() const { return mStatus; }

    // Appends `count` bytes at the end of the owned vector (writing form only).
    void write(const void* pSource, size_t count);
    template <class T> void writeValue(const T& value) { write(&value, sizeof(T)); }

private:
    const uint8_t* mpBytes = nullptr;        // the borrowed bytes (reading form)
    TyArray<uint8_t>* mpVector = nullptr;    // the owned bytes (writing form)
    uint64_t mSize = 0;
    uint64_t mPosition = 0;
    int32_t mOwns = 0;
    Tyrn::ErrorStatus mStatus = Tyrn::eOk;
};

// The host's geometry filer over a buffer: TyGeFileIO reads and writes geometry through it.
// Every operation answers 0, also when a read runs past the end; a short read shows as the
// value left unchanged and the cursor at the end, and bytesLeft tells TyGeFileIO how far it
// may trust a count.
class BufferFiler : public TyGeFiler {
public:
    explicit BufferFiler(Buffer* pBuffer) : mpBuffer(pBuffer) {}

    Tyrn::ErrorStatus readBool(bool* pValue) override;
    Tyrn::ErrorStatus writeBool(bool value) override;
    Tyrn::ErrorStatus readChar(char* pValue) override;
    Tyrn::ErrorStatus writeChar(char value) override;
    Tyrn::ErrorStatus readSChar(int8_t* pValue) override;
    Tyrn::ErrorStatus writeSChar(int8_t value) override;
    // The streams carry no wide characters: no bytes, the value unchanged.
    Tyrn::ErrorStatus readWChar(char16_t* pValue) override;
    Tyrn::ErrorStatus writeWChar(char16_t value) override;
    Tyrn::ErrorStatus readShort(int16_t* pValue) override;
    Tyrn::ErrorStatus writeShort(int16_t value) override;
    Tyrn::ErrorStatus readLong(int32_t* pValue) override;
    Tyrn::ErrorStatus writeLong(int32_t value) override;
    Tyrn::ErrorStatus readUChar(uint8_t* pValue) override;
    Tyrn::ErrorStatus writeUChar(uint8_t value) override;
    Tyrn::ErrorStatus readUShort(uint16_t* pValue) override;
    Tyrn::ErrorStatus writeUShort(uint16_t value) override;
    Tyrn::ErrorStatus readULong(uint32_t* pValue) override;
    Tyrn::ErrorStatus writeULong(uint32_t value) override;
    Tyrn::ErrorStatus readDouble(double* pValue) override;
    Tyrn::ErrorStatus writeDouble(double value) override;
    Tyrn::ErrorStatus readPoint2d(TyGePoint2d* pValue) override;
    Tyrn::ErrorStatus writePoint2d(const TyGePoint2d& value) override;
    Tyrn::ErrorStatus readPoint3d(TyGePoint3d* pValue) override;
    Tyrn::ErrorStatus writePoint3d(const TyGePoint3d& value) override;
    Tyrn::ErrorStatus readVector2d(TyGeVector2d* pValue) override;
    Tyrn::ErrorStatus writeVector2d(const TyGeVector2d& value) override;
    Tyrn::ErrorStatus readVector3d(TyGeVector3d* pValue) override;
    Tyrn::ErrorStatus writeVector3d(const TyGeVector3d& value) override;
    // Writes go straight into the vector: nothing is held back.
    Tyrn::ErrorStatus flush() override;
    // A negative count moves nothing.
    Tyrn::ErrorStatus readBytes(void* pDestination, int32_t count) override;
    Tyrn::ErrorStatus writeBytes(const void* pSource, int32_t count) override;
    ~BufferFiler() override;

    size_t bytesLeft() const override;
    // A reading buffer lends the bytes after its cursor; a writing one lends none.
    const uint8_t* lentBytes() const override;
    void consumeLentBytes(size_t count) override;

private:
    Buffer* mpBuffer;
};

}
