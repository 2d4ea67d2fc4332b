// The holder of the events interface: a plain pointer, read and written on the host's thread.
#include "viewutil/TyHalvornEventReactorMgr.h"

ITyHalvornEventReactor* TyHalvornEventReactorMgr::mpReactor = nullptr;

ITyHalvornEventReactor* TyHalvornEventReactorMgr::halvornEventReactor()
{
    return mpReactor;
}

void TyHalvornEventReactorMgr::setHalvornEventReactor(ITyHalvornEventReactor* pReactor)
{
    mpReactor = pReactor;
}
