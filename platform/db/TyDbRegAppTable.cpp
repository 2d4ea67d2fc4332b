#include "db/TyDbRegAppTable.h"

#include "TyDbDatabaseImp.h"
#include "TyDbRegAppTableImp.h"
#include "TyDbStub.h"
#include "TyDbXDataName.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbRegAppTable, TyDbSymbolTable, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"REGAPPTABLE", u"TyDb");
TYRX_DXF_DEFINE_MEMBERS(TyDbRegAppTableRecord, TyDbSymbolTableRecord, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"REGAPP", u"TyDb");

namespace {

// The database's table when a read opening of it would only hand it out: the object is in
// memory and of the table's class, not erased, not paged out, and no part of the database
// waits to be read. Null otherwise.
const TyDbRegAppTable* tableInPlace(TyDbDatabase* pDatabase)
{
    const TyDbObjectId id = pDatabase->regAppTableId();
    if (id.isNull())
        return nullptr;
    const TyDbStub* pStub = id.stub();
    if (!pStub->mpObject || pStub->mErased || pStub->mPagedOut || !pDatabase->imp()->mPendingReads.empty())
        return nullptr;
    if (pStub->mpObject->isA() != TyDbRegAppTable::desc())
        return nullptr;
    return static_cast<const TyDbRegAppTable*>(pStub->mpObject);
}

// Starts at 1, so that a registration never found holds no count that stands.
uint64_t sSymbolNameChanges = 1;

// Whether the name's last registration still stands: nothing was renamed, added or read since,
// and the record is still the resident object of its row, not erased. The count is compared
// first: a row of a database that went is only looked at while no table has gone since.
bool stillRegistered(const TyDbSymbolTable& table, const TyDbXDataName& name)
{
    const TyDbXDataName::Registration& registration = name.registration();
    return registration.mNameChanges == sSymbolNameChanges && registration.mpTable == &table
        && registration.mpStub->mpObject == registration.mpRecord && !registration.mpStub->mErased
        && !registration.mpStub->mPagedOut;
}

bool nameRegistered(const TyDbSymbolTable& table, const TyDbXDataName& name)
{
    if (stillRegistered(table, name))
        return true;
    const TyDbObjectId recordId = tydbRecordInPlace(table, name.units());
    if (recordId.isNull())
        return false;
    name.registration() = {sSymbolNameChanges, &table, recordId.stub(), recordId.stub()->mpObject};
    return true;
}

bool namesRegistered(const TyDbSymbolTable& table, const resbuf* pChain, const TyDbXDataName* pFirstName)
{
    for (const resbuf* pNode = pChain; pNode; pNode = pNode->rbnext) {
        if (pNode->restype != TyDb::kDxfRegAppName)
            continue;
        const bool registered = pNode == pChain && pFirstName ? nameRegistered(table, *pFirstName)
                                                              : tydbHoldsInPlace(table, pNode->resval.rstring);
        if (!registered)
            return false;
    }
    return true;
}

}

void tydbSymbolNamesChanged()
{
    ++sSymbolNameChanges;
}

bool tydbAllRegistered(TyDbDatabase* pDatabase, const resbuf* pChain, const TyDbXDataName* pFirstName)
{
    if (!pDatabase)
        return false;
    if (const TyDbRegAppTable* pTable = tableInPlace(pDatabase))
        return namesRegistered(*pTable, pChain, pFirstName);
    accessTyDbObjectForRead<TyDbRegAppTable> pTable(pDatabase->regAppTableId());
    if (pTable.statusCode() != Tyrn::eOk)
        return false;
    return namesRegistered(*pTable, pChain, pFirstName);
}

TyDbRegAppTable::TyDbRegAppTable() = default;

TyDbRegAppTable::~TyDbRegAppTable() = default;

TyRxClass* TyDbRegAppTable::recordClass() const
{
    return TyDbRegAppTableRecord::desc();
}

TyDbRegAppTableRecord::TyDbRegAppTableRecord() = default;

TyDbRegAppTableRecord::~TyDbRegAppTableRecord() = default;
