// A module the run-time tests load. It records every message it hears, and as real modules do
// it unlocks itself, says it works with several documents and registers a service named after
// itself at load, and takes the service out again at unload. Its build decides whether it
// refuses the load message (TYRX_TEST_REFUSES 1) or the unload message (2).
#include "TyRxTestProbe.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxDynamicLinker.h"
#include "rx/TyRxEntryPoint.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxService.h"

#define TYRX_TEST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
constexpr const char16_t* kServiceName = u"" TYRX_TEST_MODULE_NAME;

bool refuses(int32_t msg)
{
    return msg == TYRX_TEST_REFUSES && !tyRxTestProbeRefusalsLifted();
}

int32_t initModule(void* appId)
{
    if (refuses(TyRx::kInitAppMsg))
        return TyRx::kRetError;
    if (TyRxDynamicLinker* pLinker = tyrxDynamicLinker()) {
        pLinker->unlockApplication(appId);
        pLinker->registerAppMDIAware(appId);
    }
    tyrxRegisterService(kServiceName);
    return TyRx::kRetOK;
}

int32_t unloadModule()
{
    if (refuses(TyRx::kUnloadAppMsg))
        return TyRx::kRetError;
    delete tyrxServiceDictionary()->remove(kServiceName);
    return TyRx::kRetOK;
}
}

TYRX_TEST_MODULE_EXPORT int32_t tyrxEntryPoint(int32_t msg, void* appId)
{
    tyRxTestProbeRecord(TYRX_TEST_MODULE_NAME, msg, appId);
    switch (msg) {
    case TyRx::kInitAppMsg:
        return initModule(appId);
    case TyRx::kUnloadAppMsg:
        return unloadModule();
    default:
        return TyRx::kRetOK;
    }
}

TYRX_TEST_MODULE_EXPORT const char* tyRxTestModuleName()
{
    return TYRX_TEST_MODULE_NAME;
}
