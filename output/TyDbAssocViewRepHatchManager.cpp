#include "output/TyDbAssocViewRepHatchManager.h"

void TyDbAssocViewRepHatchManager::outputBodyHatch(const tybr::DVO::BodyHatch&, TyDbImpViewRep*,
                                                   const TyDbSectionViewStyle*)
{
    // Not built yet: the manager's body records, hatch parameters and the hatches they make;
    // until then a body's section fills are dropped, as without a manager.
}
