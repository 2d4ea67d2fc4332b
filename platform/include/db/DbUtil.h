#pragma once
// The host's id checks: whether an id names an object that may be used as an object of a class.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TyRxClass;

namespace DbUtil {

// The checks validateId makes, as bits of its flags; 11 asks for all of them. Bit 4 is not a
// check of the stand-in's and is ignored, as are bits above 8.
enum ValidateIdFlags : int {
    kValidateNotNull = 1,
    kValidateResolvable = 2,
    kValidateNotErased = 8,
};

// Answers, checking in this order: eNullObjectId for the null id (kValidateNotNull; without it a
// null id passes and nothing else is checked), eBrokenHandle for an id whose object was never
// read (kValidateResolvable), eWasErased for an erased object (kValidateNotErased), then, when
// a class is given, eBrokenHandle for an id without object and eNotThatKindOfClass for an
// object of a class not derived from it; eOk otherwise.
TYHOST_EXPORT Tyrn::ErrorStatus validateId(TyDbObjectId id, const TyRxClass* pClass, int flags);

}
