#pragma once
// The registered-application table: the names under which extended data may be stored. "TYRN"
// is always there.
#include "TyHostExport.h"
#include "db/TyDbSymbolTable.h"

inline constexpr const char16_t* kTyDbHostRegApp = u"TYRN";

class TYHOST_EXPORT TyDbRegAppTable : public TyDbSymbolTable {
public:
    TYRX_DECLARE_MEMBERS(TyDbRegAppTable);
    TyDbRegAppTable();
    ~TyDbRegAppTable() override;

protected:
    TyRxClass* recordClass() const override;
};

class TYHOST_EXPORT TyDbRegAppTableRecord : public TyDbSymbolTableRecord {
public:
    TYRX_DECLARE_MEMBERS(TyDbRegAppTableRecord);
    TyDbRegAppTableRecord();
    ~TyDbRegAppTableRecord() override;
};
