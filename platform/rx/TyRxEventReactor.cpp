/*
 * Unregisters a reactor from the event service on destruction, provided the runtime is started, so
 * that no later event calls a dead object.
 */
#include "rx/TyRxEventReactor.h"

#include "TyRxRuntime.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxEvent.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxEventReactor, TyRxObject)

TyRxEventReactor::~TyRxEventReactor()
{
    if (TyRxRuntime* pRuntime = tyrxRuntimeIfStarted())
        pRuntime->mpEvent->removeReactor(this);
}
