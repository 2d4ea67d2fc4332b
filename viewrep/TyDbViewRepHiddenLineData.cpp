/*
 * Owns a private copy of a projection result's bytes, so the caller's buffer may go once the
 * object is built. A failed or empty copy leaves no buffer.
 */
#include "viewrep/TyDbViewRepHiddenLineData.h"

#include <cstring>
#include <new>

TyDbViewRepHiddenLineData::TyDbViewRepHiddenLineData(const uint8_t* pBuffer, uint64_t size)
{
    copyFrom(pBuffer, size);
}

TyDbViewRepHiddenLineData::TyDbViewRepHiddenLineData(const TyDbViewRepHiddenLineData& other)
{
    copyFrom(other.mpBuffer, other.mSize);
}

TyDbViewRepHiddenLineData& TyDbViewRepHiddenLineData::operator=(const TyDbViewRepHiddenLineData& other)
{
    if (this == &other)
        return *this;
    release();
    copyFrom(other.mpBuffer, other.mSize);
    return *this;
}

TyDbViewRepHiddenLineData::~TyDbViewRepHiddenLineData()
{
    release();
}

// Does not free an earlier buffer, so assignment must call release() first. The size is set last,
// after the bytes are in place.
void TyDbViewRepHiddenLineData::copyFrom(const uint8_t* pBuffer, uint64_t size)
{
    if (!pBuffer || size == 0)
        return;
    // A result too large for memory is an empty result here: nothing may throw out of the module.
    mpBuffer = new (std::nothrow) uint8_t[size_t(size)];
    if (!mpBuffer)
        return;
    std::memcpy(mpBuffer, pBuffer, size_t(size));
    mSize = size;
}

void TyDbViewRepHiddenLineData::release()
{
    delete[] mpBuffer;
    mpBuffer = nullptr;
    mSize = 0;
}
