// Windows module handles over the dynamic loader: a module handle is the handle dlopen gives
// for the shared object, found among those already loaded.
#include "win/TyWinModules.h"

#include "pal/TyPal.h"
#include "win/TyWinError.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <vector>

namespace {
struct LoadedObject {
    std::string path;
    HMODULE handle;
};

std::string hostProgramPath()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

int collectPath(dl_phdr_info* info, size_t, void* paths)
{
    static_cast<std::vector<std::string>*>(paths)->push_back(info->dlpi_name ? info->dlpi_name : "");
    return 0;
}

// The handle of an object already loaded; asking with RTLD_NOLOAD takes a reference, which
// is given back at once so that the handle counts none, as a Windows module handle does.
HMODULE handleOfLoaded(const char* path)
{
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle;
}

// Every loaded object with its path and handle, the host program first. The list is taken
// before any dlopen call, because the loader may not be re-entered from its own iteration.
std::vector<LoadedObject> loadedObjects()
{
    std::vector<std::string> paths;
    dl_iterate_phdr(collectPath, &paths);
    std::vector<LoadedObject> objects;
    for (const std::string& path : paths) {
        if (path.empty()) {
            objects.push_back({hostProgramPath(), handleOfLoaded(nullptr)});
            continue;
        }
        if (HMODULE handle = handleOfLoaded(path.c_str()))
            objects.push_back({path, handle});
    }
    return objects;
}

std::string fileNameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isBareName(std::u16string_view name)
{
    return name.find_first_of(u"\\/") == std::u16string_view::npos;
}

bool sameObject(const LoadedObject& object, const std::string& wanted, bool byFileName)
{
    return byFileName ? fileNameOf(object.path) == wanted : object.path == wanted;
}
}

HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    if (!moduleName)
        return handleOfLoaded(nullptr);
    TyString name(moduleName);
    bool byFileName = isBareName(name.view());
    std::string wanted = byFileName ? name.utf8() : tyToPosixPath(name);
    for (const LoadedObject& object : loadedObjects()) {
        if (!wanted.empty() && sameObject(object, wanted, byFileName))
            return object.handle;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    HMODULE wanted = module ? module : handleOfLoaded(nullptr);
    std::string path;
    for (const LoadedObject& object : loadedObjects()) {
        if (object.handle == wanted) {
            path = object.path;
            break;
        }
    }
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    TyString windowsPath = tyFromPosixPath(path);
    DWORD length = DWORD(windowsPath.length());
    if (length < size) {
        std::char_traits<char16_t>::copy(fileName, windowsPath.kwszPtr(), size_t(length) + 1);
        return length;
    }
    // Too small: as much of the path as fits, with its terminating zero.
    std::char_traits<char16_t>::copy(fileName, windowsPath.kwszPtr(), size_t(size) - 1);
    fileName[size - 1] = u'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
