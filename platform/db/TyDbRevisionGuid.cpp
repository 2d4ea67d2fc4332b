/*
 * Makes random GUIDs and files a revision mark made of an enabled flag, a GUID and an undo number.
 * Both filers expect the fields in that order, and both readers fill a local mark first, so a
 * failed read leaves the object as it was.
 */
#include "db/TyDbRevisionGuid.h"

#include "TyDbCurveFiling.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "win/TyWinCom.h"

#include <cstring>
#include <random>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbRevisionGuidPE, TyRxObject);

TyDbRevisionGuidPE::TyDbRevisionGuidPE() = default;

TyDbRevisionGuidPE::~TyDbRevisionGuidPE() = default;

namespace {
// Group codes of the three text items, written and expected in the order 290, 1, 70.
constexpr int kEnabledGroup = 290;
constexpr int kGuidGroup = 1;
constexpr int kUndoNumberGroup = 70;
}

Tyrn::ErrorStatus tydbNewGuid(GUID& guid)
{
    // Seeded on the first call only; later calls continue the same sequence.
    static std::random_device device;
    static std::mt19937_64 generator(device());
    const uint64_t high = generator();
    const uint64_t low = generator();
    // A high word of 0x1122334455667788 gives Data1 0x11223344, Data2 0x5566 and Data3 0x4788: its
    // bits 12 to 15 give way to the version.
    guid.Data1 = uint32_t(high >> 32);
    guid.Data2 = uint16_t(high >> 16);
    // The random version (4) in the top bits of Data3 and the standard variant in Data4[0]:
    // never the null GUID.
    guid.Data3 = uint16_t((high & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = uint8_t(low >> (56 - 8 * i));
    // Keeps the low six bits and sets the top two to binary 10: 0xFF becomes 0xBF.
    guid.Data4[0] = uint8_t((guid.Data4[0] & 0x3F) | 0x80);
    return Tyrn::eOk;
}

bool tydbIsNullGuid(const GUID& guid)
{
    return IsEqualGUID(guid, GUID_NULL);
}

bool TyDbRevisionGuid::operator==(const TyDbRevisionGuid& other) const
{
    return mEnabled == other.mEnabled && IsEqualGUID(mGuid, other.mGuid) && mUndoNumber == other.mUndoNumber;
}

Tyrn::ErrorStatus TyDbRevisionGuid::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    pFiler->writeBool(mEnabled);
    pFiler->writeUInt32(mGuid.Data1);
    pFiler->writeUInt16(mGuid.Data2);
    pFiler->writeUInt16(mGuid.Data3);
    for (uint8_t byte : mGuid.Data4)
        pFiler->writeUInt8(byte);
    pFiler->writeUInt16(mUndoNumber);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbRevisionGuid::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbRevisionGuid read;
    pFiler->readBool(&read.mEnabled);
    // Data1 is an unsigned long in the Windows headers, a type distinct from uint32_t, so it is
    // read through a local.
    uint32_t data1 = 0;
    pFiler->readUInt32(&data1);
    read.mGuid.Data1 = data1;
    pFiler->readUInt16(&read.mGuid.Data2);
    pFiler->readUInt16(&read.mGuid.Data3);
    for (uint8_t& byte : read.mGuid.Data4)
        pFiler->readUInt8(&byte);
    pFiler->readUInt16(&read.mUndoNumber);
    // One check covers the reads above, whose own results are not looked at.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    *this = read;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbRevisionGuid::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    LPOLESTR pText = nullptr;
    if (StringFromCLSID(mGuid, &pText) != S_OK)
        return Tyrn::eOutOfMemory;
    pFiler->writeBool(kEnabledGroup, mEnabled);
    pFiler->writeString(kGuidGroup, pText);
    // StringFromCLSID allocates the text and leaves its release to the caller; it must outlive the
    // write.
    CoTaskMemFree(pText);
    pFiler->writeUInt16(kUndoNumberGroup, mUndoNumber);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbRevisionGuid::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbRevisionGuid read;
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kEnabledGroup, read.mEnabled); es != Tyrn::eOk)
        return es;
    resbuf item;
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype != kGuidGroup) {
        // The unexpected item is handed back, so that the next read meets it again.
        pFiler->pushBackItem();
        return Tyrn::eBadDxfSequence;
    }
    if (!item.resval.rstring || CLSIDFromString(item.resval.rstring, &read.mGuid) != S_OK)
        return Tyrn::eInvalidInput;
    int16_t undoNumber = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kUndoNumberGroup, undoNumber); es != Tyrn::eOk)
        return es;
    // The cast restores numbers above 32767: a read value of -25536 becomes 40000.
    read.mUndoNumber = uint16_t(undoNumber);
    *this = read;
    return Tyrn::eOk;
}
