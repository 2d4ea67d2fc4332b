#pragma once
// Internal to the module: shared between its folders, not exported.
// The reference-data store object: one database object per registered reference-data type,
// through which the host's saving, undo and redo reach that type's in-memory model; and the
// two-level map of strings in which a type hands its content to the store.
#include "db/TyDbObject.h"
#include "pal/TyString.h"

#include <map>

class TyDbReferenceData : public TyDbObject {
public:
    // One stored value: its text, and a second text (empty when there is none) that both
    // registered types use for the user's overwrite of the value.
    struct Value {
        TyString primary;
        TyString secondary;
    };
    // Not built yet: the object itself (its type name, its filing through the registered type
    // and its run-time class); until then no store object exists.
};

// Value name to value, and entry name to the entry's values; keys are unique and ordered by
// their 16-bit code units, case-sensitive, the empty key first.
using ReferenceEntryValues = std::map<TyString, TyDbReferenceData::Value>;
using ReferenceValueMap = std::map<TyString, ReferenceEntryValues>;
