#pragma once
// A transient database reactor: a C++ object added to a database that hears what happens to any
// object of it. Every notification does nothing unless overridden. The stand-in sends appends,
// openings for change, modifications, erasures and the goodbye; it has no header variables or
// proxies to report, and an undo that takes back an addition reports it as an erasure.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "rx/TyRxObject.h"

class TyDbDatabase;
class TyDbObject;

class TYHOST_EXPORT TyDbDatabaseReactor : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbDatabaseReactor);
    TyDbDatabaseReactor();
    ~TyDbDatabaseReactor() override;

    // A new object was added: heard when the opening in which it was added ends, so that it
    // has its owner and its data.
    virtual void objectAppended(const TyDbDatabase* pDatabase, const TyDbObject* pObject);
    // Undoing and redoing the addition of an object.
    virtual void objectUnAppended(const TyDbDatabase* pDatabase, const TyDbObject* pObject);
    virtual void objectReAppended(const TyDbDatabase* pDatabase, const TyDbObject* pObject);
    // An object is about to be changed: the first write-enable of a write opening.
    virtual void objectOpenedForModify(const TyDbDatabase* pDatabase, const TyDbObject* pObject);
    // A write opening that changed an object (not a new one) ended.
    virtual void objectModified(const TyDbDatabase* pDatabase, const TyDbObject* pObject);
    // An object was erased (erased true) or unerased.
    virtual void objectErased(const TyDbDatabase* pDatabase, const TyDbObject* pObject, bool erased = true);
    virtual void headerSysVarWillChange(const TyDbDatabase* pDatabase, const char16_t* name);
    virtual void headerSysVarChanged(const TyDbDatabase* pDatabase, const char16_t* name, bool success);
    virtual void proxyResurrectionCompleted(const TyDbDatabase* pDatabase, const char16_t* appName,
                                            TyDbObjectIdArray& objects);
    // The database is being deleted; it still holds its objects.
    virtual void goodbye(const TyDbDatabase* pDatabase);
};
