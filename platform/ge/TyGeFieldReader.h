#pragma once
// The reading side of TyGeFileIO: values taken from a filer with the first failure kept, every
// value and count checked against what the filer still holds before it is read or sized. The
// filer is asked for its bytes left once and the answer kept up to date as values are taken,
// which holds while this reader alone reads the filer (one TyGeFileIO call).
#include "ge/TyGeFiler.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector2d.h"
#include "ge/TyGeVector3d.h"

#include <cmath>
#include <cstddef>

class TyGeFieldReader {
public:
    explicit TyGeFieldReader(TyGeFiler* pFiler) : mpFiler(pFiler) {}

    Tyrn::ErrorStatus status() const { return mStatus; }
    bool ok() const { return mStatus == TyGeStatus::kOk; }
    // Keeps the first failure only: later reads of a failed object change nothing.
    void refuse(Tyrn::ErrorStatus status)
    {
        if (ok())
            mStatus = status;
    }

    int32_t readLong() { int32_t v = 0; read(4, [&] { return mpFiler->readLong(&v); }); return v; }
    double readDouble() { double v = 0.0; read(8, [&] { return mpFiler->readDouble(&v); }); return v; }
    bool readBool() { bool v = false; read(4, [&] { return mpFiler->readBool(&v); }); return v; }
    void read(TyGePoint3d& p) { read(24, [&] { return mpFiler->readPoint3d(&p); }); }
    void read(TyGeVector3d& v) { read(24, [&] { return mpFiler->readVector3d(&v); }); }
    void read(TyGePoint2d& p) { read(16, [&] { return mpFiler->readPoint2d(&p); }); }
    void read(TyGeVector2d& v) { read(16, [&] { return mpFiler->readVector2d(&v); }); }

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
            mKnowsBytesLeft = true;
        }
        return mBytesLeft;
    }

    template <class Read> void read(size_t bytes, Read readValue)
    {
        if (!ok())
            return;
        if (bytesLeft() < bytes) {
            mStatus = TyGeStatus::kEndOfFile;
            return;
        }
        mBytesLeft -= bytes;
        if (Tyrn::ErrorStatus es = readValue(); es != TyGeStatus::kOk)
            mStatus = es;
    }

    TyGeFiler* mpFiler;
    Tyrn::ErrorStatus mStatus = TyGeStatus::kOk;
    size_t mBytesLeft = 0;
    bool mKnowsBytesLeft = false;
};

namespace TyGeFieldCheck {

inline bool isFinite(const TyGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
inline bool isFinite(const TyGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool isFinite(const TyGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool isFinite(const TyGeVector2d& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}
