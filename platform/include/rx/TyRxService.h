#pragma once
// A service object: what the host and modules register by name in the "ServiceDictionary" so
// that others can test for the service or reach it.
#include "TyHostExport.h"
#include "rx/TyRxObject.h"

class TYHOST_EXPORT TyRxService : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxService);
    TyRxService();
    ~TyRxService() override;
};

// Registers a new service object under `serviceName` and answers it; a name already registered
// answers the object registered under it (null when that object is no TyRxService), and a null
// or empty name answers null. A module takes its service out again with the service
// dictionary's remove(name) and deletes the object it answers.
TYHOST_EXPORT TyRxService* tyrxRegisterService(const char16_t* serviceName);
TYHOST_EXPORT bool tyrxServiceIsRegistered(const char16_t* serviceName);
