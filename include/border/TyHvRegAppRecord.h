#pragma once
// Making sure a drawing has the registered-application record that extended data of the module
// is stored under.
#include "db/TyrnErrorStatus.h"

class TyDbDatabase;

// Adds the record `appName` to the registered applications of `pDb` (the host's working
// database for null) when it has none. eInvalidInput for a null name or no database; the name
// check's status for a name that cannot be a record name; eAlreadyInDb when the record is
// there already; otherwise the status of adding it (eOk when added).
Tyrn::ErrorStatus ensureRegAppRecord(const char16_t* appName, TyDbDatabase* pDb = nullptr);
