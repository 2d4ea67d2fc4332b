#pragma once
// The host's model-documentation utilities for drawings: the root dictionary under which the
// model-documentation modules keep their per-drawing objects.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"

class TyDbDatabase;

// The key of the root dictionary in the named-objects dictionary.
inline constexpr const char16_t* kTyMdRootDictionaryKey = u"TYMD_ROOT";

class TYHOST_EXPORT TyDbViewRepStandardUtil {
public:
    // The root dictionary of `pDb`. A missing one (or one that was erased) is made and entered
    // when `create` is set. Null without a database, when it is missing and not to be made, when
    // it cannot be made, or when the key holds an object that is not a dictionary.
    static TyDbObjectId halvornRootDictId(TyDbDatabase* pDb, bool create);

    TyDbViewRepStandardUtil() = delete;
};
