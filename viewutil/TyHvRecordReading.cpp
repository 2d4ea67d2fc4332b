/*
 * Reads stored values back from a drawing and guards the reading. The DXF value readers all go
 * through one group reader, which checks the group code, so the caller's value changes only when
 * the read succeeds. The count checks bound a filed count before a caller acts on it. The
 * round-trip pair finds an Xrecord through an object's extension dictionary and hands out its id,
 * which the removing function then needs.
 */
#include "viewutil/TyHvRecordReading.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbXrecord.h"

#include <cstdio>
#include <string_view>

Tyrn::ErrorStatus tyhvReadDxfGroup(TyDbDxfFiler* pFiler, int groupCode, resbuf& item)
{
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype == groupCode)
        return Tyrn::eOk;
    // The item goes back to the filer, so the caller can try another group code on the same item.
    pFiler->pushBackItem();
    return Tyrn::eBadDxfSequence;
}

Tyrn::ErrorStatus tyhvReadDxfInt32(TyDbDxfFiler* pFiler, int groupCode, int32_t& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rlong;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvReadDxfUInt32(TyDbDxfFiler* pFiler, int groupCode, uint32_t& value)
{
    int32_t filed = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, groupCode, filed); es != Tyrn::eOk)
        return es;
    // The conversion wraps, so a filed -1 comes back as 4294967295.
    value = uint32_t(filed);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvReadDxfUInt8(TyDbDxfFiler* pFiler, int groupCode, uint8_t& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = uint8_t(item.resval.rint);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvReadDxfBool(TyDbDxfFiler* pFiler, int groupCode, bool& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rint != 0;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvReadDxfObjectId(TyDbDxfFiler* pFiler, int groupCode, TyDbObjectId& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    tydbGetObjectId(value, item.resval.rlname);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvReadDxfSubclass(TyDbDxfFiler* pFiler, const char16_t* subclassName)
{
    if (pFiler->atSubclassData(subclassName))
        return Tyrn::eOk;
    // A filer that has already failed reports its own error; eMissingDxfField means a healthy
    // filer standing at other data.
    return pFiler->filerStatus() != Tyrn::eOk ? pFiler->filerStatus() : Tyrn::eMissingDxfField;
}

// Accepts well-formed UTF-16 without a zero unit. D83D followed by DE00 passes, D83D alone fails,
// and an empty text passes.
bool tyhvTextGroupCanHold(const TyString& text)
{
    const std::u16string_view units = text.view();
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // A low surrogate met here has no high one before it, because the low half of a valid pair
        // is stepped over below.
        if (unit == 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
            return false;
        if (unit < 0xD800 || unit > 0xDBFF)
            continue;
        if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
            return false;
        ++i;
    }
    return true;
}

bool tyhvKnowsWhatIsLeft(TyDbDwgFiler* pFiler)
{
    // Seeking by zero moves nothing; its success is the sign that bytesLeft can be relied on.
    return pFiler->seek(0, SEEK_CUR) == Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvCheckDwgCount(TyDbDwgFiler* pFiler, int64_t count)
{
    Tyrn::ErrorStatus es = Tyrn::eOk;
    // The sign is tested first, since the unsigned cast below would turn -1 into a huge count. The
    // limit is one byte per element: with 10 bytes left, 10 passes and 11 fails.
    if (count < 0)
        es = Tyrn::eNegativeCount;
    else if (tyhvKnowsWhatIsLeft(pFiler) && uint64_t(count) > pFiler->bytesLeft())
        es = Tyrn::eEndOfFile;
    if (es != Tyrn::eOk)
        pFiler->setFilerStatus(es);
    return es;
}

Tyrn::ErrorStatus tyhvCheckDxfCount(TyDbDxfFiler* pFiler, int64_t count)
{
    if (count < 0)
        return Tyrn::eNegativeCount;
    const TyDbMemoryDxfFiler* pMemory = TyDbMemoryDxfFiler::cast(pFiler);
    // With 8 items and position 5, a count of 3 passes and 4 fails. Other DXF filers get the sign
    // check alone.
    if (pMemory && uint64_t(count) > pMemory->itemCount() - pMemory->position())
        return Tyrn::eEndOfFile;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvReadRoundTripSection(const TyDbObject* pObject, const char16_t* sectionName, resbuf*& pChain,
                                           TyDbObjectId& sectionId)
{
    // Cleared first so that the early returns leave a null chain.
    pChain = nullptr;
    TyDbObjectPointer<TyDbDictionary> pExtension(pObject->extensionDictionary(), TyDb::kForRead);
    if (pExtension.openStatus() != Tyrn::eOk || pExtension->getAt(sectionName, sectionId) != Tyrn::eOk)
        return Tyrn::eKeyNotFound;
    TyDbObjectPointer<TyDbXrecord> pSection(sectionId, TyDb::kForRead);
    if (pSection.openStatus() != Tyrn::eOk)
        return pSection.openStatus();
    return pSection->rbChain(&pChain);
}

Tyrn::ErrorStatus tyhvRemoveRoundTripSection(const TyDbObject* pObject, const TyDbObjectId& sectionId)
{
    // Both objects are opened for write before either changes, so a failed open leaves the entry
    // and the record in place.
    TyDbObjectPointer<TyDbDictionary> pExtension(pObject->extensionDictionary(), TyDb::kForWrite);
    if (pExtension.openStatus() != Tyrn::eOk)
        return pExtension.openStatus();
    TyDbObjectPointer<TyDbXrecord> pSection(sectionId, TyDb::kForWrite);
    if (pSection.openStatus() != Tyrn::eOk)
        return pSection.openStatus();
    if (const Tyrn::ErrorStatus es = pExtension->remove(sectionId); es != Tyrn::eOk)
        return es;
    return pSection->erase();
}
