#pragma once
// TyDbViewRepUtil's field codes of view labels and edge notes: reading a variable field code of
// a note template, asking the host for the field code of an object property, and making an
// evaluated host field from a field code.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

class TyDbDatabase;
class TyDbField;

namespace TyDbViewRepUtil {

// True for a code of the form "%<\TyVar" (any letter case), other characters up to the first
// white space, then the variable's name (the first run of letters and digits after it) and
// optionally "\f" followed by the format in double quotes. Both outputs are emptied first; a
// format that ends in a backslash before its closing quote is unterminated and answers false.
TYHV_EXPORT bool parseTyVarFieldCode(const TyString& code, TyString& name, TyString& format);

// The field code the host's field-evaluation services make for the object's property shown
// with the format, loading the field-evaluation module when its service is not registered; the
// empty text when the services are not there or refuse.
TYHV_EXPORT void formatFieldValue(TyString& fieldCode, TyDbObjectId objectId, const char16_t* propertyName,
                                  const char16_t* format);

// A new field with that code, evaluated in the database, for the caller to own; on failure
// `pField` is null and the evaluation's status is answered.
TYHV_EXPORT Tyrn::ErrorStatus createEvaluatedField(TyDbDatabase* pDb, TyDbField*& pField, const TyString& code);

}
