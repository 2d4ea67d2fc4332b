/*
 * Tracks two flags for each application id, unlocked and MDI-aware, and passes module loading on
 * to the loader functions. The flags live in one map for the whole process, so every linker object
 * sees the same state and const methods can change it. Setting a flag creates a record when
 * needed, while queries do not. An id without a record counts as locked and not MDI-aware.
 */
#include "rx/TyRxDynamicLinker.h"

#include "TyRxRuntime.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxModuleLoader.h"

#include <map>

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxDynamicLinker, TyRxService)

namespace {
struct AppRecord {
    bool mIsUnlocked = false;
    bool mIsMDIAware = false;
};

std::map<void*, AppRecord>& appRecords()
{
    // Built on first use, so it is ready even if called during static initialization.
    static std::map<void*, AppRecord> msRecords;
    return msRecords;
}

const AppRecord* findApp(void* appId)
{
    auto it = appRecords().find(appId);
    return it == appRecords().end() ? nullptr : &it->second;
}
}

TyRxDynamicLinker::TyRxDynamicLinker() = default;
TyRxDynamicLinker::~TyRxDynamicLinker() = default;

bool TyRxDynamicLinker::unlockApplication(void* appId) const
{
    if (!appId)
        return false;
    // Indexing adds a default record for a new id; an MDI flag set earlier is kept.
    appRecords()[appId].mIsUnlocked = true;
    return true;
}

bool TyRxDynamicLinker::lockApplication(void* appId) const
{
    if (!appId)
        return false;
    appRecords()[appId].mIsUnlocked = false;
    return true;
}

bool TyRxDynamicLinker::isApplicationLocked(void* appId) const
{
    // A null id is reported as not locked, unlike an unknown one.
    if (!appId)
        return false;
    const AppRecord* pRecord = findApp(appId);
    // For example, a new id gives true, after unlockApplication false, and after lockApplication
    // true again.
    return !pRecord || !pRecord->mIsUnlocked;
}

bool TyRxDynamicLinker::registerAppMDIAware(void* appId) const
{
    if (!appId)
        return false;
    appRecords()[appId].mIsMDIAware = true;
    return true;
}

bool TyRxDynamicLinker::isAppMDIAware(void* appId) const
{
    // Null needs no check of its own: the setters refuse it, so no record is found.
    const AppRecord* pRecord = findApp(appId);
    return pRecord && pRecord->mIsMDIAware;
}

bool TyRxDynamicLinker::loadModule(const char16_t* fileName, bool print, bool asCommand) const
{
    return tyrxLoadModule(fileName, print, asCommand);
}

bool TyRxDynamicLinker::unloadModule(const char16_t* fileName, bool print) const
{
    return tyrxUnloadModule(fileName, print);
}

bool TyRxDynamicLinker::isModuleLoaded(const char16_t* fileName) const
{
    return tyrxAppIsLoaded(fileName);
}

TyRxDynamicLinker* tyrxDynamicLinker()
{
    return dynamic_cast<TyRxDynamicLinker*>(tyrxRuntime().mpServiceDictionary->at(kTyRxDynamicLinkerService));
}

void tyrxResetDynamicLinkerForTests()
{
    // Forgets all flags, which puts every id back to locked and not MDI-aware.
    appRecords().clear();
}
