/*
 * Answers for a filer that lends no bytes: SIZE_MAX left, a null pointer, and a consume that does
 * nothing.
 */
#include "ge/TyGeFiler.h"

#include <cstdint>

TyGeFiler::~TyGeFiler() = default;

size_t TyGeFiler::bytesLeft() const
{
    return SIZE_MAX;
}

const uint8_t* TyGeFiler::lentBytes() const
{
    return nullptr;
}

void TyGeFiler::consumeLentBytes(size_t) {}
