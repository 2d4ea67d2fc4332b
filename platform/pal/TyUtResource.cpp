// Loading and freeing resource libraries: bare names go through the host's module search path,
// anything with a separator is a full Windows-style path.
#include "pal/TyPal.h"

#include <dlfcn.h>

namespace {
bool isBareName(std::u16string_view name)
{
    return name.find_first_of(u"\\/") == std::u16string_view::npos;
}

std::string posixLocation(const TyString& nameOrPath)
{
    if (isBareName(nameOrPath.view()))
        return TyModuleSearchPath::find(nameOrPath.utf8());
    return tyToPosixPath(nameOrPath);
}
}

TyResourceHandle TyUtResource::loadDll(const char16_t* nameOrPath, int, int)
{
    if (!nameOrPath || !*nameOrPath)
        return nullptr;
    std::string location = posixLocation(TyString(nameOrPath));
    if (location.empty())
        return nullptr;
    return dlopen(location.c_str(), RTLD_NOW | RTLD_LOCAL);
}

bool TyUtResource::freeDll(TyResourceHandle handle, int)
{
    if (!handle)
        return false;
    return dlclose(handle) == 0;
}
