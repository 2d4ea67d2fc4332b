/*
 * Looks up the user-interface module's pick function by name, calls it on the drawing, and turns
 * its status or the picked body, feature and edge numbers into a step result.
 */
#include "TyHostCurveIdentityScenario.h"

#include "TyHostUi.h"
#include "TyHostUiCurveIdentity.h"
#include "rx/TyRxModuleLoader.h"

#include <string>

TyHostStep tyHostPrintProjectedCircleEdgePath(TyDbDatabase* pDatabase)
{
    auto pick = reinterpret_cast<TyHostUi::PickProjectedViewCircle>(
        tyrxGetModuleFunction(TyHostUi::kFileName, TyHostUi::kPickProjectedViewCircle));
    // The lookup gives null when the function is not found, which must be caught before the call.
    if (!pick)
        return TyHostStep::failed("the user-interface module offers no pick");
    TyHostUi::PickedCurve picked;
    if (Tyrn::ErrorStatus es = pick(pDatabase, &picked); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es);
    return TyHostStep::succeeded("edge path: body " + std::to_string(picked.bodyId) + ", feature "
                                 + std::to_string(picked.featureId) + ", edge " + std::to_string(picked.edgeIndex));
}
