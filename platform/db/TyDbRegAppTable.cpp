#include "db/TyDbRegAppTable.h"

#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbRegAppTable, TyDbSymbolTable, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"REGAPPTABLE", u"TyDb");
TYRX_DXF_DEFINE_MEMBERS(TyDbRegAppTableRecord, TyDbSymbolTableRecord, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"REGAPP", u"TyDb");

TyDbRegAppTable::TyDbRegAppTable() = default;

TyDbRegAppTable::~TyDbRegAppTable() = default;

TyRxClass* TyDbRegAppTable::recordClass() const
{
    return TyDbRegAppTableRecord::desc();
}

TyDbRegAppTableRecord::TyDbRegAppTableRecord() = default;

TyDbRegAppTableRecord::~TyDbRegAppTableRecord() = default;
