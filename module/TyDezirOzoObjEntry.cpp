// The module's entry point: the host's load message sets the module up, the unload message
// takes it down again or refuses; every other message is accepted and ignored.
#include "module/TyDezirOzoObjEntry.h"

#include "db/TyDbHostApplicationServices.h"
#include "TyDezirOzoObjRegistration.h"
#include "module/TyHalvornObjUtil.h"
#include "module/TyHvResourceLibrary.h"
#include "rx/TyRxDynamicLinker.h"
#include "rx/TyRxEntryPoint.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxService.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

namespace {

constexpr const char16_t* kUserInterfaceModule = u"TyDezirOzo.pmod";
constexpr const char16_t* kUserInterfaceService = u"TYHALVORNUI";
constexpr const char16_t* kOtherSiblingModule = u"TyDezirOzoOE.emod";

// The host application-services object's internal application interface, read at the first
// load that finds one; the second sibling module is loaded only while there is one.
TyDbInternalApplicationInterface* mspInternalInterface = nullptr;

void announceToDynamicLinker(void* pAppId)
{
    TyRxDictionary* pServices = tyrxServiceDictionary();
    TyRxDynamicLinker* pLinker = pServices ? TyRxDynamicLinker::cast(pServices->at(u"DynamicLinker")) : nullptr;
    if (!pLinker)
        return;
    pLinker->unlockApplication(pAppId);
    pLinker->registerAppMDIAware(pAppId);
}

// The sibling modules are optional: their load results are not looked at, and a missing one
// leaves this module working without it.
void loadSiblingModules()
{
    if (!tyrxServiceIsRegistered(kUserInterfaceService))
        tyrxLoadModule(kUserInterfaceModule, false, true);
    if (!mspInternalInterface)
        mspInternalInterface = tydbHostApplicationServices()->internalApplicationInterface();
    if (!mspInternalInterface)
        return;
    if (!tyrxAppIsLoaded(kOtherSiblingModule))
        tyrxLoadModule(kOtherSiblingModule, false, true);
}

int32_t initDezirOzoObj(void* pAppId)
{
    announceToDynamicLinker(pAppId);
    if (!TyHvResourceLibrary::load())
        return TyRx::kRetError;
    registerDezirOzoObjClasses();
    loadSiblingModules();
    return TyRx::kRetOK;
}

bool isModelDocumentationActive()
{
    ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    return pReactor && pReactor->isDezirOzoActive(nullptr);
}

int32_t unloadDezirOzoObj()
{
    if (!TyHalvornObjUtil::isUnloadAllowed())
        return TyRx::kRetError;
    if (isModelDocumentationActive())
        return TyRx::kRetError;
    unregisterDezirOzoObjClasses();
    TyHvResourceLibrary::release();
    TyDbViewRepModelSpaceViewMgr::clear();
    return TyRx::kRetOK;
}

}

int32_t tyrxEntryPoint(int32_t message, void* pAppId)
{
    switch (message) {
    case TyRx::kInitAppMsg:
        return initDezirOzoObj(pAppId);
    case TyRx::kUnloadAppMsg:
        return unloadDezirOzoObj();
    default:
        return TyRx::kRetOK;
    }
}
