/*
 * Builds a projection result as one growing byte vector: the methods for whole parts are made of
 * the single-field ones, and these all end in append. Points, vectors and curves take a detour
 * through StreamFiler, which the geometry library fills and which hands each number back to the
 * same writer. Every writing method returns the writer, so calls chain, and the caller alone
 * decides their order. A failure of the geometry library does not stop the chain; it is kept in
 * the status, to be asked for at the end.
 */
#include "TyHvResultStreamWriter.h"

#include "ge/TyGeFileIO.h"
#include "ge/TyGeFiler.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGeVector2d.h"

#include <cstring>

namespace {

// The geometry library's byte form, write side only: what the engine's own byte filer writes.
class StreamFiler : public TyGeFiler {
public:
    explicit StreamFiler(TyHvResultStreamWriter& writer) : mWriter(writer) {}

    Tyrn::ErrorStatus readBool(bool*) override { return noReading(); }
    // A bool takes four bytes in this form, unlike the one-byte flags that header, body and edge
    // write themselves.
    Tyrn::ErrorStatus writeBool(bool v) override { mWriter.u32(v ? 1 : 0); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readChar(char*) override { return noReading(); }
    Tyrn::ErrorStatus writeChar(char v) override { mWriter.u8(uint8_t(v)); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readSChar(int8_t*) override { return noReading(); }
    Tyrn::ErrorStatus writeSChar(int8_t v) override { mWriter.u8(uint8_t(v)); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readWChar(char16_t*) override { return noReading(); }
    Tyrn::ErrorStatus writeWChar(char16_t) override { return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readShort(int16_t*) override { return noReading(); }
    Tyrn::ErrorStatus writeShort(int16_t v) override { mWriter.u16(uint16_t(v)); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readLong(int32_t*) override { return noReading(); }
    Tyrn::ErrorStatus writeLong(int32_t v) override { mWriter.u32(uint32_t(v)); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readUChar(uint8_t*) override { return noReading(); }
    Tyrn::ErrorStatus writeUChar(uint8_t v) override { mWriter.u8(v); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readUShort(uint16_t*) override { return noReading(); }
    Tyrn::ErrorStatus writeUShort(uint16_t v) override { mWriter.u16(v); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readULong(uint32_t*) override { return noReading(); }
    Tyrn::ErrorStatus writeULong(uint32_t v) override { mWriter.u32(v); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readDouble(double*) override { return noReading(); }
    Tyrn::ErrorStatus writeDouble(double v) override { mWriter.f64(v); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readPoint2d(TyGePoint2d*) override { return noReading(); }
    Tyrn::ErrorStatus writePoint2d(const TyGePoint2d& v) override { mWriter.f64(v.x).f64(v.y); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readPoint3d(TyGePoint3d*) override { return noReading(); }
    Tyrn::ErrorStatus writePoint3d(const TyGePoint3d& v) override { mWriter.f64(v.x).f64(v.y).f64(v.z); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readVector2d(TyGeVector2d*) override { return noReading(); }
    Tyrn::ErrorStatus writeVector2d(const TyGeVector2d& v) override { mWriter.f64(v.x).f64(v.y); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readVector3d(TyGeVector3d*) override { return noReading(); }
    Tyrn::ErrorStatus writeVector3d(const TyGeVector3d& v) override { mWriter.f64(v.x).f64(v.y).f64(v.z); return TyGeStatus::kOk; }
    Tyrn::ErrorStatus flush() override { return TyGeStatus::kOk; }
    Tyrn::ErrorStatus readBytes(void*, int32_t) override { return noReading(); }
    Tyrn::ErrorStatus writeBytes(const void*, int32_t) override { return noReading(); }

private:
    static Tyrn::ErrorStatus noReading() { return TyGeStatus::kInvalidInput; }

    // A reference is enough, since each filer is a local of one writer method and ends before that
    // method returns.
    TyHvResultStreamWriter& mWriter;
};

}

TyHvResultStreamWriter& TyHvResultStreamWriter::header(const Header& header)
{
    u64(0);   // the reserved bytes
    u64(header.sourceDrawingViewId);
    wideString(header.label);
    point(header.eye);
    point(header.target);
    vector(header.upVector);
    u8(header.imagePresent ? 1 : 0);
    // Without an image the part ends at the flag byte: the path and the two points are left out,
    // not written as zeros, so a reader must go by the flag.
    if (!header.imagePresent)
        return *this;
    wideString(header.imagePath);
    point(header.imagePoint1);
    return point(header.imagePoint2);
}

TyHvResultStreamWriter& TyHvResultStreamWriter::body(const Body& body)
{
    u64(body.bodyId);
    u8(body.guid ? 0 : 1);
    // A present GUID takes 4 + 2 + 2 + 8 = 16 bytes, its last eight copied as they stand; an
    // absent one takes none, and the matrix follows the flag byte directly.
    if (body.guid)
        u32(body.guid->Data1).u16(body.guid->Data2).u16(body.guid->Data3).append(body.guid->Data4, 8);
    compactMatrix(body.transform);
    uint64List(body.occPath);
    return u8(body.flags);
}

TyHvResultStreamWriter& TyHvResultStreamWriter::endOfEdges(const Edge& edge)
{
    // The index must stay the first four bytes of the record, because edge() writes its own index
    // over them.
    u32(uint32_t(kEndOfEdges));
    u8(edge.engineType);
    u32(edge.featureId);
    u32(edge.featureBits);
    curve3d(edge.pFullCurve);
    // Engine types outside 2 to 4 have no thread block, not even an empty one; for type 0 the
    // record ends after the full curve.
    if (edge.engineType < 2 || edge.engineType > 4)
        return *this;
    u32(edge.thread.faceId);
    u32(uint32_t(edge.thread.pairs.size()));
    for (const auto& [first, second] : edge.thread.pairs)
        u32(first).u32(second);
    point(edge.thread.axisPoint);
    return vector(edge.thread.axisDirection);
}

TyHvResultStreamWriter& TyHvResultStreamWriter::endOfEdges()
{
    return endOfEdges(Edge());
}

TyHvResultStreamWriter& TyHvResultStreamWriter::edge(const Edge& edge)
{
    // An offset rather than a pointer, since the vector may move its storage while the record
    // grows.
    size_t start = mBytes.size();
    endOfEdges(edge);
    uint32_t index = uint32_t(edge.index);
    // The record was begun with the end-of-edges index, which the real index now replaces. For an
    // edge of index 7 begun at size 100, bytes 100 to 103 change from 0x80000000 to 7 and the rest
    // stays. An edge whose index is INT32_MIN would read as the end of the list.
    std::memcpy(mBytes.data() + start, &index, 4);
    // Only a real edge has a segment count, so it is added here and not in endOfEdges; an edge
    // without segments still writes the count 0.
    u32(uint32_t(edge.segments.size()));
    for (const auto& [pCurve, visible] : edge.segments)
        curve3d(pCurve).u8(visible ? 1 : 0);
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::endOfBodies()
{
    // The marker stands as a 64-bit value where the next body's id would be, so no body may use
    // UINT64_MAX as its id.
    return u64(kEndOfBodies);
}

TyHvResultStreamWriter& TyHvResultStreamWriter::hatch(const Hatch& hatch)
{
    u64(hatch.bodyId);
    // Each level writes its count before its items, so an empty list is a lone 0. One rectangular
    // loop of four lines gives the counts 1 boundary, 1 region, 1 loop and 4 curves, with the
    // boundary's normal between the first two.
    u32(uint32_t(hatch.boundaries.size()));
    for (const Boundary& boundary : hatch.boundaries) {
        vector(boundary.normal);
        u32(uint32_t(boundary.regions.size()));
        for (const auto& region : boundary.regions) {
            u32(uint32_t(region.size()));
            for (const auto& loop : region) {
                u32(uint32_t(loop.size()));
                for (const TyGeCurve2d* pCurve : loop)
                    curve2d(pCurve);
            }
        }
    }
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::u8(uint8_t value)
{
    append(&value, 1);
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::u16(uint16_t value)
{
    // Like the other wide fields, this is copied from memory, so the stream has the byte order of
    // the machine that writes it.
    append(&value, 2);
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::u32(uint32_t value)
{
    append(&value, 4);
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::u64(uint64_t value)
{
    append(&value, 8);
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::f64(double value)
{
    append(&value, 8);
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::wideString(const TyString& text)
{
    // The count is in UTF-16 units, not bytes, and no terminator follows: a text of two units
    // takes 4 + 4 = 8 bytes.
    u32(uint32_t(text.length()));
    append(text.kwszPtr(), size_t(text.length()) * sizeof(char16_t));
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::uint64List(const TyArray<uint64_t>& values)
{
    u32(uint32_t(values.length()));
    for (uint64_t value : values)
        u64(value);
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::point(const TyGePoint3d& point)
{
    StreamFiler filer(*this);
    keep(TyGeFileIO::outFields(&filer, point));
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::vector(const TyGeVector3d& vector)
{
    StreamFiler filer(*this);
    keep(TyGeFileIO::outFields(&filer, vector));
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::curve3d(const TyGeCurve3d* pCurve)
{
    if (!pCurve)
        return u32(15);
    // The kind goes out before the fields, as a reader needs it to know which fields follow. The
    // codes for "none" differ, 15 here and 14 in curve2d, so the two methods can't stand in for
    // each other.
    u32(uint32_t(pCurve->type()));
    StreamFiler filer(*this);
    keep(TyGeFileIO::outFields(&filer, *pCurve));
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::curve2d(const TyGeCurve2d* pCurve)
{
    if (!pCurve)
        return u32(14);
    u32(uint32_t(pCurve->type()));
    StreamFiler filer(*this);
    keep(TyGeFileIO::outFields(&filer, *pCurve));
    return *this;
}

TyHvResultStreamWriter& TyHvResultStreamWriter::compactMatrix(const TyGeMatrix3d& matrix)
{
    // Bit i of both masks stands for entry[i / 4][i % 4]. A +1 sets only maskA, 0 only maskB, -1
    // both; any other value sets neither and follows as a double. The identity gives 0x8421 and
    // 0x7BDE and no doubles, 4 bytes in all; with 5.0 in entry[0][3], maskB drops bit 3 to 0x7BD6
    // and one double follows.
    uint16_t maskA = 0;
    uint16_t maskB = 0;
    std::vector<double> others;
    for (int i = 0; i < 16; ++i) {
        double entry = matrix.entry[i / 4][i % 4];
        uint16_t bit = uint16_t(1u << i);
        // The comparison is exact, so an entry that rounding has moved slightly off 1 is written
        // as a double.
        bool isUnit = entry == 1.0 || entry == -1.0;
        if (isUnit)
            maskA = uint16_t(maskA | bit);
        if (entry == -1.0 || entry == 0.0)
            maskB = uint16_t(maskB | bit);
        if (!isUnit && entry != 0.0)
            others.push_back(entry);
    }
    u16(maskA).u16(maskB);
    for (double entry : others)
        f64(entry);
    return *this;
}

void TyHvResultStreamWriter::patchUInt32(size_t offset, uint32_t value)
{
    // The offset must leave four bytes before the end of the stream; a caller can take it from
    // size() just before writing the count.
    std::memcpy(mBytes.data() + offset, &value, 4);
}

void TyHvResultStreamWriter::keep(Tyrn::ErrorStatus es)
{
    if (mStatus == TyGeStatus::kOk)
        mStatus = es;
}

void TyHvResultStreamWriter::append(const void* pBytes, size_t count)
{
    // The source must not lie inside mBytes, as the insertion may move the storage; pointers taken
    // from bytes() earlier are likewise invalid afterwards.
    const auto* p = static_cast<const uint8_t*>(pBytes);
    mBytes.insert(mBytes.end(), p, p + count);
}
