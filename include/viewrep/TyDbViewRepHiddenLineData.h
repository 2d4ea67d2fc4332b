#pragma once
// One projection result of the engine: a byte buffer that every object owns a copy of, so that
// each one frees exactly its own bytes.
#include "TyHvExport.h"

#include <cstdint>

class TYHV_EXPORT TyDbViewRepHiddenLineData {
public:
    // Copies `size` bytes from `pBuffer`. A null buffer, or one whose copy cannot be allocated,
    // gives an empty result.
    TyDbViewRepHiddenLineData(const uint8_t* pBuffer, uint64_t size);
    TyDbViewRepHiddenLineData(const TyDbViewRepHiddenLineData& other);
    TyDbViewRepHiddenLineData& operator=(const TyDbViewRepHiddenLineData& other);
    ~TyDbViewRepHiddenLineData();

    // Null for an empty result.
    const uint8_t* buffer() const { return mpBuffer; }
    uint64_t bufferSize() const { return mSize; }

private:
    void copyFrom(const uint8_t* pBuffer, uint64_t size);
    void release();

    uint8_t* mpBuffer = nullptr;
    uint64_t mSize = 0;
};
