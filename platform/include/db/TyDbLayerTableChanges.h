#pragma once
// Making changes of the current drawing's layer table take effect in what the drawing shows.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"

// The stand-in shows no drawing, so every change has taken effect already: always eOk.
TYHOST_EXPORT Tyrn::ErrorStatus applyCurDwgLayerTableChanges();
