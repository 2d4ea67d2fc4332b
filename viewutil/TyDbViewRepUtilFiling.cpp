// The one on-disk form of GUIDs, 64-bit values and lists of them that every persistent class of
// the system files through: a reader anywhere accepts exactly what these writers produce.
#include "viewutil/TyDbViewRepUtilFiling.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyResbuf.h"
#include "viewutil/TyHvRecordReading.h"

namespace {

// The two halves of a value carry different group codes, high half first. The reader asks for them
// in the same order, so writer and reader must change together.
constexpr int kDxfHighHalf = 91;
constexpr int kDxfLowHalf = 92;

// Older drawing formats have no 64-bit field; their values travel as two 32-bit halves.
template <class Filer>
bool filesInHalves(const Filer* pFiler)
{
    // The call needs somewhere to put the maintenance release, but only the returned version
    // decides. The version kDHL_OldInt64Last itself still files in halves.
    TyDb::MaintenanceReleaseVersion maintenance;
    return pFiler->dwgVersion(maintenance) <= TyDb::kDHL_OldInt64Last;
}

uint32_t highHalf(uint64_t value)
{
    return uint32_t(value >> 32);
}

uint32_t lowHalf(uint64_t value)
{
    return uint32_t(value);
}

uint64_t joinedHalves(uint32_t high, uint32_t low)
{
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // Halves 5 and 7 join to 0x0000000500000007.
    return (uint64_t(high) << 32) | low;
}

// Reads the group due next and gives its integer value, whichever width its code carries. An
// item of another group is put back for the caller's next read.
Tyrn::ErrorStatus readIntegerGroup(TyDbDxfFiler* pFiler, int groupCode, int64_t& value)
{
    // On failure the caller's value stays as it was, because it is assigned only after the group
    // has been read.
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    // The value sits in the result member that fits the type of the group code, so the code picks
    // the member to read. Codes that are neither 64-bit nor 32-bit, the 8-bit and 16-bit ones
    // among them, use the short member.
    switch (tydbGroupCodeToType(groupCode)) {
    case TyDb::kDwgInt64:
        value = item.resval.mnInt64;
        break;
    case TyDb::kDwgInt32:
        value = item.resval.rlong;
        break;
    default:
        value = item.resval.rint;
        break;
    }
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::dwgOutGuid(TyDbDwgFiler* pFiler, const GUID& guid)
{
    // Filed field by field, not as a block of memory: 4 + 2 + 2 + 8 single bytes make the 16
    // bytes, and dwgInGuid reads them in the same order. The filer's status at the end stands for
    // all the writes.
    pFiler->writeUInt32(guid.Data1);
    pFiler->writeUInt16(guid.Data2);
    pFiler->writeUInt16(guid.Data3);
    for (const uint8_t byte : guid.Data4)
        pFiler->writeUInt8(byte);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepUtil::dwgOutUInt64(TyDbDwgFiler* pFiler, const uint64_t& value)
{
    if (!filesInHalves(pFiler)) {
        pFiler->writeUInt64(value);
        return pFiler->filerStatus();
    }
    // The low half is written only after the high half went through.
    if (pFiler->writeUInt32(highHalf(value)) == Tyrn::eOk)
        pFiler->writeUInt32(lowHalf(value));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepUtil::dwgOutUInt64Vector(TyDbDwgFiler* pFiler, const std::vector<uint64_t>& values)
{
    // The count goes first as 32 bits, then the elements, each in the form the drawing version
    // calls for. In the older form a list holding only 5 files as 1, 0, 5.
    pFiler->writeUInt32(uint32_t(values.size()));
    for (const uint64_t& value : values)
        dwgOutUInt64(pFiler, value);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepUtil::dwgInGuid(TyDbDwgFiler* pFiler, GUID& guid)
{
    // After a failed read the filer's status is kept and later reads leave their fields alone.
    pFiler->readUInt32(&guid.Data1);
    pFiler->readUInt16(&guid.Data2);
    pFiler->readUInt16(&guid.Data3);
    for (uint8_t& byte : guid.Data4)
        pFiler->readUInt8(&byte);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepUtil::dwgInUInt64(TyDbDwgFiler* pFiler, uint64_t& value)
{
    if (!filesInHalves(pFiler)) {
        // Read into a local first, so a failed read leaves the caller's value alone. The branch
        // for halves does the same and joins them only when both have arrived.
        uint64_t whole = 0;
        if (pFiler->readUInt64(&whole) == Tyrn::eOk)
            value = whole;
        return pFiler->filerStatus();
    }
    uint32_t high = 0;
    uint32_t low = 0;
    if (pFiler->readUInt32(&high) == Tyrn::eOk && pFiler->readUInt32(&low) == Tyrn::eOk)
        value = joinedHalves(high, low);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepUtil::dwgInUInt64Vector(TyDbDwgFiler* pFiler, std::vector<uint64_t>& values)
{
    // Emptied before the count is read, so a failure there returns an empty list. When an element
    // fails, the ones read before it stay in the list, and the status tells the caller that it is
    // incomplete.
    values.clear();
    uint32_t count = 0;
    if (pFiler->readUInt32(&count) != Tyrn::eOk)
        return pFiler->filerStatus();
    // The count comes from the drawing and sizes nothing: the list grows as its elements arrive.
    if (tyhvCheckDwgCount(pFiler, count) != Tyrn::eOk)
        return pFiler->filerStatus();
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t value = 0;
        if (dwgInUInt64(pFiler, value) != Tyrn::eOk)
            break;
        values.push_back(value);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepUtil::dxfOutGuid(TyDbDxfFiler* pFiler, const GUID& guid)
{
    pFiler->writeUInt32(TyDb::kDxfInt32, guid.Data1);
    pFiler->writeUInt16(TyDb::kDxfInt16, guid.Data2);
    pFiler->writeUInt16(TyDb::kDxfInt16, guid.Data3);
    // Bytes travel as signed 8-bit values: 0xFF is written as -1, and the cast to uint8_t in
    // dxfInGuid turns it back into 0xFF.
    for (const uint8_t byte : guid.Data4)
        pFiler->writeInt8(TyDb::kDxfInt8, int8_t(byte));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepUtil::dxfOutUInt64(TyDbDxfFiler* pFiler, const uint64_t& value)
{
    if (!filesInHalves(pFiler)) {
        // The signed cast keeps the bit pattern, so a value with its top bit set is written as a
        // negative number and dxfInUInt64 casts it back.
        pFiler->writeInt64(TyDb::kDxfInt64, int64_t(value));
        return pFiler->filerStatus();
    }
    if (pFiler->writeUInt32(kDxfHighHalf, highHalf(value)) == Tyrn::eOk)
        pFiler->writeUInt32(kDxfLowHalf, lowHalf(value));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepUtil::dxfOutUInt64Vector(TyDbDxfFiler* pFiler, const std::vector<uint64_t>& values)
{
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(values.size()));
    for (const uint64_t& value : values)
        dxfOutUInt64(pFiler, value);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepUtil::dxfInGuid(TyDbDxfFiler* pFiler, GUID& guid)
{
    // One 64-bit variable serves every field, and each cast keeps only the bits of its field, so a
    // 16-bit part that arrives as -1 becomes 0xFFFF. Fields are stored as they are read; after a
    // failure the GUID may be partly new.
    int64_t field = 0;
    if (const Tyrn::ErrorStatus es = readIntegerGroup(pFiler, TyDb::kDxfInt32, field); es != Tyrn::eOk)
        return es;
    guid.Data1 = uint32_t(field);
    if (const Tyrn::ErrorStatus es = readIntegerGroup(pFiler, TyDb::kDxfInt16, field); es != Tyrn::eOk)
        return es;
    guid.Data2 = uint16_t(field);
    if (const Tyrn::ErrorStatus es = readIntegerGroup(pFiler, TyDb::kDxfInt16, field); es != Tyrn::eOk)
        return es;
    guid.Data3 = uint16_t(field);
    for (uint8_t& byte : guid.Data4) {
        if (const Tyrn::ErrorStatus es = readIntegerGroup(pFiler, TyDb::kDxfInt8, field); es != Tyrn::eOk)
            return es;
        byte = uint8_t(field);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepUtil::dxfInUInt64(TyDbDxfFiler* pFiler, uint64_t& value)
{
    if (!filesInHalves(pFiler)) {
        int64_t whole = 0;
        if (const Tyrn::ErrorStatus es = readIntegerGroup(pFiler, TyDb::kDxfInt64, whole); es != Tyrn::eOk)
            return es;
        value = uint64_t(whole);
        return pFiler->filerStatus();
    }
    int64_t high = 0;
    int64_t low = 0;
    if (const Tyrn::ErrorStatus es = readIntegerGroup(pFiler, kDxfHighHalf, high); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readIntegerGroup(pFiler, kDxfLowHalf, low); es != Tyrn::eOk)
        return es;
    // The casts drop the sign extension of a half read as negative: a low half of -1 becomes
    // 0xFFFFFFFF and adds nothing to the upper half.
    value = joinedHalves(uint32_t(high), uint32_t(low));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepUtil::dxfInUInt64Vector(TyDbDxfFiler* pFiler, std::vector<uint64_t>& values)
{
    int64_t count = 0;
    if (const Tyrn::ErrorStatus es = readIntegerGroup(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    // Refused before the list is cleared, so a negative count, like a count that cannot be read,
    // leaves the caller's old values in place, unlike dwgInUInt64Vector.
    if (count < 0)
        return Tyrn::eNegativeCount;
    // The count comes from the drawing and sizes nothing: the list grows as its elements arrive.
    values.clear();
    // Each pass takes one group, or two where the version files in halves. A missing or foreign
    // group ends the read with its error, and the elements already read stay in the list.
    for (int64_t i = 0; i < count; ++i) {
        uint64_t value = 0;
        if (const Tyrn::ErrorStatus es = dxfInUInt64(pFiler, value); es != Tyrn::eOk)
            return es;
        values.push_back(value);
    }
    return pFiler->filerStatus();
}
