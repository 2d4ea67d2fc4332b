#pragma once
// The reading side of TyGeFileIO: values taken from a filer with the first failure kept, every
// value and count checked against what the filer still holds before it is read or sized. The
// filer is asked for its bytes left once and the answer kept up to date as values are taken,
// which holds while this reader alone reads the filer (one TyGeFileIO call). A filer that lends
// its bytes has the values taken from them in place, under the same check, and is moved past
// those taken when the reader ends; an object of a fixed size is then checked once as a whole
// and its values taken with no check of their own.
#include "ge/TyGeFiler.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector2d.h"
#include "ge/TyGeVector3d.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Takes the coordinates of a point or vector from bytes in the filer's byte form, which is the
// value's own layout: its doubles in order.
template <int Dim, class Value> void takeComponents(Value& value, const uint8_t* pBytes)
{
    static_assert(std::is_trivially_copyable_v<Value> && sizeof(Value) == Dim * sizeof(double));
    std::memcpy(&value, pBytes, sizeof(Value));
}

// The values of one object of a fixed size, taken in place from lent bytes that were checked to
// hold the whole of it: a value needs no check of its own. It reads like TyGeFieldReader, so
// that one reading of an object's fields serves both.
class TyGeLentFields {
public:
    TyGeLentFields(const uint8_t* pBytes, size_t size) : mpBytes(pBytes), mpEnd(pBytes + size) {}

    Tyrn::ErrorStatus status() const { return mStatus; }
    bool ok() const { return mStatus == TyGeStatus::kOk; }
    void refuse(Tyrn::ErrorStatus status)
    {
        if (ok())
            mStatus = status;
    }

    int32_t readLong() { return take<int32_t>(); }
    double readDouble() { return take<double>(); }
    bool readBool() { return take<int32_t>() != 0; }
    void read(TyGePoint3d& p) { takeComponents<3>(p, advance(24)); }
    void read(TyGeVector3d& v) { takeComponents<3>(v, advance(24)); }
    void read(TyGePoint2d& p) { takeComponents<2>(p, advance(16)); }
    void read(TyGeVector2d& v) { takeComponents<2>(v, advance(16)); }

private:
    // The bytes of the next value; the object's fixed size covers them all.
    const uint8_t* advance(size_t bytes)
    {
        assert(bytes <= size_t(mpEnd - mpBytes) && "an object read more than its fixed size");
        const uint8_t* pValue = mpBytes;
        mpBytes += bytes;
        return pValue;
    }
    template <class T> T take()
    {
        T value;
        std::memcpy(&value, advance(sizeof value), sizeof value);
        return value;
    }

    const uint8_t* mpBytes;
    const uint8_t* mpEnd;
    Tyrn::ErrorStatus mStatus = TyGeStatus::kOk;
};

class TyGeFieldReader {
public:
    explicit TyGeFieldReader(TyGeFiler* pFiler) : mpFiler(pFiler) {}
    // A reader of `size` bytes at `pBytes` in the filer's byte form, as lent by a filer.
    TyGeFieldReader(const uint8_t* pBytes, size_t size) : mBytesLeft(size), mKnowsBytesLeft(true), mpLent(pBytes) {}
    ~TyGeFieldReader()
    {
        if (mpFiler && mLentTaken > 0)
            mpFiler->consumeLentBytes(mLentTaken);
    }
    TyGeFieldReader(const TyGeFieldReader&) = delete;
    TyGeFieldReader& operator=(const TyGeFieldReader&) = delete;

    Tyrn::ErrorStatus status() const { return mStatus; }
    bool ok() const { return mStatus == TyGeStatus::kOk; }
    // The lent bytes the values read so far took.
    size_t lentTaken() const { return mLentTaken; }
    // Keeps the first failure only: later reads of a failed object change nothing.
    void refuse(Tyrn::ErrorStatus status)
    {
        if (ok())
            mStatus = status;
    }

    int32_t readLong()
    {
        int32_t v = 0;
        read(4, [&] { return mpFiler->readLong(&v); }, [&](const uint8_t* p) { std::memcpy(&v, p, 4); });
        return v;
    }
    double readDouble()
    {
        double v = 0.0;
        read(8, [&] { return mpFiler->readDouble(&v); }, [&](const uint8_t* p) { std::memcpy(&v, p, 8); });
        return v;
    }
    bool readBool()
    {
        bool v = false;
        read(4, [&] { return mpFiler->readBool(&v); }, [&](const uint8_t* p) {
            int32_t stored = 0;
            std::memcpy(&stored, p, 4);
            v = stored != 0;
        });
        return v;
    }
    void read(TyGePoint3d& p)
    {
        read(24, [&] { return mpFiler->readPoint3d(&p); }, [&](const uint8_t* b) { takeComponents<3>(p, b); });
    }
    void read(TyGeVector3d& v)
    {
        read(24, [&] { return mpFiler->readVector3d(&v); }, [&](const uint8_t* b) { takeComponents<3>(v, b); });
    }
    void read(TyGePoint2d& p)
    {
        read(16, [&] { return mpFiler->readPoint2d(&p); }, [&](const uint8_t* b) { takeComponents<2>(p, b); });
    }
    void read(TyGeVector2d& v)
    {
        read(16, [&] { return mpFiler->readVector2d(&v); }, [&](const uint8_t* b) { takeComponents<2>(v, b); });
    }

    // The fields of an object that takes `bytes`, read by `readFields` (called with the reader to
    // take them from, answering whether the object was read and sound): in place with one check
    // when the filer lends that many bytes, else value by value, which ends at the same place
    // and refuses a short or damaged object the same way.
    template <class ReadFields> bool readFixedSize(size_t bytes, ReadFields readFields)
    {
        if (!ok() || bytesLeft() < bytes || !mpLent)
            return readFields(*this);
        TyGeLentFields fields(mpLent + mLentTaken, bytes);
        mLentTaken += bytes;
        mBytesLeft -= bytes;
        const bool read = readFields(fields);
        refuse(fields.status());
        return read;
    }

    // A count of elements that follow, each of at least `elementBytes`: refused as damaged when
    // below `minimum` or when that many elements cannot fit in what is left; 0 after a failure.
    int readCount(size_t elementBytes, int minimum)
    {
        int32_t n = readLong();
        if (!ok())
            return 0;
        if (n < minimum || size_t(n) > bytesLeft() / elementBytes) {
            refuse(TyGeStatus::kInvalidInput);
            return 0;
        }
        return n;
    }

private:
    size_t bytesLeft()
    {
        if (!mKnowsBytesLeft) {
            mBytesLeft = mpFiler->bytesLeft();
            mpLent = mpFiler->lentBytes();
            mKnowsBytesLeft = true;
        }
        return mBytesLeft;
    }

    // One value of `bytes` in the filer's byte form: decoded in place from lent bytes, else
    // read from the filer.
    template <class Read, class Decode> void read(size_t bytes, Read readValue, Decode decode)
    {
        if (!ok())
            return;
        if (bytesLeft() < bytes) {
            mStatus = TyGeStatus::kEndOfFile;
            return;
        }
        mBytesLeft -= bytes;
        if (mpLent) {
            decode(mpLent + mLentTaken);
            mLentTaken += bytes;
            return;
        }
        if (Tyrn::ErrorStatus es = readValue(); es != TyGeStatus::kOk)
            mStatus = es;
    }

    TyGeFiler* mpFiler = nullptr;
    Tyrn::ErrorStatus mStatus = TyGeStatus::kOk;
    size_t mBytesLeft = 0;
    bool mKnowsBytesLeft = false;
    const uint8_t* mpLent = nullptr;
    size_t mLentTaken = 0;
};

namespace TyGeFieldCheck {

inline bool isFinite(const TyGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
inline bool isFinite(const TyGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool isFinite(const TyGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool isFinite(const TyGeVector2d& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Zero for a finite value, NaN for one with an infinite or NaN coordinate: x - x is 0 for a
// finite x and NaN otherwise, and a NaN carries through the sum.
inline double finiteZero(double v) { return v - v; }
inline double finiteZero(const TyGePoint3d& p) { return (p.x - p.x) + (p.y - p.y) + (p.z - p.z); }
inline double finiteZero(const TyGePoint2d& p) { return (p.x - p.x) + (p.y - p.y); }

// Every value finite, found in one pass with no test per coordinate.
template <class... Values> bool allFinite(const Values&... values)
{
    return (finiteZero(values) + ...) == 0.0;
}

}
