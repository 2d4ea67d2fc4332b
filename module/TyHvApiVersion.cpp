// The host's API-version query.
#include "module/TyDezirOzoObjEntry.h"
#include "TyHvApiHandshake.h"

// Hands the host's value to the handshake, then answers the API version.
uint32_t tyrxGetApiVersion(uint32_t hostHandshakeValue)
{
    TyHvApiHandshake::step(hostHandshakeValue);
    return kTyHvApiVersion;
}
