// The round-trip entries of handles, GUIDs and lists of 64-bit values, which carry these values
// through the value-list sections of drawings saved in older formats.
#include "viewutil/TyDbViewRepUtilSwitches.h"

namespace {

constexpr int kGuidFieldCount = 11;

bool isOfGroup(const resbuf* pEntry, int groupCode)
{
    return pEntry && pEntry->restype == groupCode;
}

// Puts a made chain right after `pLast`, ahead of whatever followed it, and moves `pLast` to the
// chain's end.
void insertAfter(resbuf*& pLast, resbuf* pChain)
{
    resbuf* pChainEnd = pChain;
    while (pChainEnd->rbnext)
        pChainEnd = pChainEnd->rbnext;
    pChainEnd->rbnext = pLast->rbnext;
    pLast->rbnext = pChain;
    pLast = pChainEnd;
}

// The eleven group-90 entries of a GUID, all or none.
resbuf* guidEntries(const GUID& guid)
{
    const int32_t fields[kGuidFieldCount] = {
        int32_t(guid.Data1), guid.Data2,    guid.Data3,    guid.Data4[0], guid.Data4[1], guid.Data4[2],
        guid.Data4[3],       guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7],
    };
    resbuf* pHead = nullptr;
    resbuf** ppLink = &pHead;
    for (const int32_t field : fields) {
        resbuf* pEntry = tyutNewRb(TyDb::kDxfInt32);
        if (!pEntry) {
            tyutRelRb(pHead);
            return nullptr;
        }
        pEntry->resval.rlong = field;
        *ppLink = pEntry;
        ppLink = &pEntry->rbnext;
    }
    return pHead;
}

// The value of the entry due when it is of group 90, moving past it; 0 without moving otherwise.
int32_t takenInt32OrZero(resbuf*& pCurrent)
{
    if (!isOfGroup(pCurrent, TyDb::kDxfInt32))
        return 0;
    const int32_t value = pCurrent->resval.rlong;
    pCurrent = pCurrent->rbnext;
    return value;
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::appendHandleResbuf(resbuf*& pLast, const TyDbHandle& handle)
{
    if (!pLast)
        return Tyrn::eInvalidInput;
    char16_t text[20];
    handle.getIntoAsciiBuffer(text, 20);
    resbuf* pEntry = tyutBuildList(TyDb::kDxfHandle, text, 0);
    if (!pEntry)
        return Tyrn::eOutOfMemory;
    insertAfter(pLast, pEntry);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepUtil::appendGuidResbufs(resbuf*& pLast, const GUID& guid)
{
    if (!pLast)
        return Tyrn::eInvalidInput;
    resbuf* pEntries = guidEntries(guid);
    if (!pEntries)
        return Tyrn::eOutOfMemory;
    insertAfter(pLast, pEntries);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepUtil::readHandleFromResbuf(resbuf*& pCurrent, TyDbHandle& handle)
{
    if (!isOfGroup(pCurrent, TyDb::kDxfHandle))
        return Tyrn::eInvalidInput;
    TyDbHandle parsed;
    if (!TyDbHandle::parse(pCurrent->resval.rstring, parsed))
        return Tyrn::eInvalidInput;
    handle = parsed;
    pCurrent = pCurrent->rbnext;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepUtil::readGuidFromResbufs(resbuf*& pCurrent, GUID& guid)
{
    if (isOfGroup(pCurrent, TyDb::kDxfInt32))
        guid.Data1 = uint32_t(takenInt32OrZero(pCurrent));
    guid.Data2 = uint16_t(takenInt32OrZero(pCurrent));
    guid.Data3 = uint16_t(takenInt32OrZero(pCurrent));
    for (uint8_t& byte : guid.Data4)
        byte = uint8_t(takenInt32OrZero(pCurrent));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepUtil::readUInt64VectorFromResbufs(resbuf*& pCurrent, std::vector<uint64_t>& values)
{
    if (!isOfGroup(pCurrent, TyDb::kDxfInt32))
        return Tyrn::eInvalidInput;
    const int32_t count = pCurrent->resval.rlong;
    if (count < 0)
        return Tyrn::eNegativeCount;
    pCurrent = pCurrent->rbnext;
    // The count comes from the drawing and sizes nothing: the list grows with the entries that
    // are there and ends at the first one missing.
    for (int32_t i = 0; i < count && isOfGroup(pCurrent, TyDb::kDxfInt64); ++i) {
        values.push_back(uint64_t(pCurrent->resval.mnInt64));
        pCurrent = pCurrent->rbnext;
    }
    return Tyrn::eOk;
}
