#pragma once
// The lookups between the sub-entities of a view's projected-entity holders and the view curves
// that show them.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TyDbSubentId;

namespace TyDbViewRepUtil {

// Appends to `curveIds` the view curves (edge segments, in the order of their edge rep) that
// show the holder's sub-entity. A holder that cannot be opened appends nothing and answers eOk.
Tyrn::ErrorStatus getViewCurvesOfHolderSubent(const TyDbObjectId& holderId, const TyDbSubentId& subentId,
                                              TyDbObjectIdArray& curveIds);

}
