// Symbol names of the module's exported functions; the C++ ones in their mangled form.
#include "TyHvLoadedModule.h"

#include "rx/TyRxModuleLoader.h"

namespace {

// These two are looked up by their plain names, without mangling.
constexpr const char* kEntryPoint = "tyrxEntryPoint";
constexpr const char* kGetApiVersion = "tyrxGetApiVersion";
// TyHalvornObjUtil::setAllowUnload(bool)
constexpr const char* kSetAllowUnload = "_ZN16TyHalvornObjUtil14setAllowUnloadEb";
// TyHalvornEventReactorMgr::setHalvornEventReactor(ITyHalvornEventReactor*)
constexpr const char* kSetHalvornEventReactor =
    "_ZN24TyHalvornEventReactorMgr22setHalvornEventReactorEP22ITyHalvornEventReactor";

// The cast is unchecked: Function has to match the exported function's real signature, or the call
// through it is undefined. The symbol is looked up on each use and no pointer is kept, so none
// goes stale when the module is unloaded.
template <class Function>
Function moduleFunction(const char* symbol)
{
    return reinterpret_cast<Function>(tyrxGetModuleFunction(TyHvLoadedModule::kFileName, symbol));
}

}

// An empty optional means that the entry point was not found, which keeps it apart from any number
// the module itself answers.
std::optional<int32_t> TyHvLoadedModule::sendMessage(int32_t message, void* pAppId)
{
    auto entryPoint = moduleFunction<int32_t (*)(int32_t, void*)>(kEntryPoint);
    if (!entryPoint)
        return std::nullopt;
    return entryPoint(message, pAppId);
}

std::optional<uint32_t> TyHvLoadedModule::getApiVersion(uint32_t hostHandshakeValue)
{
    auto getVersion = moduleFunction<uint32_t (*)(uint32_t)>(kGetApiVersion);
    if (!getVersion)
        return std::nullopt;
    return getVersion(hostHandshakeValue);
}

bool TyHvLoadedModule::setAllowUnload(bool allow)
{
    auto setAllow = moduleFunction<void (*)(bool)>(kSetAllowUnload);
    if (!setAllow)
        return false;
    setAllow(allow);
    return true;
}

// The mangled name spells out the parameter types. If they change in the module, this still
// compiles, but the lookup fails and the answer is false.
bool TyHvLoadedModule::setHalvornEventReactor(ITyHalvornEventReactor* pReactor)
{
    auto setReactor = moduleFunction<void (*)(ITyHalvornEventReactor*)>(kSetHalvornEventReactor);
    if (!setReactor)
        return false;
    setReactor(pReactor);
    return true;
}
