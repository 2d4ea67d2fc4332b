#pragma once
// The reading side of TyGeFileIO: values taken from a filer with the first failure kept, every
// value and count checked against what the filer still holds before it is read or sized. The
// filer is asked for its bytes left once and the answer kept up to date as values are taken,
// which holds while this reader alone reads the filer (one TyGeFileIO call). A filer that lends
// its bytes has the values taken from them in place, under the same check, and is moved past
// those taken when the reader ends.
#include "ge/TyGeFiler.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector2d.h"
#include "ge/TyGeVector3d.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Takes the coordinates of a point or vector from bytes in the filer's byte form.
template <int Dim, class Value> void takeComponents(Value& value, const uint8_t* pBytes)
{
    double coordinates[Dim];
    std::memcpy(coordinates, pBytes, sizeof coordinates);
    for (int k = 0; k < Dim; ++k)
        value[k] = coordinates[k];
}

class TyGeFieldReader {
public:
    explicit TyGeFieldReader(TyGeFiler* pFiler) : mpFiler(pFiler) {}
    ~TyGeFieldReader()
    {
        if (mLentTaken > 0)
            mpFiler->consumeLentBytes(mLentTaken);
    }
    TyGeFieldReader(const TyGeFieldReader&) = delete;
    TyGeFieldReader& operator=(const TyGeFieldReader&) = delete;

    Tyrn::ErrorStatus status() const { return mStatus; }
    bool ok() const { return mStatus == TyGeStatus::kOk; }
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

    TyGeFiler* mpFiler;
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

}
