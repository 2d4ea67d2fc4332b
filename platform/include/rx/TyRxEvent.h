#pragma once
// The "TyRxEvent" service: holds the application-event reactors and passes each event to them,
// in the order they were added. The database library fires the events.
#include "TyHostExport.h"
#include "pal/TyArray.h"
#include "rx/TyRxService.h"

class TyDbDatabase;
class TyRxEventReactor;

inline constexpr const char16_t* kTyRxEventService = u"TyRxEvent";

class TYHOST_EXPORT TyRxEvent : public TyRxService {
public:
    TYRX_DECLARE_MEMBERS(TyRxEvent);
    TyRxEvent();
    ~TyRxEvent() override;

    // False for a null reactor or one already added.
    bool addReactor(TyRxEventReactor* pReactor);
    // False when the reactor was not added.
    bool removeReactor(TyRxEventReactor* pReactor);
    TyArray<TyRxEventReactor*> reactors() const;

    // A reactor removed while an event is passed on hears no more of it; one added meanwhile
    // hears the next event.
    void fireDatabaseConstructed(TyDbDatabase* pDb) const;
    void fireDatabaseToBeDestroyed(TyDbDatabase* pDb) const;
    void fireDwgFileOpened(TyDbDatabase* pDb, const char16_t* fileName) const;
    void fireInitialDwgFileOpenComplete(TyDbDatabase* pDb) const;
    void fireBeginSave(TyDbDatabase* pDb, const char16_t* intendedName) const;
    void fireDxfInComplete(TyDbDatabase* pDb) const;

private:
    // Passing an event on takes no memory (a database being destroyed fires one): it walks the
    // live list, and a removal moves the places of the walks in progress.
    struct Walk;
    template <class Notify> void fire(Notify notify) const;
    TyArray<TyRxEventReactor*> mReactors;
    mutable Walk* mpWalks = nullptr;
};

// The service registered under "TyRxEvent"; null once removed.
TYHOST_EXPORT TyRxEvent* tyrxEvent();
