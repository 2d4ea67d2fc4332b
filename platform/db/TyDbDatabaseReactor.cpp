/*
 * Tells the reactors of a database what happens to its objects and when the database goes. Each
 * database keeps its own list, filled by addReactor and emptied by removeReactor. The notify
 * functions for objects go through notifyDatabaseOf, which finds the database of the object and
 * passes the call to each reactor in that list; the goodbye call is given the database directly.
 */
#include "db/TyDbDatabaseReactor.h"

#include "TyDbDatabaseImp.h"
#include "TyDbDatabaseReactorList.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObject.h"
#include "rx/TyRxClass.h"

#include <algorithm>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbDatabaseReactor, TyRxObject);

TyDbDatabaseReactor::TyDbDatabaseReactor() = default;

TyDbDatabaseReactor::~TyDbDatabaseReactor() = default;

// The handlers do nothing by default, so a derived reactor overrides just the ones it needs.
void TyDbDatabaseReactor::objectAppended(const TyDbDatabase*, const TyDbObject*) {}
void TyDbDatabaseReactor::objectUnAppended(const TyDbDatabase*, const TyDbObject*) {}
void TyDbDatabaseReactor::objectReAppended(const TyDbDatabase*, const TyDbObject*) {}
void TyDbDatabaseReactor::objectOpenedForModify(const TyDbDatabase*, const TyDbObject*) {}
void TyDbDatabaseReactor::objectModified(const TyDbDatabase*, const TyDbObject*) {}
void TyDbDatabaseReactor::objectErased(const TyDbDatabase*, const TyDbObject*, bool) {}
void TyDbDatabaseReactor::headerSysVarWillChange(const TyDbDatabase*, const char16_t*) {}
void TyDbDatabaseReactor::headerSysVarChanged(const TyDbDatabase*, const char16_t*, bool) {}
void TyDbDatabaseReactor::proxyResurrectionCompleted(const TyDbDatabase*, const char16_t*, TyDbObjectIdArray&) {}
void TyDbDatabaseReactor::goodbye(const TyDbDatabase*) {}

// ----- TyDbDatabaseReactorList

void TyDbDatabaseReactorList::add(TyDbDatabaseReactor* pReactor)
{
    // Null is ignored, and a reactor already in the list is not added again: after two adds it
    // still gets one call for each event, and one remove is enough.
    if (!pReactor || holds(pReactor))
        return;
    mReactors.push_back(pReactor);
}

void TyDbDatabaseReactorList::remove(TyDbDatabaseReactor* pReactor)
{
    // The list holds plain pointers, so the reactor itself is not deleted. Removing one that is
    // not in the list changes nothing, and the others keep their order.
    mReactors.erase(std::remove(mReactors.begin(), mReactors.end(), pReactor), mReactors.end());
}

bool TyDbDatabaseReactorList::holds(const TyDbDatabaseReactor* pReactor) const
{
    return std::find(mReactors.begin(), mReactors.end(), pReactor) != mReactors.end();
}

// ----- The database's side

void TyDbDatabase::addReactor(TyDbDatabaseReactor* pReactor) const
{
    // Works on a const database because the list sits behind mpImp, whose target is not const.
    mpImp->mReactors.add(pReactor);
}

void TyDbDatabase::removeReactor(TyDbDatabaseReactor* pReactor) const
{
    mpImp->mReactors.remove(pReactor);
}

namespace {

template <class Notify>
void notifyDatabaseOf(const TyDbObject* pObject, Notify notification)
{
    const TyDbDatabase* pDatabase = pObject->database();
    // An object that is in no database yet has nobody to tell, so the call ends quietly.
    if (!pDatabase)
        return;
    // The notification is held by reference, so it must be called before this function returns and
    // must not be stored.
    pDatabase->imp()->mReactors.notify(
        [pDatabase, &notification](TyDbDatabaseReactor* pReactor) { notification(pReactor, pDatabase); });
}

}

void tydbNotifyObjectAppended(const TyDbObject* pObject)
{
    notifyDatabaseOf(pObject, [pObject](TyDbDatabaseReactor* pReactor, const TyDbDatabase* pDatabase) {
        pReactor->objectAppended(pDatabase, pObject);
    });
}

void tydbNotifyObjectOpenedForModify(const TyDbObject* pObject)
{
    notifyDatabaseOf(pObject, [pObject](TyDbDatabaseReactor* pReactor, const TyDbDatabase* pDatabase) {
        pReactor->objectOpenedForModify(pDatabase, pObject);
    });
}

void tydbNotifyObjectModified(const TyDbObject* pObject)
{
    notifyDatabaseOf(pObject, [pObject](TyDbDatabaseReactor* pReactor, const TyDbDatabase* pDatabase) {
        pReactor->objectModified(pDatabase, pObject);
    });
}

void tydbNotifyObjectErased(const TyDbObject* pObject, bool erasing)
{
    notifyDatabaseOf(pObject, [pObject, erasing](TyDbDatabaseReactor* pReactor, const TyDbDatabase* pDatabase) {
        // The flag is handed on unchanged, so one handler serves both directions: true for
        // erasing, false for bringing the object back.
        pReactor->objectErased(pDatabase, pObject, erasing);
    });
}

// The destructor of TyDbDatabase calls this before it clears the contents, so a reactor can still
// read the database in goodbye but must not keep the pointer afterwards.
void tydbNotifyDatabaseGoodbye(const TyDbDatabase* pDatabase)
{
    pDatabase->imp()->mReactors.notify([pDatabase](TyDbDatabaseReactor* pReactor) { pReactor->goodbye(pDatabase); });
}
