// The entry point of the geometry-objects module. The module adds nothing to the host yet, so it
// accepts every message.
#include "TyHostExport.h"
#include "rx/TyRxEntryPoint.h"

extern "C" TYHOST_EXPORT int32_t tyrxEntryPoint(int32_t, void*)
{
    return TyRx::kRetOK;
}
