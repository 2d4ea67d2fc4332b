/*
 * Keeps one shared pointer to the current silhouette evaluator, which callers set and read.
 */
#include "geoment/TyDbSilhouetteEvaluator.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbSilhouetteEvaluator, TyRxObject);

namespace {

TyDbSilhouetteEvaluator* gpCurrentEvaluator = nullptr;

}

TyDbSilhouetteEvaluator::~TyDbSilhouetteEvaluator()
{
    // Keeps currentEvaluator from returning a destroyed object; another evaluator that is current
    // stays in place.
    if (gpCurrentEvaluator == this)
        gpCurrentEvaluator = nullptr;
}

TyDbSilhouetteEvaluator* TyDbSilhouetteEvaluator::currentEvaluator()
{
    return gpCurrentEvaluator;
}

TyDbSilhouetteEvaluator* TyDbSilhouetteEvaluator::setCurrentEvaluator(TyDbSilhouetteEvaluator* pEvaluator)
{
    // The previous pointer goes back to the caller, who can restore it later.
    TyDbSilhouetteEvaluator* pBefore = gpCurrentEvaluator;
    gpCurrentEvaluator = pEvaluator;
    return pBefore;
}
