/*
 * Loads shared libraries as modules and keeps one counted record for each, known by its file name
 * without folder. A first load opens the library, looks up its entry point and sends it the init
 * message; later loads only raise the count. Unloading lowers the count, and the last one sends
 * the unload message, which the module may refuse. The records live in one process-wide list
 * without a lock, and the entry points may change that list while they run.
 */
#include "rx/TyRxModuleLoader.h"

#include "pal/TyPal.h"
#include "rx/TyRxEntryPoint.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTrace.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace {
struct LoadedModule {
    TyString mFileName;          // without folder, as first loaded
    void* mpHandle = nullptr;
    TyRxEntryPointFn mpEntryPoint = nullptr;
    void* mpAppId = nullptr;
    // Starts at 1 with the first load; further loads add one, and unloads take one away while it
    // is above 1.
    int mReferences = 0;
    // True while the unload message is being handled, so that an unload of the same module from
    // within its entry point returns false instead of sending the message again.
    bool mIsUnloading = false;
};

// In load order. The entry points run the modules' own code, which may load and unload other
// modules, so positions in it are looked up again after every call into a module.
std::vector<LoadedModule>& loadedModules()
{
    static std::vector<LoadedModule> msModules;
    return msModules;
}

uintptr_t msLastAppId = 0;

// Application ids only need to be distinct: a number that no load uses twice.
void* newAppId()
{
    // Counted up before use, so the first id is 1 and no id is a null pointer. The value is a
    // number in pointer form, not an address to read from.
    return reinterpret_cast<void*>(++msLastAppId);
}

TyString fileNameOf(const TyString& nameOrPath)
{
    // Either separator counts, and the later one wins. For "mods/a.x" the slash is at 4 and mid(5)
    // gives "a.x"; without a separator the result is -1 and mid(0) gives the whole text.
    int slash = std::max(nameOrPath.findLast(u'\\'), nameOrPath.findLast(u'/'));
    return nameOrPath.mid(slash + 1);
}

bool isPath(const TyString& nameOrPath)
{
    return nameOrPath.find(u'\\') >= 0 || nameOrPath.find(u'/') >= 0;
}

LoadedModule* findModule(const TyString& fileName)
{
    for (LoadedModule& module : loadedModules()) {
        // Case is ignored, so "A.x" and "a.x" are the same module.
        if (module.mFileName.compareNoCase(fileName) == 0)
            return &module;
    }
    return nullptr;
}

void forgetModule(void* appId)
{
    std::vector<LoadedModule>& modules = loadedModules();
    for (auto it = modules.begin(); it != modules.end(); ++it) {
        // Matched by id rather than by position, since the list may have moved during a call into
        // a module.
        if (it->mpAppId == appId) {
            modules.erase(it);
            return;
        }
    }
}

std::string posixPathOf(const TyString& nameOrPath)
{
    // A name with a folder is taken as given; only a bare name goes through the search path.
    if (isPath(nameOrPath))
        return tyToPosixPath(nameOrPath);
    return TyModuleSearchPath::find(nameOrPath.utf8());
}

std::string folderOf(const std::string& posixPath)
{
    size_t slash = posixPath.rfind('/');
    // "/m/a.x" gives "/m", "/a.x" gives "/" because the root keeps its slash, and "a.x" gives ".".
    return slash == std::string::npos ? std::string(".") : posixPath.substr(0, slash == 0 ? 1 : slash);
}

void report(bool print, const char* what, const TyString& fileName, const char* detail = nullptr)
{
    if (!print)
        return;
    std::fprintf(stderr, "%s %s%s%s\n", what, fileName.utf8().c_str(), detail ? ": " : "", detail ? detail : "");
}

bool loadNew(const TyString& nameOrPath, const TyString& fileName, bool print)
{
    std::string path = posixPathOf(nameOrPath);
    if (path.empty()) {
        report(print, "Cannot find module", nameOrPath);
        return false;
    }
    // RTLD_NOW makes unresolved symbols fail here, where they can be reported, rather than at a
    // later call. RTLD_LOCAL keeps the module's symbols out of the lookup for libraries loaded
    // after it.
    void* pHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!pHandle) {
        report(print, "Cannot load module", nameOrPath, dlerror());
        return false;
    }
    auto entryPoint = reinterpret_cast<TyRxEntryPointFn>(dlsym(pHandle, kTyRxEntryPointSymbol));
    if (!entryPoint) {
        dlclose(pHandle);
        report(print, "No entry point in module", nameOrPath);
        return false;
    }
    // Added before the entry point runs, so that modules it loads by bare name can be found beside
    // it.
    TyModuleSearchPath::addFolder(folderOf(path));
    void* appId = newAppId();
    // The record is in the list before the init message goes out: a module that loads itself again
    // from its entry point then only raises the count.
    loadedModules().push_back({fileName, pHandle, entryPoint, appId, 1, false});
    if (entryPoint(TyRx::kInitAppMsg, appId) != TyRx::kRetOK) {
        forgetModule(appId);
        dlclose(pHandle);
        report(print, "Module refused to load:", fileName);
        return false;
    }
    TyRxTrace::record(TyRxTrace::kModuleLoaded, fileName);
    return true;
}
}

bool tyrxLoadModule(const char16_t* fileName, bool print, bool)
{
    if (!fileName || !*fileName)
        return false;
    tyrxInitRuntime();
    TyString nameOrPath(fileName);
    TyString bareName = fileNameOf(nameOrPath);
    // Only the bare name is compared, so "x/a.x" after "y/a.x" counts up the module already loaded
    // and opens nothing.
    if (LoadedModule* pModule = findModule(bareName)) {
        ++pModule->mReferences;
        return true;
    }
    return loadNew(nameOrPath, bareName, print);
}

bool tyrxUnloadModule(const char16_t* fileName, bool print)
{
    if (!fileName)
        return false;
    LoadedModule* pModule = findModule(fileNameOf(TyString(fileName)));
    if (!pModule || pModule->mIsUnloading)
        return false;
    if (pModule->mReferences > 1) {
        --pModule->mReferences;
        return true;
    }
    pModule->mIsUnloading = true;
    // A copy, because the entry point may load or unload modules, and a change to the vector can
    // leave pModule dangling.
    const LoadedModule module = *pModule;
    if (module.mpEntryPoint(TyRx::kUnloadAppMsg, module.mpAppId) != TyRx::kRetOK) {
        if (LoadedModule* pStill = findModule(module.mFileName))
            pStill->mIsUnloading = false;
        report(print, "Module refused to unload:", module.mFileName);
        return false;
    }
    // The record goes before the library is closed, so that no lookup can hand out a closed
    // handle.
    forgetModule(module.mpAppId);
    TyRxTrace::record(TyRxTrace::kModuleUnloaded, module.mFileName);
    dlclose(module.mpHandle);
    return true;
}

bool tyrxAppIsLoaded(const char16_t* fileName)
{
    return fileName && findModule(fileNameOf(TyString(fileName))) != nullptr;
}

TyArray<TyString> tyrxLoadedModules()
{
    TyArray<TyString> names;
    for (const LoadedModule& module : loadedModules())
        names.append(module.mFileName);
    return names;
}

void* tyrxGetModuleFunction(const char16_t* fileName, const char* symbol)
{
    if (!fileName || !symbol)
        return nullptr;
    LoadedModule* pModule = findModule(fileNameOf(TyString(fileName)));
    return pModule ? dlsym(pModule->mpHandle, symbol) : nullptr;
}
