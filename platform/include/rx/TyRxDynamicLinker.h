#pragma once
// The "DynamicLinker" service: what a module tells the host about itself (whether it may be
// unloaded, whether it works with several documents at once) and the module loading functions
// as a service object.
#include "TyHostExport.h"
#include "rx/TyRxService.h"

inline constexpr const char16_t* kTyRxDynamicLinkerService = u"DynamicLinker";

class TYHOST_EXPORT TyRxDynamicLinker : public TyRxService {
public:
    TYRX_DECLARE_MEMBERS(TyRxDynamicLinker);
    TyRxDynamicLinker();
    ~TyRxDynamicLinker() override;

    // An application starts locked, that is, it asks not to be unloaded; unlocking allows it.
    // The stand-in records the state and does not hold unloads back. A null id answers false.
    bool unlockApplication(void* appId) const;
    bool lockApplication(void* appId) const;
    bool isApplicationLocked(void* appId) const;
    bool registerAppMDIAware(void* appId) const;
    bool isAppMDIAware(void* appId) const;

    bool loadModule(const char16_t* fileName, bool print, bool asCommand = false) const;
    bool unloadModule(const char16_t* fileName, bool print = false) const;
    bool isModuleLoaded(const char16_t* fileName) const;
};

// The service registered under "DynamicLinker"; null once removed.
TYHOST_EXPORT TyRxDynamicLinker* tyrxDynamicLinker();
