#pragma once
// The filing of the host's vertex records a symbol keeps (a section line's points, a detail
// boundary's vertices): a 32-bit count, then each record in its own filing. A reader checks the
// count against what the filer holds before sizing anything and reads into the array it is
// given, which the caller stores only once its whole record was read.
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"
#include "viewutil/TyHvRecordReading.h"

#include <cstdint>

template <class Record>
Tyrn::ErrorStatus tyhvDwgOutSymbolRecords(TyDbDwgFiler* pFiler, const TyArray<Record>& records)
{
    pFiler->writeUInt32(uint32_t(records.length()));
    for (const Record& record : records) {
        if (const Tyrn::ErrorStatus es = record.dwgOutFields(pFiler); es != Tyrn::eOk)
            return es;
    }
    return pFiler->filerStatus();
}

template <class Record>
Tyrn::ErrorStatus tyhvDwgInSymbolRecords(TyDbDwgFiler* pFiler, TyArray<Record>& records)
{
    uint32_t count = 0;
    pFiler->readUInt32(&count);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, count); es != Tyrn::eOk)
        return es;
    records.setLogicalLength(int(count));
    for (Record& record : records) {
        if (const Tyrn::ErrorStatus es = record.dwgInFields(pFiler); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

// In text the count stands in a group of `countGroup`.
template <class Record>
Tyrn::ErrorStatus tyhvDxfOutSymbolRecords(TyDbDxfFiler* pFiler, int countGroup, const TyArray<Record>& records)
{
    pFiler->writeUInt32(countGroup, uint32_t(records.length()));
    for (const Record& record : records) {
        if (const Tyrn::ErrorStatus es = record.dxfOutFields(pFiler); es != Tyrn::eOk)
            return es;
    }
    return pFiler->filerStatus();
}

template <class Record>
Tyrn::ErrorStatus tyhvDxfInSymbolRecords(TyDbDxfFiler* pFiler, int countGroup, TyArray<Record>& records)
{
    uint32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, countGroup, count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, count); es != Tyrn::eOk)
        return es;
    records.setLogicalLength(int(count));
    for (Record& record : records) {
        if (const Tyrn::ErrorStatus es = record.dxfInFields(pFiler); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}
