#include "db/TyDbRegAppTable.h"

#include "TyDbDatabaseImp.h"
#include "TyDbRegAppTableImp.h"
#include "TyDbStub.h"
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

bool namesRegistered(const TyDbSymbolTable& table, const resbuf* pChain)
{
    for (const resbuf* pNode = pChain; pNode; pNode = pNode->rbnext) {
        if (pNode->restype == TyDb::kDxfRegAppName && !tydbHoldsInPlace(table, pNode->resval.rstring))
            return false;
    }
    return true;
}

}

bool tydbAllRegistered(TyDbDatabase* pDatabase, const resbuf* pChain)
{
    if (!pDatabase)
        return false;
    if (const TyDbRegAppTable* pTable = tableInPlace(pDatabase))
        return namesRegistered(*pTable, pChain);
    accessTyDbObjectForRead<TyDbRegAppTable> pTable(pDatabase->regAppTableId());
    if (pTable.statusCode() != Tyrn::eOk)
        return false;
    return namesRegistered(*pTable, pChain);
}

TyDbRegAppTable::TyDbRegAppTable() = default;

TyDbRegAppTable::~TyDbRegAppTable() = default;

TyRxClass* TyDbRegAppTable::recordClass() const
{
    return TyDbRegAppTableRecord::desc();
}

TyDbRegAppTableRecord::TyDbRegAppTableRecord() = default;

TyDbRegAppTableRecord::~TyDbRegAppTableRecord() = default;
