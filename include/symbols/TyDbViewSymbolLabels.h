#pragma once
// The label proposed for a new section or detail symbol: the style's default view name of the
// smallest index (1 to 9999) that no view symbol of the style's drawing uses yet. A section
// symbol uses the indices from its first label's to its last label's, whichever is the larger;
// a detail symbol its identifier's. Section and detail symbols are both counted, whichever
// label is asked for, on every layout.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

// eNullBlockName for a null style id; the open status of a style that is not a section
// (resp. detail) view style; eInvalidInput for a style outside a database; the status of a
// layout dictionary that cannot be read; eNotApplicable when every index is used. The label
// stays as it was on every failure.
TYHV_EXPORT Tyrn::ErrorStatus tydbGetNextSectionSymbolLabel(const TyDbObjectId& sectionViewStyleId, TyString& label);
TYHV_EXPORT Tyrn::ErrorStatus tydbGetNextDetailSymbolLabel(const TyDbObjectId& detailViewStyleId, TyString& label);
