#pragma once
// The registered-application check of extended data, made by the database over its own table.
#include "db/TyResbuf.h"

class TyDbDatabase;
class TyDbSymbolTable;

// Whether every application a checked chain names is registered in the database (false for no
// database). The table is read in place while opening it for read would change nothing (it is
// in memory, neither erased, paged out nor waiting to be read); otherwise it is opened as any
// reader opens it. Either way the answer is the table's as it stands.
bool tydbAllRegistered(TyDbDatabase* pDatabase, const resbuf* pChain);

// Whether a record not erased has the name, without the open-mode check of `has`.
bool tydbHoldsInPlace(const TyDbSymbolTable& table, const char16_t* name);
