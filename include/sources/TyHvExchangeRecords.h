#pragma once
// The records of the exchange files the projection engine reads ("Halvorn_OccInfo.hvi" and the
// fix-up file "Halvorn_OccInfo_Fixup.hvi"), and their writers. Every file is a flat sequence of
// little-endian values with no header, magic, padding or alignment.
#include "TyHvExport.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyArray.h"
#include "win/TyWinTypes.h"

#include <cstdint>

namespace tybr {

class Buffer;

// One body the engine is to load: its revision GUID, its persistent handle (for a cloud design
// its entity id) and its extents.
struct DWGBodyRecord {
    GUID guid{};
    uint64_t handle = 0;
    TyGePoint3d minPoint;
    TyGePoint3d maxPoint;
};

// What an occurrence's change code says about it.
enum OccurrenceChange : uint32_t {
    kOccurrenceUnchanged = 1,   // listed only because its body is written again
    kOccurrenceAdded = 2,
    kOccurrenceRemoved = 3,
    kOccurrenceChanged = 4,
};

// One instance of a body: the handles of the block references from model space down to it
// (for a cloud design the entity ids of its path followed by the body's), the body, the
// transform from the body's block to model space and its change code. The body source type and
// the normal travel with the record but are written to no file.
struct DWGBodyOccurrence {
    TyArray<uint64_t> path;
    uint64_t bodyHandle = 0;
    GUID guid{};
    TyGeMatrix3d transform;
    uint32_t changeCode = kOccurrenceUnchanged;
    int32_t bodySourceType = -1;
    TyGeVector3d normal{0.0, 0.0, 0.0};
};

// A record before and after the ids of a copied drawing were remapped.
struct DWGBodyRecordPair {
    DWGBodyRecord before;
    DWGBodyRecord after;
};
struct DWGBodyOccurrencePair {
    DWGBodyOccurrence before;
    DWGBodyOccurrence after;
};

using DWGBodyRecordArray = TyArray<DWGBodyRecord>;
using DWGBodyOccurrenceArray = TyArray<DWGBodyOccurrence, TyArrayObjectCopyReallocator<DWGBodyOccurrence>>;
using DWGBodyRecordPairArray = TyArray<DWGBodyRecordPair>;
using DWGBodyOccurrencePairArray = TyArray<DWGBodyOccurrencePair, TyArrayObjectCopyReallocator<DWGBodyOccurrencePair>>;

// The whole of an occurrence-information file.
struct DWGOccurrenceInfo {
    uint32_t unitFlag = 0;   // the drawing's measurement: 0 English, 1 metric
    DWGBodyRecordArray bodies;
    DWGBodyOccurrenceArray occurrences;
};

// What a fix-up file lists: the body records, then the occurrences, whose ids changed.
struct DWGOccurrenceFixup {
    DWGBodyRecordPairArray bodies;
    DWGBodyOccurrencePairArray occurrences;
};

// A GUID as one flag byte: 1 for the null GUID and nothing more; 0 followed by its 16 bytes in
// memory order (Data1, Data2, Data3, then Data4).
TYHV_EXPORT void writeOptionalGuid(Buffer& buffer, const GUID& guid);
// A 4x4 matrix as two 16-bit masks over its entries (row by row, bit 4r + c) and the doubles of
// the entries they do not name: an entry in mask A only is 1, in mask B only 0 (also -0), in
// both -1; every other entry follows as a double, in entry order. The identity takes 4 bytes.
TYHV_EXPORT void writeCompactMatrix(Buffer& buffer, const TyGeMatrix3d& matrix);
// A body record: GUID field, handle, minimum and maximum point.
TYHV_EXPORT void writeBodyRecord(Buffer& buffer, const DWGBodyRecord& record);
// An occurrence: path count and handles, body handle, GUID field, compact transform, change code.
TYHV_EXPORT void writeBodyOccurrence(Buffer& buffer, const DWGBodyOccurrence& occurrence);
// The occurrence-information file: unit flag, body count and records, occurrence count and
// records.
TYHV_EXPORT void writeOccurrenceInfo(Buffer& buffer, const DWGOccurrenceInfo& info);
// The fix-up file: body pair count and pairs, occurrence pair count and pairs, each pair the
// record before and the record after.
TYHV_EXPORT void writeOccurrenceFixup(Buffer& buffer, const DWGOccurrenceFixup& fixup);

}
