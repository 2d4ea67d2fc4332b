// Puts every piece of the platform layer's process state back to its start-up value.
#include "pal/TyPal.h"

void tyResetPal()
{
    Korvella::Quillon::PAL::Malloc::tyResetHeap();
    TyModuleSearchPath::reset();
    tySetIsLumbraDoc(false);
    tySetApplicationStateSuspended(false);
}
