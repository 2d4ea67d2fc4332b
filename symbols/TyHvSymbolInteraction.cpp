/*
 * Asks the service registration first, then the events interface, then the view's contents; the
 * first reason to block ends the test, so each later question may rely on the earlier ones.
 */
#include "TyHvSymbolInteraction.h"

#include "rx/TyRxService.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

bool tyhvSymbolInteractionIsBlocked(const TyDbObjectId& owningViewId)
{
    if (!tyrxServiceIsRegistered(kTyHvSymbolUserInterfaceService))
        return true;
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    if (!pEvents || pEvents->isViewRepBusy(owningViewId) || pEvents->isViewRepUpdatePending(owningViewId))
        return true;
    return TyDbViewRepUtil::isViewRepEmpty(owningViewId);
}
