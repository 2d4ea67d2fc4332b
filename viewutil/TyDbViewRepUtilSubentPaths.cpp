#include "viewutil/TyDbViewRepUtilSubentPaths.h"

// Not built yet: the projected-entity holder and its source sub-entity lookup
// (getSourceSubentity3d); until the holder class exists no holder opens, and the answer is that
// of a holder that cannot be opened.
Tyrn::ErrorStatus TyDbViewRepUtil::getViewCurvesOfHolderSubent(const TyDbObjectId&, const TyDbSubentId&,
                                                               TyDbObjectIdArray&)
{
    return Tyrn::eOk;
}
