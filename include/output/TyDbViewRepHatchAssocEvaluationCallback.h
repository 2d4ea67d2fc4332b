#pragma once
// The drawing views' hatch evaluation callback: a global evaluation callback that keeps, per
// database, the objects (hatches, labels, view styles) changed directly during the current
// evaluation of its top-level network, which the section-hatch manager consults.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "pal/TyArray.h"

class TyDbDatabase;
class TyDbViewRepHatchAssocEvaluationCallback;

// The single callback, made and registered with the host on first use.
TyDbViewRepHatchAssocEvaluationCallback* viewRepHatchEvaluationCallback();
// The database's list of changed objects, made empty when missing; null for a null database.
TyArray<TyDbObjectId>* changedViewStyleIds(TyDbViewRepHatchAssocEvaluationCallback* pCallback,
                                           TyDbDatabase* pDatabase);
