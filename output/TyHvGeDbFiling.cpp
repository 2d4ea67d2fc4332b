/*
 * Moves matrices, points, vectors and curves between the geometry library and the drawing's binary
 * and text filers. Curves go through one of two adapters that implement the library's filer
 * interface on top of a drawing filer: TyGeFileIO decides which values a curve consists of, and
 * each value it files becomes one call on the adapter and so one on the drawing filer. Matrices
 * are filed here value by value, and text points and vectors as a single group. Nothing written
 * here labels a value with its meaning, so a reader has to ask for values in the order in which
 * the matching writer put them.
 */
#include "output/TyHvGeDbFiling.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyResbuf.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeFileIO.h"
#include "ge/TyGeFiler.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector2d.h"
#include "ge/TyGeVector3d.h"
#include "viewutil/TyHvRecordReading.h"

#include <cstdint>

namespace {

// Has to stay the code that DxfGeFiler::readDouble asks for, because dxfInMatrix reads through
// that method while dxfOutMatrix writes with this constant.
constexpr int kMatrixGroup = TyDb::kDxfReal;
// Shared by 2D and 3D points, so the code alone does not tell them apart; the order of the calls
// does.
constexpr int kPointGroup = TyDb::kDxfXCoord;
// One above the point code, which keeps a vector distinguishable from a point in the text form.
constexpr int kVectorGroup = TyDb::kDxfXCoord + 1;

// The largest value of the geometry library's byte form, a 3D point.
constexpr size_t kLargestGeValueBytes = 24;

// The geometry library's values as the binary filer's own values.
class DwgGeFiler : public TyGeFiler {
public:
    explicit DwgGeFiler(TyDbDwgFiler* pFiler) : mpFiler(pFiler) {}

    // This override and the typed ones after it return the drawing filer's status unchanged, so a
    // refusal reaches the geometry library at the very value where it happened.
    Tyrn::ErrorStatus readBool(bool* pValue) override { return mpFiler->readBool(pValue); }
    Tyrn::ErrorStatus writeBool(bool value) override { return mpFiler->writeBool(value); }
    // The filer has no plain char, so the byte is read in place as an int8_t, which has the same
    // size; writeChar makes the matching conversion by value.
    Tyrn::ErrorStatus readChar(char* pValue) override { return mpFiler->readInt8(reinterpret_cast<int8_t*>(pValue)); }
    Tyrn::ErrorStatus writeChar(char value) override { return mpFiler->writeInt8(int8_t(value)); }
    Tyrn::ErrorStatus readSChar(int8_t* pValue) override { return mpFiler->readInt8(pValue); }
    Tyrn::ErrorStatus writeSChar(int8_t value) override { return mpFiler->writeInt8(value); }
    Tyrn::ErrorStatus readWChar(char16_t* pValue) override
    {
        // A char16_t is as wide as a uint16_t, so the code unit is filled in directly without a
        // temporary.
        return mpFiler->readUInt16(reinterpret_cast<uint16_t*>(pValue));
    }
    Tyrn::ErrorStatus writeWChar(char16_t value) override { return mpFiler->writeUInt16(uint16_t(value)); }
    Tyrn::ErrorStatus readShort(int16_t* pValue) override { return mpFiler->readInt16(pValue); }
    Tyrn::ErrorStatus writeShort(int16_t value) override { return mpFiler->writeInt16(value); }
    Tyrn::ErrorStatus readLong(int32_t* pValue) override { return mpFiler->readInt32(pValue); }
    Tyrn::ErrorStatus writeLong(int32_t value) override { return mpFiler->writeInt32(value); }
    Tyrn::ErrorStatus readUChar(uint8_t* pValue) override { return mpFiler->readUInt8(pValue); }
    Tyrn::ErrorStatus writeUChar(uint8_t value) override { return mpFiler->writeUInt8(value); }
    Tyrn::ErrorStatus readUShort(uint16_t* pValue) override { return mpFiler->readUInt16(pValue); }
    Tyrn::ErrorStatus writeUShort(uint16_t value) override { return mpFiler->writeUInt16(value); }
    Tyrn::ErrorStatus readULong(uint32_t* pValue) override { return mpFiler->readUInt32(pValue); }
    Tyrn::ErrorStatus writeULong(uint32_t value) override { return mpFiler->writeUInt32(value); }
    Tyrn::ErrorStatus readDouble(double* pValue) override { return mpFiler->readDouble(pValue); }
    Tyrn::ErrorStatus writeDouble(double value) override { return mpFiler->writeDouble(value); }
    Tyrn::ErrorStatus readPoint2d(TyGePoint2d* pValue) override { return mpFiler->readPoint2d(pValue); }
    Tyrn::ErrorStatus writePoint2d(const TyGePoint2d& value) override { return mpFiler->writePoint2d(value); }
    Tyrn::ErrorStatus readPoint3d(TyGePoint3d* pValue) override { return mpFiler->readPoint3d(pValue); }
    Tyrn::ErrorStatus writePoint3d(const TyGePoint3d& value) override { return mpFiler->writePoint3d(value); }
    Tyrn::ErrorStatus readVector2d(TyGeVector2d* pValue) override { return mpFiler->readVector2d(pValue); }
    Tyrn::ErrorStatus writeVector2d(const TyGeVector2d& value) override { return mpFiler->writeVector2d(value); }
    Tyrn::ErrorStatus readVector3d(TyGeVector3d* pValue) override { return mpFiler->readVector3d(pValue); }
    Tyrn::ErrorStatus writeVector3d(const TyGeVector3d& value) override { return mpFiler->writeVector3d(value); }
    // Nothing is buffered in the adapter, so there is nothing to push out; the call just reports
    // how the drawing filer stands.
    Tyrn::ErrorStatus flush() override { return mpFiler->filerStatus(); }
    Tyrn::ErrorStatus readBytes(void* pDestination, int32_t count) override
    {
        // The library counts in signed numbers and the filer in size_t: without this test a count
        // of -1 would turn into SIZE_MAX, the largest request possible.
        if (count < 0)
            return Tyrn::eInvalidInput;
        return mpFiler->readBytes(pDestination, size_t(count));
    }
    Tyrn::ErrorStatus writeBytes(const void* pSource, int32_t count) override
    {
        // The same sign test as in readBytes, needed before the count is widened to size_t.
        if (count < 0)
            return Tyrn::eInvalidInput;
        return mpFiler->writeBytes(pSource, size_t(count));
    }

    // The library counts in its own byte form, in which a bool takes four bytes where the filer
    // may hold it in one: four times what the filer holds never falls short of what the library
    // can still read, and still bounds every count by the data that is there.
    size_t bytesLeft() const override
    {
        // SIZE_MAX stands for "no known limit", so a filer that cannot tell what remains does not
        // make the library refuse a count.
        if (!tyhvKnowsWhatIsLeft(mpFiler))
            return SIZE_MAX;
        const size_t left = mpFiler->bytesLeft();
        // The comparison divides instead of multiplying so that it cannot overflow itself. With 10
        // bytes left the answer is 40; anything above a quarter of SIZE_MAX would wrap to a small
        // number when multiplied, so it is answered as SIZE_MAX.
        return left > SIZE_MAX / 4 ? SIZE_MAX : left * 4;
    }

private:
    // Borrowed, not owned: the drawing filer has to outlive the adapter, which the functions below
    // ensure by making the adapter a local.
    TyDbDwgFiler* mpFiler;
};

// The geometry library's values as one group each of the text filer.
class DxfGeFiler : public TyGeFiler {
public:
    explicit DxfGeFiler(TyDbDxfFiler* pFiler) : mpFiler(pFiler) {}

    Tyrn::ErrorStatus readBool(bool* pValue) override
    {
        // Any non-zero integer counts as true, not just 1.
        return readGroup(TyDb::kDxfBool, [&](const resbuf& item) { *pValue = item.resval.rint != 0; });
    }
    Tyrn::ErrorStatus writeBool(bool value) override { return mpFiler->writeBool(TyDb::kDxfBool, value); }
    Tyrn::ErrorStatus readChar(char* pValue) override
    {
        return readGroup(TyDb::kDxfInt8, [&](const resbuf& item) { *pValue = char(item.resval.rint); });
    }
    Tyrn::ErrorStatus writeChar(char value) override { return mpFiler->writeInt8(TyDb::kDxfInt8, int8_t(value)); }
    Tyrn::ErrorStatus readSChar(int8_t* pValue) override
    {
        return readGroup(TyDb::kDxfInt8, [&](const resbuf& item) { *pValue = int8_t(item.resval.rint); });
    }
    Tyrn::ErrorStatus writeSChar(int8_t value) override { return mpFiler->writeInt8(TyDb::kDxfInt8, value); }
    Tyrn::ErrorStatus readWChar(char16_t* pValue) override
    {
        // The step through uint16_t keeps the 16 bits whatever the sign of the held integer: -1
        // becomes 65535, the code unit 0xFFFF.
        return readGroup(TyDb::kDxfInt16, [&](const resbuf& item) { *pValue = char16_t(uint16_t(item.resval.rint)); });
    }
    Tyrn::ErrorStatus writeWChar(char16_t value) override { return mpFiler->writeUInt16(TyDb::kDxfInt16, uint16_t(value)); }
    Tyrn::ErrorStatus readShort(int16_t* pValue) override
    {
        return readGroup(TyDb::kDxfInt16, [&](const resbuf& item) { *pValue = item.resval.rint; });
    }
    Tyrn::ErrorStatus writeShort(int16_t value) override { return mpFiler->writeInt16(TyDb::kDxfInt16, value); }
    Tyrn::ErrorStatus readLong(int32_t* pValue) override
    {
        // 32-bit values come from rlong, whereas the 8-bit and 16-bit reads above take rint; the
        // member has to suit the group code asked for.
        return readGroup(TyDb::kDxfInt32, [&](const resbuf& item) { *pValue = item.resval.rlong; });
    }
    Tyrn::ErrorStatus writeLong(int32_t value) override { return mpFiler->writeInt32(TyDb::kDxfInt32, value); }
    Tyrn::ErrorStatus readUChar(uint8_t* pValue) override
    {
        return readGroup(TyDb::kDxfInt8, [&](const resbuf& item) { *pValue = uint8_t(item.resval.rint); });
    }
    // Filed as a signed byte under the 8-bit code, and readUChar undoes it: 200 is written as -56,
    // and converting -56 to uint8_t gives 200 again.
    Tyrn::ErrorStatus writeUChar(uint8_t value) override { return mpFiler->writeInt8(TyDb::kDxfInt8, int8_t(value)); }
    Tyrn::ErrorStatus readUShort(uint16_t* pValue) override
    {
        // A negative held value wraps into the upper half of the range, so -1 reads as 65535.
        return readGroup(TyDb::kDxfInt16, [&](const resbuf& item) { *pValue = uint16_t(item.resval.rint); });
    }
    Tyrn::ErrorStatus writeUShort(uint16_t value) override { return mpFiler->writeUInt16(TyDb::kDxfInt16, value); }
    Tyrn::ErrorStatus readULong(uint32_t* pValue) override
    {
        // The conversion is modulo 2^32, so a held -1 reads as 4294967295.
        return readGroup(TyDb::kDxfInt32, [&](const resbuf& item) { *pValue = uint32_t(item.resval.rlong); });
    }
    Tyrn::ErrorStatus writeULong(uint32_t value) override { return mpFiler->writeUInt32(TyDb::kDxfInt32, value); }
    Tyrn::ErrorStatus readDouble(double* pValue) override
    {
        return readGroup(TyDb::kDxfReal, [&](const resbuf& item) { *pValue = item.resval.rreal; });
    }
    Tyrn::ErrorStatus writeDouble(double value) override { return mpFiler->writeDouble(TyDb::kDxfReal, value); }
    Tyrn::ErrorStatus readPoint2d(TyGePoint2d* pValue) override
    {
        // Only the first two coordinates are taken; a third one in the group is ignored.
        return readGroup(kPointGroup, [&](const resbuf& item) { pValue->set(item.resval.rpoint[0], item.resval.rpoint[1]); });
    }
    Tyrn::ErrorStatus writePoint2d(const TyGePoint2d& value) override { return mpFiler->writePoint2d(kPointGroup, value); }
    Tyrn::ErrorStatus readPoint3d(TyGePoint3d* pValue) override
    {
        return readGroup(kPointGroup, [&](const resbuf& item) {
            pValue->set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
        });
    }
    Tyrn::ErrorStatus writePoint3d(const TyGePoint3d& value) override { return mpFiler->writePoint3d(kPointGroup, value); }
    Tyrn::ErrorStatus readVector2d(TyGeVector2d* pValue) override
    {
        return readGroup(kVectorGroup, [&](const resbuf& item) { pValue->set(item.resval.rpoint[0], item.resval.rpoint[1]); });
    }
    Tyrn::ErrorStatus writeVector2d(const TyGeVector2d& value) override { return mpFiler->writeVector2d(kVectorGroup, value); }
    Tyrn::ErrorStatus readVector3d(TyGeVector3d* pValue) override
    {
        return readGroup(kVectorGroup, [&](const resbuf& item) {
            pValue->set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
        });
    }
    Tyrn::ErrorStatus writeVector3d(const TyGeVector3d& value) override
    {
        return mpFiler->writeVector3d(kVectorGroup, value);
    }
    Tyrn::ErrorStatus flush() override { return mpFiler->filerStatus(); }
    // The library's curve forms hold no raw bytes, and text filing has no group for them.
    Tyrn::ErrorStatus readBytes(void*, int32_t) override { return Tyrn::eNotApplicable; }
    Tyrn::ErrorStatus writeBytes(const void*, int32_t) override { return Tyrn::eNotApplicable; }

    // Every library value is one group of at most a point's size.
    size_t bytesLeft() const override
    {
        // Only the in-memory filer can say how many groups remain; for another kind the cast gives
        // null and the answer is "no known limit".
        const TyDbMemoryDxfFiler* pMemory = TyDbMemoryDxfFiler::cast(mpFiler);
        if (!pMemory)
            return SIZE_MAX;
        // An upper bound rather than an exact size: with 10 items and the position at 4, the 6
        // left count as 6 * 24 = 144 bytes, even if some of them hold a mere bool.
        return (pMemory->itemCount() - pMemory->position()) * kLargestGeValueBytes;
    }

private:
    // Common path of the typed reads: fetches one group of the expected code and lets the callable
    // convert it. The callable runs only after a successful read, so on failure the caller's value
    // keeps what it held.
    template <class Take>
    Tyrn::ErrorStatus readGroup(int groupCode, Take take)
    {
        // Zeroed first, so no field of the item is indeterminate when the group reader receives
        // it.
        resbuf item{};
        if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(mpFiler, groupCode, item); es != Tyrn::eOk)
            return es;
        take(item);
        return Tyrn::eOk;
    }

    // Borrowed like the binary adapter's filer, and used for the whole life of the adapter.
    TyDbDxfFiler* mpFiler;
};

}

// Writes the entries row by row with no count or marker. The status of the single writes is not
// looked at; the result is the filer's own status after the last one.
Tyrn::ErrorStatus TyHvGeDbFiling::dwgOutMatrix(TyDbDwgFiler* pFiler, const TyGeMatrix3d& matrix)
{
    for (const auto& row : matrix.entry)
        for (const double value : row)
            pFiler->writeDouble(value);
    return pFiler->filerStatus();
}

// Reads in the row order of dwgOutMatrix and stops at the first value that fails.
Tyrn::ErrorStatus TyHvGeDbFiling::dwgInMatrix(TyDbDwgFiler* pFiler, TyGeMatrix3d& matrix)
{
    // Filled apart from the caller's matrix, so a read that breaks off halfway leaves that matrix
    // as it was rather than half replaced.
    TyGeMatrix3d read;
    for (auto& row : read.entry)
        for (double& value : row)
            if (const Tyrn::ErrorStatus es = pFiler->readDouble(&value); es != Tyrn::eOk)
                return es;
    matrix = read;
    return Tyrn::eOk;
}

// A refusal by the geometry library is returned first; if it reports success, the drawing filer's
// status still decides the result.
Tyrn::ErrorStatus TyHvGeDbFiling::dwgOutCurve(TyDbDwgFiler* pFiler, const TyGeCurve3d& curve)
{
    DwgGeFiler geFiler(pFiler);
    if (const Tyrn::ErrorStatus es = TyGeFileIO::outFields(&geFiler, curve); es != Tyrn::eOk)
        return es;
    return pFiler->filerStatus();
}

// Rebuilds the curve from the fields that dwgOutCurve wrote; the adapter's bytesLeft gives the
// library a bound for the counts it reads.
Tyrn::ErrorStatus TyHvGeDbFiling::dwgInCurve(TyDbDwgFiler* pFiler, TyGeCurve3d*& pNewCurve)
{
    DwgGeFiler geFiler(pFiler);
    const Tyrn::ErrorStatus es = TyGeFileIO::inFields(&geFiler, pNewCurve);
    // A damaged curve ends the record: every later read of the filer answers the refusal.
    if (es != Tyrn::eOk)
        pFiler->setFilerStatus(es);
    return es;
}

// Gives every entry a group of its own, all under the same code, so only the position in the
// sequence tells which entry a group is.
Tyrn::ErrorStatus TyHvGeDbFiling::dxfOutMatrix(TyDbDxfFiler* pFiler, const TyGeMatrix3d& matrix)
{
    for (const auto& row : matrix.entry)
        for (const double value : row)
            pFiler->writeDouble(kMatrixGroup, value);
    return pFiler->filerStatus();
}

// Goes through the adapter for its group check and conversion, and assigns the caller's matrix
// only once all entries have been read.
Tyrn::ErrorStatus TyHvGeDbFiling::dxfInMatrix(TyDbDxfFiler* pFiler, TyGeMatrix3d& matrix)
{
    DxfGeFiler geFiler(pFiler);
    TyGeMatrix3d read;
    for (auto& row : read.entry)
        for (double& value : row)
            if (const Tyrn::ErrorStatus es = geFiler.readDouble(&value); es != Tyrn::eOk)
                return es;
    matrix = read;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyHvGeDbFiling::dxfOutPoint(TyDbDxfFiler* pFiler, const TyGePoint3d& point)
{
    return pFiler->writePoint3d(kPointGroup, point);
}

// A temporary adapter is enough for a single group; on failure the point is left unchanged.
Tyrn::ErrorStatus TyHvGeDbFiling::dxfInPoint(TyDbDxfFiler* pFiler, TyGePoint3d& point)
{
    return DxfGeFiler(pFiler).readPoint3d(&point);
}

Tyrn::ErrorStatus TyHvGeDbFiling::dxfOutVector(TyDbDxfFiler* pFiler, const TyGeVector3d& vector)
{
    return pFiler->writeVector3d(kVectorGroup, vector);
}

// Expects the vector code, so it pairs with dxfOutVector and not with dxfOutPoint.
Tyrn::ErrorStatus TyHvGeDbFiling::dxfInVector(TyDbDxfFiler* pFiler, TyGeVector3d& vector)
{
    return DxfGeFiler(pFiler).readVector3d(&vector);
}

// Takes the same route as the binary form, with each field of the curve becoming one text group.
Tyrn::ErrorStatus TyHvGeDbFiling::dxfOutCurve(TyDbDxfFiler* pFiler, const TyGeCurve3d& curve)
{
    DxfGeFiler geFiler(pFiler);
    if (const Tyrn::ErrorStatus es = TyGeFileIO::outFields(&geFiler, curve); es != Tyrn::eOk)
        return es;
    return pFiler->filerStatus();
}

// The outcome is handed back only as the return value; the filer's status is not set here as it is
// in dwgInCurve, so the caller has to act on the result.
Tyrn::ErrorStatus TyHvGeDbFiling::dxfInCurve(TyDbDxfFiler* pFiler, TyGeCurve3d*& pNewCurve)
{
    DxfGeFiler geFiler(pFiler);
    return TyGeFileIO::inFields(&geFiler, pNewCurve);
}
