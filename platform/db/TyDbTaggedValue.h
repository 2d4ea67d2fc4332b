#pragma once
// The tags of the binary filer's values, as they stand in memory and in drawing files: one byte
// before each value, then the value's bytes in little-endian order (strings and byte blocks
// carry a 32-bit count first).
#include <cstdint>

enum class TyDbValueTag : uint8_t {
    kBool = 1,
    kInt8,
    kUInt8,
    kInt16,
    kUInt16,
    kInt32,
    kUInt32,
    kInt64,
    kUInt64,
    kDouble,
    kPoint2d,
    kPoint3d,
    kVector2d,
    kVector3d,
    kScale3d,
    kString,
    kBytes,
    kBinaryChunk,
    kHandle,
    kSoftPointerId,
    kHardPointerId,
    kSoftOwnershipId,
    kHardOwnershipId,
    kAddress,
};
