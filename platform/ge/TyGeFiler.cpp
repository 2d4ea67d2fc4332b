#include "ge/TyGeFiler.h"

#include <cstdint>

TyGeFiler::~TyGeFiler() = default;

size_t TyGeFiler::bytesLeft() const
{
    return SIZE_MAX;
}
