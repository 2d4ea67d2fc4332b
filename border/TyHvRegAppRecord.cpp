/*
 * Makes sure a drawing has a registered-application record of a given name. The name is validated
 * before the table is opened, and the table is opened for reading, with write access requested
 * only when a record has to be added. A name already present answers eAlreadyInDb, not eOk, so
 * callers must accept both as success.
 */
#include "border/TyHvRegAppRecord.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "db/TyDbSymbolUtilities.h"

#include <new>

namespace {

Tyrn::ErrorStatus addRecord(TyDbRegAppTable* pTable, const char16_t* appName)
{
    TyDbObjectPointer<TyDbRegAppTableRecord> pRecord;
    TyDbRegAppTableRecord* pNew = new (std::nothrow) TyDbRegAppTableRecord;
    if (pRecord.acquire(pNew) != Tyrn::eOk)
        return Tyrn::eNullObjectPointer;
    if (const Tyrn::ErrorStatus es = pRecord->setName(appName); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = pTable->upgradeOpen(); es != Tyrn::eOk)
        return es;
    return pTable->add(pRecord.object());
}

}

Tyrn::ErrorStatus ensureRegAppRecord(const char16_t* appName, TyDbDatabase* pDb)
{
    if (!pDb)
        pDb = tydbHostApplicationServices()->workingDatabase();
    // Checked after the fallback, because the working database can be null as well.
    if (!appName || !pDb)
        return Tyrn::eInvalidInput;
    if (const Tyrn::ErrorStatus es = TyDbSymbolUtilities::servicesPtr106()->validate(appName, false);
        es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbRegAppTable> pTable(pDb->regAppTableId(), TyDb::kForRead);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    if (pTable->has(appName))
        return Tyrn::eAlreadyInDb;
    return addRecord(pTable.object(), appName);
}
