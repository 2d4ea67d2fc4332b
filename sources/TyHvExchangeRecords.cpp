// The byte layout of the exchange files the projection engine reads.
#include "sources/TyHvExchangeRecords.h"

#include "ge/TyGeFileIO.h"
#include "viewutil/TyHvBuffer.h"

namespace tybr {

namespace {

bool isNullGuid(const GUID& guid)
{
    // GUID{} is zero-filled, so a GUID counts as null only when all its bytes are zero.
    const GUID null{};
    return std::memcmp(&guid, &null, sizeof(GUID)) == 0;
}

// Exact comparisons: only these values travel as mask bits, anything else as its double.
bool isUnitMagnitude(double value)
{
    return value == 1.0 || value == -1.0;
}

// Minus one passes this test as well as isUnitMagnitude, and that overlap is what gives it its own
// mask pattern. Negative zero compares equal to 0.0, so its sign is not kept.
bool isZeroOrMinusOne(double value)
{
    return value == 0.0 || value == -1.0;
}

void writePoint(Buffer& buffer, const TyGePoint3d& point)
{
    // The filer appends to the same buffer, and the fixed library version pins the layout of the
    // point whatever version the rest of the program uses.
    BufferFiler filer(&buffer);
    TyGeFileIO::outFields(&filer, point, TyGeLibVersion::kRelease0_95);
}

// Counts go out as 32 bits whatever type length() returns, ahead of the items, so a reader knows
// how many follow.
template <class Array> void writeCount(Buffer& buffer, const Array& items)
{
    buffer.writeValue(uint32_t(items.length()));
}

}

// A null GUID takes one byte, the flag 1. Any other is the flag 0 followed by its fields, written
// one by one in declaration order.
void writeOptionalGuid(Buffer& buffer, const GUID& guid)
{
    const uint8_t isNull = isNullGuid(guid) ? 1 : 0;
    buffer.writeValue(isNull);
    if (isNull)
        return;
    buffer.writeValue(guid.Data1);
    buffer.writeValue(guid.Data2);
    buffer.writeValue(guid.Data3);
    buffer.write(guid.Data4, sizeof(guid.Data4));
}

// Two bits describe each entry: maskA alone means 1, maskB alone 0, both -1, and neither means
// that a double follows. The identity matrix gives maskA 0x8421 and maskB 0x7BDE with no doubles,
// 4 bytes in all.
void writeCompactMatrix(Buffer& buffer, const TyGeMatrix3d& matrix)
{
    uint16_t maskA = 0;
    uint16_t maskB = 0;
    for (int i = 0; i < 16; ++i) {
        const double value = matrix.entry[i / 4][i % 4];
        if (isUnitMagnitude(value))
            maskA |= uint16_t(1u << i);
        if (isZeroOrMinusOne(value))
            maskB |= uint16_t(1u << i);
    }
    buffer.writeValue(maskA);
    buffer.writeValue(maskB);
    // The remaining doubles follow in the same row-by-row order as the mask bits; the masks must
    // come first, as they tell how many doubles there are and where they belong.
    for (int i = 0; i < 16; ++i) {
        if (((maskA | maskB) & (1u << i)) == 0)
            buffer.writeValue(matrix.entry[i / 4][i % 4]);
    }
}

void writeBodyRecord(Buffer& buffer, const DWGBodyRecord& record)
{
    writeOptionalGuid(buffer, record.guid);
    buffer.writeValue(record.handle);
    writePoint(buffer, record.minPoint);
    writePoint(buffer, record.maxPoint);
}

void writeBodyOccurrence(Buffer& buffer, const DWGBodyOccurrence& occurrence)
{
    writeCount(buffer, occurrence.path);
    for (const uint64_t handle : occurrence.path)
        buffer.writeValue(handle);
    buffer.writeValue(occurrence.bodyHandle);
    writeOptionalGuid(buffer, occurrence.guid);
    writeCompactMatrix(buffer, occurrence.transform);
    buffer.writeValue(occurrence.changeCode);
}

void writeOccurrenceInfo(Buffer& buffer, const DWGOccurrenceInfo& info)
{
    buffer.writeValue(info.unitFlag);
    writeCount(buffer, info.bodies);
    for (const DWGBodyRecord& record : info.bodies)
        writeBodyRecord(buffer, record);
    writeCount(buffer, info.occurrences);
    for (const DWGBodyOccurrence& occurrence : info.occurrences)
        writeBodyOccurrence(buffer, occurrence);
}

void writeOccurrenceFixup(Buffer& buffer, const DWGOccurrenceFixup& fixup)
{
    // The count is of pairs, so a count of 2 is followed by four records: before, after, before,
    // after.
    writeCount(buffer, fixup.bodies);
    for (const DWGBodyRecordPair& pair : fixup.bodies) {
        writeBodyRecord(buffer, pair.before);
        writeBodyRecord(buffer, pair.after);
    }
    writeCount(buffer, fixup.occurrences);
    for (const DWGBodyOccurrencePair& pair : fixup.occurrences) {
        writeBodyOccurrence(buffer, pair.before);
        writeBodyOccurrence(buffer, pair.after);
    }
}

}
