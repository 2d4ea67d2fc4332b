#pragma once
// Internal to the module: shared between its folders, not exported.
// The field text of a view label: a label pattern whose placeholders (variable field codes of
// the view's identifiers, type and scale) become object-property fields of the view border.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

class TyDbDatabase;
class TyDbField;

// Builds, for the pattern, a new text field (in no database, the caller's) whose children show
// the properties of the object `objectId` in place of the pattern's placeholders; a placeholder
// whose field cannot be made, and every other code, stays as it is written. When no child field
// is made, eOk and `pField` left as it was. Each code of the pattern grows by at most what an
// object-property code adds, so the field code is at most four times the pattern's length.
Tyrn::ErrorStatus makeViewLabelFieldText(TyDbDatabase* pDb, TyDbField*& pField, const TyString& pattern,
                                         const TyDbObjectId& objectId);
