/*
 * Logs sketch-mode notices in a service object held by the runtime's service dictionary.
 * tyrxRegisterHalvornUiService creates and stores it, tyrxHalvornUiService looks it up, and
 * tyrxRemoveHalvornUiService takes it out and deletes it, which ends the life of pointers handed
 * out earlier.
 */
#include "rx/TyHalvornUiService.h"

#include "TyRxRuntime.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"

TYRX_CONS_DEFINE_MEMBERS(TyHalvornUiService, TyRxService)

TyHalvornUiService::TyHalvornUiService() = default;

TyHalvornUiService::~TyHalvornUiService() = default;

void TyHalvornUiService::sketchModeEntered(TyDbDatabase* pDatabase)
{
    // True marks an entry, false an exit; notices stay in call order.
    mNotices.push_back({true, pDatabase});
}

void TyHalvornUiService::sketchModeExited(TyDbDatabase* pDatabase)
{
    mNotices.push_back({false, pDatabase});
}

TyHalvornUiService* tyrxHalvornUiService()
{
    return TyHalvornUiService::cast(tyrxRuntime().mpServiceDictionary->at(kTyHalvornUiServiceName));
}

TyHalvornUiService* tyrxRegisterHalvornUiService()
{
    TyRxDictionary* pServices = tyrxRuntime().mpServiceDictionary;
    // A repeated registration returns the stored service, so its notices survive.
    if (pServices->has(kTyHalvornUiServiceName))
        return tyrxHalvornUiService();
    auto* pService = new TyHalvornUiService;
    pServices->atPut(kTyHalvornUiServiceName, pService);
    return pService;
}

void tyrxRemoveHalvornUiService()
{
    TyRxDictionary* pServices = tyrxRuntime().mpServiceDictionary;
    if (!tyrxHalvornUiService())
        return;
    delete pServices->remove(kTyHalvornUiServiceName);
}
