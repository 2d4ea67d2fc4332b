// The handshake keeps the host's value turned and salted with the module's mark, so that the
// state differs for every host value and cannot be mistaken for the value itself.
#include "TyHvApiHandshake.h"

#include <bit>

namespace {
constexpr uint32_t kModuleMark = 0x54594856u;   // "TYHV"
constexpr int kTurn = 7;

bool msDone = false;
uint32_t msState = 0;
}

void TyHvApiHandshake::step(uint32_t hostValue)
{
    if (msDone)
        return;
    msState = std::rotl(hostValue, kTurn) ^ kModuleMark;
    msDone = true;
}

bool TyHvApiHandshake::isDone()
{
    return msDone;
}

uint32_t TyHvApiHandshake::state()
{
    return msState;
}

void TyHvApiHandshake::resetForTests()
{
    msDone = false;
    msState = 0;
}
