#pragma once
// A transient object reactor: a C++ object registered on a database object that hears what
// happens to it. Every notification does nothing unless overridden.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "rx/TyRxObject.h"

class TyDbObject;

class TYHOST_EXPORT TyDbObjectReactor : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbObjectReactor);
    ~TyDbObjectReactor() override;

    // The object is about to be changed: its first write-enable of a write opening.
    virtual void openedForModify(const TyDbObject* pObject);
    // A write opening that changed the object was closed.
    virtual void modified(const TyDbObject* pObject);
    // The object was erased (erasing true) or unerased.
    virtual void erased(const TyDbObject* pObject, bool erasing);
    // The object was copied into `pCopy` (cloning).
    virtual void copied(const TyDbObject* pObject, const TyDbObject* pCopy);
    // A write opening that changed the object has ended (see TyDbObject::objectClosed).
    virtual void objectClosed(TyDbObjectId closedObjectId);
    // The object is being deleted from memory.
    virtual void goodbye(const TyDbObject* pObject);
};
