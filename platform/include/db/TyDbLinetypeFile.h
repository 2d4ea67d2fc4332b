#pragma once
// The host's standard linetype files, which the stand-in holds built in: the file that serves
// metric or imperial drawings, and the linetypes each file defines (TyDbDatabase::loadLineTypeFile
// reads them).
#include "TyHostExport.h"

// The file name of the standard linetype file for metric drawings, or for imperial ones.
TYHOST_EXPORT const char16_t* tydbGetLinetypeFilename(bool metric);

class TyDbDatabase;
class TyDbObjectId;

// The linetype the host draws its dynamic dimensions and alignment lines with: the drawing's
// "DASHED" linetype, loaded from the standard file of the drawing's measurement when the drawing
// does not have it. Null for no database, or when the linetype could not be loaded.
TYHOST_EXPORT TyDbObjectId tydbGetDynDimLineTypeId(TyDbDatabase* pDatabase);
