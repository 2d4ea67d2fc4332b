#pragma once
// The host's silhouette evaluator: the object that numbers the silhouette edges of model faces
// for the modules that project bodies. One evaluator is current at a time, none at first; a module
// that derives one from this class registers its run-time class (rxInit) with its own.
#include "TyHostExport.h"
#include "rx/TyRxObject.h"

class TYHOST_EXPORT TyDbSilhouetteEvaluator : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbSilhouetteEvaluator);
    ~TyDbSilhouetteEvaluator() override;

    // The current evaluator; null while none is.
    static TyDbSilhouetteEvaluator* currentEvaluator();
    // Makes `pEvaluator` current (null: none) and answers the one that was; the caller keeps
    // ownership of both.
    static TyDbSilhouetteEvaluator* setCurrentEvaluator(TyDbSilhouetteEvaluator* pEvaluator);

protected:
    TyDbSilhouetteEvaluator() = default;
};
