#pragma once
// A reactor to application events (databases made, opened, saved, destroyed), added to the
// "TyRxEvent" service. Every notification does nothing unless a subclass takes it.
#include "TyHostExport.h"
#include "rx/TyRxObject.h"

class TyDbDatabase;

class TYHOST_EXPORT TyRxEventReactor : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxEventReactor);
    // A reactor destroyed while added leaves the event service.
    ~TyRxEventReactor() override;

    virtual void databaseConstructed(TyDbDatabase*) {}
    virtual void databaseToBeDestroyed(TyDbDatabase*) {}
    virtual void dwgFileOpened(TyDbDatabase*, [[maybe_unused]] const char16_t* fileName) {}
    virtual void initialDwgFileOpenComplete(TyDbDatabase*) {}
    virtual void beginSave(TyDbDatabase*, [[maybe_unused]] const char16_t* intendedName) {}
    virtual void dxfInComplete(TyDbDatabase*) {}
};
