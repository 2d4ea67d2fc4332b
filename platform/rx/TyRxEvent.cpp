#include "rx/TyRxEvent.h"

#include "TyRxRuntime.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxEventReactor.h"
#include "rx/TyRxTrace.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxEvent, TyRxService)

TyRxEvent::TyRxEvent() = default;
TyRxEvent::~TyRxEvent() = default;

bool TyRxEvent::addReactor(TyRxEventReactor* pReactor)
{
    if (!pReactor || mReactors.contains(pReactor))
        return false;
    mReactors.append(pReactor);
    TyRxTrace::record(TyRxTrace::kReactorAdded, tyrxClassNameOf(pReactor), kTyRxEventService);
    return true;
}

bool TyRxEvent::removeReactor(TyRxEventReactor* pReactor)
{
    if (!mReactors.remove(pReactor))
        return false;
    TyRxTrace::record(TyRxTrace::kReactorRemoved, tyrxClassNameOf(pReactor), kTyRxEventService);
    return true;
}

TyArray<TyRxEventReactor*> TyRxEvent::reactors() const
{
    return mReactors;
}

template <class Notify> void TyRxEvent::fire(Notify notify) const
{
    // A copy: reactors may add or remove reactors while they hear the event.
    const TyArray<TyRxEventReactor*> listeners = mReactors;
    for (TyRxEventReactor* pReactor : listeners) {
        if (mReactors.contains(pReactor))
            notify(pReactor);
    }
}

void TyRxEvent::fireDatabaseConstructed(TyDbDatabase* pDb) const
{
    fire([pDb](TyRxEventReactor* pReactor) { pReactor->databaseConstructed(pDb); });
}

void TyRxEvent::fireDatabaseToBeDestroyed(TyDbDatabase* pDb) const
{
    fire([pDb](TyRxEventReactor* pReactor) { pReactor->databaseToBeDestroyed(pDb); });
}

void TyRxEvent::fireDwgFileOpened(TyDbDatabase* pDb, const char16_t* fileName) const
{
    fire([pDb, fileName](TyRxEventReactor* pReactor) { pReactor->dwgFileOpened(pDb, fileName); });
}

void TyRxEvent::fireInitialDwgFileOpenComplete(TyDbDatabase* pDb) const
{
    fire([pDb](TyRxEventReactor* pReactor) { pReactor->initialDwgFileOpenComplete(pDb); });
}

void TyRxEvent::fireBeginSave(TyDbDatabase* pDb, const char16_t* intendedName) const
{
    fire([pDb, intendedName](TyRxEventReactor* pReactor) { pReactor->beginSave(pDb, intendedName); });
}

void TyRxEvent::fireDxfInComplete(TyDbDatabase* pDb) const
{
    fire([pDb](TyRxEventReactor* pReactor) { pReactor->dxfInComplete(pDb); });
}

TyRxEvent* tyrxEvent()
{
    return dynamic_cast<TyRxEvent*>(tyrxRuntime().mpServiceDictionary->at(kTyRxEventService));
}
