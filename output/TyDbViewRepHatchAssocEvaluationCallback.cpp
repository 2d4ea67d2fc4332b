#include "output/TyDbViewRepHatchAssocEvaluationCallback.h"

TyDbViewRepHatchAssocEvaluationCallback* viewRepHatchEvaluationCallback()
{
    // Not built yet: the hatch evaluation callback class; until it exists there is no callback.
    return nullptr;
}

TyArray<TyDbObjectId>* changedViewStyleIds(TyDbViewRepHatchAssocEvaluationCallback*, TyDbDatabase*)
{
    // Not built yet: the hatch evaluation callback's lists; without the callback there is none.
    return nullptr;
}
