#pragma once
// The registered-application check of extended data, made by the database over its own table.
#include "db/TyDbObjectId.h"
#include "db/TyResbuf.h"

class TyDbDatabase;
class TyDbSymbolTable;
class TyDbXDataName;

// Whether every application a checked chain names is registered in the database (false for no
// database). The table is read in place while opening it for read would change nothing (it is
// in memory, neither erased, paged out nor waiting to be read); otherwise it is opened as any
// reader opens it. Either way the answer is the table's as it stands. pFirstName, when given,
// is the record of the chain's first name: while no symbol name changed since it was last found
// registered in that table, and its record is still there and not erased, that answers without
// comparing texts.
bool tydbAllRegistered(TyDbDatabase* pDatabase, const resbuf* pChain, const TyDbXDataName* pFirstName = nullptr);

// Whether a record not erased has the name, without the open-mode check of `has`.
bool tydbHoldsInPlace(const TyDbSymbolTable& table, const char16_t* name);
// The record not erased that has the name, without the open-mode check; null for none.
TyDbObjectId tydbRecordInPlace(const TyDbSymbolTable& table, const char16_t* name);

// Counts a change of a symbol-table record's name or of a table's records: adding, renaming,
// reading a record or a table's list, a table going. What was found by name before is then
// looked up again.
void tydbSymbolNamesChanged();
