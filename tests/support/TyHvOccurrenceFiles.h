#pragma once
// A reader of the files handed to the projection engine for model-space and cloud-design views
// (the occurrence-information file and the fix-up file written after a clone), for golden checks:
// the bytes decoded whole into plain records, and a line-per-record description to compare or
// print. The layouts, all little-endian without padding:
//   GUID field: u8 1 for the null GUID (nothing follows), else 0 and the 16 bytes (Data1 u32,
//     Data2 u16, Data3 u16, the 8 bytes of Data4);
//   compact matrix: u16 mask A, u16 mask B, then an f64 for every entry i (row-major, i = 4r + c)
//     whose bit is clear in both; A only is 1.0, B only 0.0, both -1.0;
//   body record: GUID field, u64 handle, minimum and maximum point (three f64 each);
//   occurrence record: u32 n, n u64 path handles, u64 body handle, GUID field, compact matrix of
//     the transform, u32 change code;
//   occurrence information: u32 unit flag, u32 body count and the body records, u32 occurrence
//     count and the occurrence records;
//   fix-up: u32 body pair count and per pair the records before and after, u32 occurrence pair
//     count and the pairs the same way.
#include "win/TyWinTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TyHvFiledBody {
    std::optional<GUID> guid;  // none for the null GUID
    uint64_t handle = 0;
    std::array<double, 3> minPoint = {};
    std::array<double, 3> maxPoint = {};
};

struct TyHvFiledOccurrence {
    std::vector<uint64_t> path;
    uint64_t bodyHandle = 0;
    std::optional<GUID> guid;
    std::array<double, 16> transform = {};
    uint32_t changeCode = 0;
};

struct TyHvOccurrenceInfo {
    uint32_t unitFlag = 0;
    std::vector<TyHvFiledBody> bodies;
    std::vector<TyHvFiledOccurrence> occurrences;
};

struct TyHvOccurrenceFixup {
    std::vector<std::pair<TyHvFiledBody, TyHvFiledBody>> bodies;
    std::vector<std::pair<TyHvFiledOccurrence, TyHvFiledOccurrence>> occurrences;
};

// Decode the bytes whole: false, with `error` saying what was wrong at which byte offset, for
// bytes that end early, a count the bytes left cannot hold, or bytes left over.
bool tyhvReadOccurrenceInfo(const std::vector<uint8_t>& bytes, TyHvOccurrenceInfo& info, std::string& error);
bool tyhvReadOccurrenceFixup(const std::vector<uint8_t>& bytes, TyHvOccurrenceFixup& fixup, std::string& error);

// The bytes of a file (empty when it cannot be read), by POSIX path.
std::vector<uint8_t> tyhvFileBytes(const std::string& posixPath);

// One line per record, for golden texts and for printing:
//   "unit 1", "body {GUID} h=1A min=(0,0,0) max=(1,2,3)",
//   "occ code=4 path=[2A,2F] body=1A {GUID} t=[1,0,0,10;0,1,0,0;0,0,1,0;0,0,0,1]";
// handles in upper-case hexadecimal, the null GUID as "{null}", numbers as %g writes them.
std::string tyhvDescribe(const TyHvOccurrenceInfo& info);
std::string tyhvDescribe(const TyHvOccurrenceFixup& fixup);
