#pragma once
// A transient object reactor: a C++ object registered on a database object that hears what
// happens to it. Every notification does nothing unless overridden.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "rx/TyRxObject.h"

#include <vector>

class TyDbObject;

class TYHOST_EXPORT TyDbObjectReactor : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbObjectReactor);
    TyDbObjectReactor() = default;
    TyDbObjectReactor(const TyDbObjectReactor&) = delete;
    TyDbObjectReactor& operator=(const TyDbObjectReactor&) = delete;
    // A reactor destroyed while added to objects leaves them: none keeps a dangling reactor.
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

private:
    friend class TyDbObject;
    // The objects the reactor is added to, kept by TyDbObject::addReactor and removeReactor and
    // by the destruction of an object.
    std::vector<const TyDbObject*> mObjects;
};
