// The holder of the events interface: a plain pointer, read and written on the host's thread;
// and the on-demand registration of a drawing with the application-event reactor.
#include "viewutil/TyHalvornEventReactorMgr.h"

#include "viewutil/TyHalvornRxEventReactor.h"

ITyHalvornEventReactor* TyHalvornEventReactorMgr::mpReactor = nullptr;

ITyHalvornEventReactor* TyHalvornEventReactorMgr::halvornEventReactor()
{
    return mpReactor;
}

void TyHalvornEventReactorMgr::setHalvornEventReactor(ITyHalvornEventReactor* pReactor)
{
    mpReactor = pReactor;
}

Tyrn::ErrorStatus TyHalvornEventReactorMgr::initDatabase(TyDbDatabase* pDb)
{
    TyHalvornRxEventReactor* pReactor = TyHalvornRxEventReactor::instance();
    if (!pReactor)
        return Tyrn::eNotApplicable;
    if (!pDb)
        return Tyrn::eInvalidInput;
    return pReactor->registerDatabase(pDb);
}
