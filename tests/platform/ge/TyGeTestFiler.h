/*
 * Keeps an untagged byte stream in memory: writes append at the end through put, and reads copy
 * from a separate position through take, apart from wide characters, which leave both as they are.
 * Since nothing marks the type or width of a value, reads have to follow the order and types of
 * the writes. Writing does not move the read position, so a filer just written can be read from
 * its start. Bytes can also be taken directly, by reading at lentBytes and then calling
 * consumeLentBytes.
 */
#pragma once
// A filer of the geometry tests: values as their little-endian bytes in a vector, read back
// from the start, with the bytes left reported (or not, to stand for a filer that cannot tell).
#include "ge/TyGeFiler.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector2d.h"
#include "ge/TyGeVector3d.h"

#include <cstring>
#include <vector>

class TestByteFiler : public TyGeFiler {
public:
    TestByteFiler() = default;
    // With reportsBytesLeft false, bytesLeft gives the base class's answer instead of the real
    // count.
    explicit TestByteFiler(std::vector<uint8_t> bytes, bool reportsBytesLeft = true)
        : mBytes(std::move(bytes)), mReportsBytesLeft(reportsBytesLeft)
    {
    }
    // A filer that lends its bytes instead of handing values one by one.
    static TestByteFiler lending(std::vector<uint8_t> bytes)
    {
        TestByteFiler filer(std::move(bytes));
        filer.mLends = true;
        return filer;
    }

    const std::vector<uint8_t>& bytes() const { return mBytes; }
    size_t position() const { return mPosition; }

    // A bool takes four bytes, as an int32_t. A read past the end gives false, because v starts at
    // 0, whereas the other reads leave the caller's value as it was.
    Tyrn::ErrorStatus readBool(bool* p) override { int32_t v = 0; take(&v, 4); *p = v != 0; return ok(); }
    Tyrn::ErrorStatus writeBool(bool v) override { int32_t i = v ? 1 : 0; put(&i, 4); return ok(); }
    Tyrn::ErrorStatus readChar(char* p) override { take(p, 1); return ok(); }
    Tyrn::ErrorStatus writeChar(char v) override { put(&v, 1); return ok(); }
    Tyrn::ErrorStatus readSChar(int8_t* p) override { take(p, 1); return ok(); }
    Tyrn::ErrorStatus writeSChar(int8_t v) override { put(&v, 1); return ok(); }
    Tyrn::ErrorStatus readWChar(char16_t*) override { return ok(); }
    Tyrn::ErrorStatus writeWChar(char16_t) override { return ok(); }
    Tyrn::ErrorStatus readShort(int16_t* p) override { take(p, 2); return ok(); }
    Tyrn::ErrorStatus writeShort(int16_t v) override { put(&v, 2); return ok(); }
    Tyrn::ErrorStatus readLong(int32_t* p) override { take(p, 4); return ok(); }
    Tyrn::ErrorStatus writeLong(int32_t v) override { put(&v, 4); return ok(); }
    Tyrn::ErrorStatus readUChar(uint8_t* p) override { take(p, 1); return ok(); }
    Tyrn::ErrorStatus writeUChar(uint8_t v) override { put(&v, 1); return ok(); }
    Tyrn::ErrorStatus readUShort(uint16_t* p) override { take(p, 2); return ok(); }
    Tyrn::ErrorStatus writeUShort(uint16_t v) override { put(&v, 2); return ok(); }
    Tyrn::ErrorStatus readULong(uint32_t* p) override { take(p, 4); return ok(); }
    Tyrn::ErrorStatus writeULong(uint32_t v) override { put(&v, 4); return ok(); }
    Tyrn::ErrorStatus readDouble(double* p) override { take(p, 8); return ok(); }
    Tyrn::ErrorStatus writeDouble(double v) override { put(&v, 8); return ok(); }
    // Each coordinate is taken on its own, so the bytes match those of separate doubles. With only
    // 8 bytes left, x is read and y keeps its old value.
    Tyrn::ErrorStatus readPoint2d(TyGePoint2d* p) override { take(&p->x, 8); take(&p->y, 8); return ok(); }
    Tyrn::ErrorStatus writePoint2d(const TyGePoint2d& v) override { put(&v.x, 8); put(&v.y, 8); return ok(); }
    Tyrn::ErrorStatus readPoint3d(TyGePoint3d* p) override { take(&p->x, 8); take(&p->y, 8); take(&p->z, 8); return ok(); }
    Tyrn::ErrorStatus writePoint3d(const TyGePoint3d& v) override { put(&v.x, 8); put(&v.y, 8); put(&v.z, 8); return ok(); }
    Tyrn::ErrorStatus readVector2d(TyGeVector2d* p) override { take(&p->x, 8); take(&p->y, 8); return ok(); }
    Tyrn::ErrorStatus writeVector2d(const TyGeVector2d& v) override { put(&v.x, 8); put(&v.y, 8); return ok(); }
    Tyrn::ErrorStatus readVector3d(TyGeVector3d* p) override { take(&p->x, 8); take(&p->y, 8); take(&p->z, 8); return ok(); }
    Tyrn::ErrorStatus writeVector3d(const TyGeVector3d& v) override { put(&v.x, 8); put(&v.y, 8); put(&v.z, 8); return ok(); }
    Tyrn::ErrorStatus flush() override { return ok(); }
    Tyrn::ErrorStatus readBytes(void* p, int32_t n) override { take(p, size_t(n)); return ok(); }
    Tyrn::ErrorStatus writeBytes(const void* p, int32_t n) override { put(p, size_t(n)); return ok(); }

    // The subtraction relies on the position never passing the end of the bytes, or the unsigned
    // result would wrap round to a huge count.
    size_t bytesLeft() const override
    {
        return mReportsBytesLeft ? mBytes.size() - mPosition : TyGeFiler::bytesLeft();
    }
    // Points at the next unread byte, or is null when this filer does not lend. The bytes stay
    // owned by the vector, so a later write may move them and leave the pointer dangling.
    const uint8_t* lentBytes() const override { return mLends ? mBytes.data() + mPosition : nullptr; }
    // Called after the caller has used bytes at lentBytes. The count is not checked here and must
    // not exceed the bytes that remain.
    void consumeLentBytes(size_t count) override { mPosition += count; }

private:
    // The status is the same for a short read, which shows only in the unchanged value and in the
    // position standing at the end.
    static Tyrn::ErrorStatus ok() { return TyGeStatus::kOk; }
    void put(const void* p, size_t n)
    {
        const auto* pBytes = static_cast<const uint8_t*>(p);
        mBytes.insert(mBytes.end(), pBytes, pBytes + n);
    }
    // A read past the end leaves the value alone, as the host's byte filers do.
    void take(void* p, size_t n)
    {
        // A short read uses up the rest: with 10 bytes and the position at 8, a 4-byte read copies
        // nothing and moves to 10, so later reads of values fail too, even one-byte ones.
        if (mPosition + n > mBytes.size()) {
            mPosition = mBytes.size();
            return;
        }
        std::memcpy(p, mBytes.data() + mPosition, n);
        mPosition += n;
    }

    std::vector<uint8_t> mBytes;
    // Offset of the next byte to read; it is not touched by writes.
    size_t mPosition = 0;
    bool mReportsBytesLeft = true;
    bool mLends = false;
};
