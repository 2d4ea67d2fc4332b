#pragma once
// A dependency of an association action on an object: a database object owned by the action
// and a persistent reactor of the object, so that a change of the object marks the dependency
// and its action changed (unless dependency notifications are disabled, or the object is an
// action that a network or a drag is evaluating: its readers were marked before).
#include "TyHostExport.h"
#include "assoc/TyDbAssocStatus.h"
#include "db/TyDbObject.h"

class TYHOST_EXPORT TyDbAssocDependency : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocDependency);
    TyDbAssocDependency();
    ~TyDbAssocDependency() override;

    TyDbObjectId owningAction() const { return ownerId(); }
    TyDbObjectId dependentOnObject() const;
    // Becomes a persistent reactor of the object (and stops being one of the former object);
    // the dependency is in a database, the object not open. eNullObjectId for a null object.
    Tyrn::ErrorStatus attachToObject(TyDbObjectId dependentOnId);
    Tyrn::ErrorStatus detachFromObject();

    bool isReadDependency() const;
    bool isWriteDependency() const;
    Tyrn::ErrorStatus setIsReadDependency(bool yesNo);
    Tyrn::ErrorStatus setIsWriteDependency(bool yesNo);

    TyDbAssocStatus status() const;
    // A changed state also marks the owning action changed when `notifyOwningAction`.
    Tyrn::ErrorStatus setStatus(TyDbAssocStatus status, bool notifyOwningAction = true);

    // The dependencies on the object that read (`readDependenciesWanted`) or write it.
    static Tyrn::ErrorStatus getDependenciesOnObject(const TyDbObject* pObject, bool readDependenciesWanted,
                                                     bool writeDependenciesWanted, TyDbObjectIdArray& dependencyIds);

    // Sets every dependency on the object to the state, telling each owning action.
    static Tyrn::ErrorStatus notifyDependenciesOnObject(const TyDbObject* pObject, TyDbAssocStatus status);

    void modified(const TyDbObject* pObject) override;
    void erased(const TyDbObject* pObject, bool erasing) override;

    Tyrn::ErrorStatus applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass) override;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    // The dependency is open for notify while it hears of a change: it changes its state in
    // place and records the change for undo itself.
    void markChangedFromNotification();
    void recordStatusForUndo(TyDbAssocStatus formerStatus);

    TyDbObjectId mObjectId;
    bool mIsRead = true;
    bool mIsWrite = false;
    TyDbAssocStatus mStatus = kIsUpToDateAssocStatus;
};
