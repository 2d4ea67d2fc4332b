#pragma once
// The database reactor of a model-space view manager: marks the manager's snapshot for
// rebuilding as soon as anything that can change a projected body changes, empties the per-view
// cache when a drawing view changes, and takes the manager out of the map when its database
// says goodbye.
#include "db/TyDbDatabaseReactor.h"

class TyDbViewRepModelSpaceViewMgr;

class TyDbViewRepModelSpaceReactor : public TyDbDatabaseReactor {
public:
    explicit TyDbViewRepModelSpaceReactor(TyDbViewRepModelSpaceViewMgr* pManager);

    void objectAppended(const TyDbDatabase* pDatabase, const TyDbObject* pObject) override;
    void objectUnAppended(const TyDbDatabase* pDatabase, const TyDbObject* pObject) override;
    void objectReAppended(const TyDbDatabase* pDatabase, const TyDbObject* pObject) override;
    void objectOpenedForModify(const TyDbDatabase* pDatabase, const TyDbObject* pObject) override;
    void objectModified(const TyDbDatabase* pDatabase, const TyDbObject* pObject) override;
    void objectErased(const TyDbDatabase* pDatabase, const TyDbObject* pObject, bool erased) override;
    // The manager must not outlive its database, nor pass to a database made later at the same
    // address: it is removed from the map and deleted, this reactor with it.
    void goodbye(const TyDbDatabase* pDatabase) override;

private:
    void objectChanged(const TyDbObject* pObject);

    TyDbViewRepModelSpaceViewMgr* mpManager;
};
