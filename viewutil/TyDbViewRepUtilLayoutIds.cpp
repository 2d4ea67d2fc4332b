// Registered application names, made sure of before extended data is written under them, and
// the sheet ids that imported view ids carry.
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"

#include <new>

namespace {

// Adds a record of that name to the table, which is open for read and is left so.
Tyrn::ErrorStatus addRegAppRecord(TyDbRegAppTable* pTable, const TyString& appName)
{
    TyDbObjectPointer<TyDbRegAppTableRecord> pRecord;
    TyDbRegAppTableRecord* pNew = new (std::nothrow) TyDbRegAppTableRecord;
    if (pRecord.acquire(pNew) != Tyrn::eOk)
        return Tyrn::eNullObjectPointer;
    if (const Tyrn::ErrorStatus es = pRecord->setName(appName); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = pTable->upgradeOpen(); es != Tyrn::eOk)
        return es;
    const Tyrn::ErrorStatus es = pTable->add(pRecord.object());
    pTable->downgradeOpen();
    return es;
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::validateRegAppName(TyDbDatabase* pDb, const TyString& appName, bool addWhenMissing)
{
    if (!pDb)
        return Tyrn::eNoDocument;
    if (pDb->regAppTableId().isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<TyDbRegAppTable> pTable(pDb->regAppTableId(), TyDb::kForRead);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    if (pTable->has(appName))
        return Tyrn::eOk;
    if (!addWhenMissing)
        return Tyrn::eRegappNotFound;
    return addRegAppRecord(pTable.object(), appName);
}

uint32_t TyDbViewRepUtil::getSheetIdFromViewId(uint64_t viewId)
{
    return uint32_t(viewId >> 32);
}
