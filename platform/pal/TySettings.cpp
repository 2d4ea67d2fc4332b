// The process environment, read as the host's settings container.
#include "pal/TyPal.h"

#include <cstdlib>

namespace Korvella::Quillon::PAL::Settings {
// The default applies only when the variable is unset; one set to nothing gives an empty string.
TyString Container::getString(const TyString& name, const TyString& defaultValue) const
{
    const char* value = std::getenv(name.utf8().c_str());
    if (!value)
        return defaultValue;
    return TyString::fromUtf8(value);
}

bool Container::has(const TyString& name) const
{
    return std::getenv(name.utf8().c_str()) != nullptr;
}

// The container is built on the first call and shared by all callers.
Container& envVars()
{
    static Container sEnvironment;
    return sEnvironment;
}
}
