// Finding and holding the resource library.
#include "module/TyHvResourceLibrary.h"

#include "db/TyDbHostApplicationServices.h"
#include "pal/TyHeap.h"
#include "win/TyWindows.h"

#include <new>

namespace {

// Loads the resource library, first by its bare name and then from beside this module. load()
// stores the handle and a resource instance made from it only when both exist, and
// tyhvLoadResourceString reads through that instance. Without one, before load() or after
// release(), it loads nothing into the string.
constexpr const char16_t* kResourceLibrary = u"TyDezirOzoRes.dll";
constexpr const char16_t* kThisModule = u"TyDezirOzoObj.omod";

TyResourceHandle msHandle = nullptr;
TyRxResourceInstance* mspInstance = nullptr;

// The second search: drive and folder of this module, then the host's resource-language folder
// ("en-US\" unless the host names another one), then the library's file name.
TyResourceHandle loadBesideModule()
{
    HMODULE hModule = GetModuleHandleW(kThisModule);
    if (!hModule)
        return nullptr;
    WCHAR modulePath[MAX_PATH] = {};
    // A path cut to the buffer would name another file.
    const DWORD pathLength = GetModuleFileNameW(hModule, modulePath, MAX_PATH);
    // GetModuleFileNameW returns 0 on failure and the buffer size, 260, for a cut path.
    if (pathLength == 0 || pathLength >= MAX_PATH)
        return nullptr;
    WCHAR drive[MAX_PATH] = {};
    WCHAR folder[MAX_PATH] = {};
    if (_wsplitpath_s(modulePath, drive, MAX_PATH, folder, MAX_PATH, nullptr, 0, nullptr, 0) != 0)
        return nullptr;
    TyString resourceFolder(u"en-US\\");
    tydbGetResourceFolder(resourceFolder);
    TyString path = TyString(drive) + folder + resourceFolder + kResourceLibrary;
    return TyUtResource::loadDll(path, 0, 0);
}

TyRxResourceInstance* newResourceInstance(TyResourceHandle handle)
{
    void* pMemory = tyHeapAlloc(sizeof(TyRxResourceInstance));
    if (!pMemory)
        return nullptr;
    return new (pMemory) TyRxResourceInstance(handle);
}

}

bool TyHvResourceLibrary::load()
{
    TyResourceHandle handle = TyUtResource::loadDll(kResourceLibrary, 0, 0);
    if (!handle)
        handle = loadBesideModule();
    if (!handle)
        return false;
    TyRxResourceInstance* pInstance = newResourceInstance(handle);
    if (!pInstance) {
        // Nothing has been stored yet, so release() could not free this handle later.
        TyUtResource::freeDll(handle, 0);
        return false;
    }
    msHandle = handle;
    mspInstance = pInstance;
    return true;
}

void TyHvResourceLibrary::release()
{
    // If freeing fails the handle is kept, so a later release() tries again.
    if (msHandle && TyUtResource::freeDll(msHandle, 0))
        msHandle = nullptr;
    if (!mspInstance)
        return;
    // Placement new on tyHeapAlloc memory needs the destructor call and tyHeapFree, not delete.
    mspInstance->~TyRxResourceInstance();
    tyHeapFree(mspInstance);
    mspInstance = nullptr;
}

TyString tyhvLoadResourceString(uint32_t id)
{
    TyString text;
    if (mspInstance)
        text.loadString(id, *mspInstance);
    return text;
}
