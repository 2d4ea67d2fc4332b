// A stand-in for a sibling module of TyDezirOzoObj (the user-interface module and the other
// sibling): it accepts every message and adds nothing, so that a test sees from the host's
// module list alone whether the module under test loaded it.
#include "TyHostExport.h"
#include "rx/TyRxEntryPoint.h"

extern "C" TYHOST_EXPORT int32_t tyrxEntryPoint(int32_t, void*)
{
    return TyRx::kRetOK;
}
