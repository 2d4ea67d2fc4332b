// The host's memory exception; modules derive their own from it and override both messages.
#include "pal/TyPal.h"

CTyrnMemoryException::~CTyrnMemoryException() = default;

const char* CTyrnMemoryException::what() const noexcept
{
    return "bad allocation";
}

const char16_t* CTyrnMemoryException::wideWhat() const noexcept
{
    return u"bad allocation";
}
