#include "rx/TyRxService.h"

#include "TyRxRuntime.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"

TYRX_CONS_DEFINE_MEMBERS(TyRxService, TyRxObject)

namespace {
// The objects tyrxRegisterService makes are of this kind, so that they can be told from service
// objects that their owners made and put into the dictionary themselves.
class TyRxRegisteredService final : public TyRxService {};
}

TyRxService::TyRxService() = default;
TyRxService::~TyRxService() = default;

TyRxService* tyrxRegisterService(const char16_t* serviceName)
{
    if (!serviceName || !*serviceName)
        return nullptr;
    TyRxDictionary* pServices = tyrxRuntime().mpServiceDictionary;
    if (TyRxObject* pExisting = pServices->at(serviceName))
        return dynamic_cast<TyRxService*>(pExisting);
    auto* pService = new TyRxRegisteredService;
    pServices->atPut(serviceName, pService);
    return pService;
}

bool tyrxServiceIsRegistered(const char16_t* serviceName)
{
    return tyrxRuntime().mpServiceDictionary->has(serviceName);
}

bool tyrxIsRegisteredServiceObject(const TyRxObject* pObject)
{
    return dynamic_cast<const TyRxRegisteredService*>(pObject) != nullptr;
}
