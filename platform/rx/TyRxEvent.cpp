/*
 * Keeps a list of reactors and calls them in the order they were added when an event is fired.
 * Each fire method wraps its arguments in a lambda, and the shared fire template walks the list.
 * Reactors may add or remove reactors, or fire further events, from inside a notification: active
 * walks are chained through mpWalks, and removeReactor corrects their positions.
 */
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
    // Each reactor is listed once, so it gets one call per event and one removal is enough.
    if (!pReactor || mReactors.contains(pReactor))
        return false;
    mReactors.append(pReactor);
    TyRxTrace::record(TyRxTrace::kReactorAdded, tyrxClassNameOf(pReactor), kTyRxEventService);
    return true;
}

// The next reactor a walk calls and the end of the reactors it calls (those added meanwhile lie
// beyond it); walks nest when a reactor fires an event.
struct TyRxEvent::Walk {
    int next;
    int end;
    Walk* pOuter;
};

bool TyRxEvent::removeReactor(TyRxEventReactor* pReactor)
{
    const int index = mReactors.find(pReactor);
    if (index < 0)
        return false;
    mReactors.removeAt(index);
    // Every active walk is corrected, outer ones included. Take three reactors with the one at
    // index 1 running, so next is 2 and end is 3. If it removes itself, next becomes 1 and end 2,
    // and the former third is called next. Without the correction it would be skipped and the walk
    // would read past the list.
    for (Walk* pWalk = mpWalks; pWalk; pWalk = pWalk->pOuter) {
        if (index < pWalk->next)
            --pWalk->next;
        if (index < pWalk->end)
            --pWalk->end;
    }
    TyRxTrace::record(TyRxTrace::kReactorRemoved, tyrxClassNameOf(pReactor), kTyRxEventService);
    return true;
}

TyArray<TyRxEventReactor*> TyRxEvent::reactors() const
{
    return mReactors;
}

template <class Notify> void TyRxEvent::fire(Notify notify) const
{
    // The end is fixed at the start, so a reactor added during the walk first hears the following
    // event.
    Walk walk{0, mReactors.length(), mpWalks};
    mpWalks = &walk;
    // The destructor takes the walk off the chain even if a reactor throws; otherwise mpWalks
    // would point at a dead stack variable.
    struct Ending {
        Walk*& pWalks;
        Walk* pOuter;
        ~Ending() { pWalks = pOuter; }
    } ending{mpWalks, walk.pOuter};
    // next moves on before the reactor runs, which is what removeReactor's arithmetic expects.
    while (walk.next < walk.end)
        notify(mReactors[walk.next++]);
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
