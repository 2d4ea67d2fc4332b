/*
 * Opens objects by id and provides guards that give access to an object and later put its open
 * state back. The opening function checks the row, reads a pending object, then applies the
 * erased, class and open-mode rules. A guard first looks whether the object is already open: if so
 * it borrows or upgrades that opening, otherwise it makes its own. mRestore records which single
 * step restore() must take to undo this.
 */
#include "db/TyDbObjectPointer.h"

#include "TyDbDatabaseImp.h"
#include "TyDbObjectImp.h"
#include "rx/TyRxClass.h"

Tyrn::ErrorStatus tydbOpenTyDbObject(TyDbObject*& pObject, TyDbObjectId id, TyDb::OpenMode mode, bool openErased,
                                     const TyRxClass* pClass)
{
    pObject = nullptr;
    if (id.isNull())
        return Tyrn::eNullObjectId;
    // The row is read in place: every opening passes here.
    TyDbStub* pStub = id.stub();
    TyDbObject* pFound = pStub->mpObject;
    if (!pFound)
        return Tyrn::eBrokenHandle;
    // An object of a drawing being read whose turn has not come yet is read now.
    if (const Tyrn::ErrorStatus es = pStub->mpDatabase->imp()->readPending(pStub); es != Tyrn::eOk)
        return es;
    // The erased and class checks follow the pending read, so they judge the object as read, and
    // precede open(), so a refusal leaves no opening to undo.
    if (pStub->mErased && !openErased)
        return Tyrn::eWasErased;
    if (pClass && !pFound->isKindOf(pClass))
        return Tyrn::eNotThatKindOfClass;
    if (const Tyrn::ErrorStatus es = pFound->imp()->open(mode); es != Tyrn::eOk)
        return es;
    pStub->mPagedOut = false;
    pObject = pFound;
    return Tyrn::eOk;
}

// ----- Access guards

Tyrn::ErrorStatus TyDbObjectAccess::take(TyDbObject* pObject, const TyRxClass* pClass)
{
    // Lets go of whatever the guard held before. This also leaves mRestore at kNothing, so an
    // object taken here is only borrowed until a caller sets another value.
    restore();
    if (!pObject) {
        mStatus = Tyrn::eNullObjectPointer;
        return mStatus;
    }
    if (pClass && !pObject->isKindOf(pClass)) {
        mStatus = Tyrn::eNotThatKindOfClass;
        return mStatus;
    }
    mpObject = pObject;
    mStatus = Tyrn::eOk;
    return mStatus;
}

Tyrn::ErrorStatus TyDbObjectAccess::forRead(TyDbObjectId id, bool openErased, const TyRxClass* pClass)
{
    // Must come before the isReadEnabled() test: if the guard itself holds this object open,
    // releasing it later would end the very opening the test relied on.
    restore();
    TyDbObject* pResident = id.isNull() ? nullptr : id.stub()->mpObject;
    // An object already open is shared without another opening, and restore() then leaves it open
    // for whoever opened it.
    if (pResident && pResident->isReadEnabled()) {
        if (id.isErased() && !openErased) {
            mStatus = Tyrn::eWasErased;
            return mStatus;
        }
        return take(pResident, pClass);
    }
    TyDbObject* pOpened = nullptr;
    mStatus = tydbOpenTyDbObject(pOpened, id, TyDb::kForRead, openErased, pClass);
    if (mStatus != Tyrn::eOk)
        return mStatus;
    mpObject = pOpened;
    mRestore = kClose;
    return mStatus;
}

Tyrn::ErrorStatus TyDbObjectAccess::forWrite(TyDbObjectId id, bool openErased, const TyRxClass* pClass)
{
    restore();
    TyDbObject* pResident = id.isNull() ? nullptr : id.stub()->mpObject;
    if (pResident && pResident->isReadEnabled()) {
        if (id.isErased() && !openErased) {
            mStatus = Tyrn::eWasErased;
            return mStatus;
        }
        return forWrite(pResident, pClass);
    }
    TyDbObject* pOpened = nullptr;
    mStatus = tydbOpenTyDbObject(pOpened, id, TyDb::kForWrite, openErased, pClass);
    if (mStatus != Tyrn::eOk)
        return mStatus;
    mpObject = pOpened;
    mRestore = kClose;
    return mStatus;
}

Tyrn::ErrorStatus TyDbObjectAccess::forWrite(TyDbObject* pObject, const TyRxClass* pClass)
{
    if (take(pObject, pClass) != Tyrn::eOk)
        return mStatus;
    // Already writable, so there is nothing to downgrade afterwards and mRestore stays kNothing.
    if (pObject->isWriteEnabled())
        return mStatus;
    mStatus = pObject->upgradeOpen();
    if (mStatus != Tyrn::eOk) {
        mpObject = nullptr;
        return mStatus;
    }
    // The object was open for read before, so restore() returns it to that state and does not
    // close it.
    mRestore = kDowngrade;
    return mStatus;
}

Tyrn::ErrorStatus TyDbObjectAccess::revertFromWrite(TyDbObjectId id, const TyRxClass* pClass)
{
    return revertFromWrite(id.isNull() ? nullptr : id.stub()->mpObject, pClass);
}

Tyrn::ErrorStatus TyDbObjectAccess::revertFromWrite(TyDbObject* pObject, const TyRxClass* pClass)
{
    if (take(pObject, pClass) != Tyrn::eOk)
        return mStatus;
    // The status stays eOk even when no downgrade takes place; the object then keeps its present
    // state and restore() has nothing to do.
    if (!pObject->objectId().isNull() && pObject->isWriteEnabled() && pObject->downgradeOpen() == Tyrn::eOk)
        mRestore = kUpgrade;
    return mStatus;
}

void TyDbObjectAccess::restore()
{
    TyDbObject* pObject = mpObject;
    const Restore restore = mRestore;
    // The fields are cleared before the object is called, so a restore() reached again during that
    // call, or made later, finds an empty guard and does not undo twice.
    mpObject = nullptr;
    mRestore = kNothing;
    mStatus = Tyrn::eNullObjectPointer;
    if (restore == kClose)
        pObject->close();
    else if (restore == kDowngrade)
        pObject->downgradeOpen();
    else if (restore == kUpgrade)
        pObject->upgradeOpen();
}
