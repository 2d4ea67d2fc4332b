#pragma once
// The reactors added to one database, and the database-level side of an object's notifications:
// what an object hears is then passed to the reactors of its database.
#include "db/TyDbDatabaseReactor.h"

#include <vector>

class TyDbDatabaseReactorList {
public:
    // A reactor is held once; a null one is ignored.
    void add(TyDbDatabaseReactor* pReactor);
    void remove(TyDbDatabaseReactor* pReactor);

    // Calls `notification` with each reactor in the order they were added. The list is copied
    // first: a reactor may add or remove reactors while it is called, and one removed meanwhile
    // is not called.
    template <class Notify> void notify(Notify notification) const
    {
        const std::vector<TyDbDatabaseReactor*> reactors = mReactors;
        for (TyDbDatabaseReactor* pReactor : reactors) {
            if (holds(pReactor))
                notification(pReactor);
        }
    }

private:
    bool holds(const TyDbDatabaseReactor* pReactor) const;
    std::vector<TyDbDatabaseReactor*> mReactors;
};

// Each passes the event of an object to the reactors of the object's database; an object in no
// database has none.
void tydbNotifyObjectAppended(const TyDbObject* pObject);
void tydbNotifyObjectOpenedForModify(const TyDbObject* pObject);
void tydbNotifyObjectModified(const TyDbObject* pObject);
void tydbNotifyObjectErased(const TyDbObject* pObject, bool erasing);
// Tells the database's reactors that it is being deleted.
void tydbNotifyDatabaseGoodbye(const TyDbDatabase* pDatabase);
