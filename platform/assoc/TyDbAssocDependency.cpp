/*
 * Ties an action to an object it reads or writes, by storing the object's id here and this
 * dependency's id among the object's persistent reactors. A change or erasure of the object comes
 * back through that reactor and marks first the dependency and then its owning action as changed,
 * which a later evaluation picks up. attachToObject and detachFromObject set and clear both ends
 * of the tie. The filing methods write and read the same fields in the same order, and the reading
 * side stores nothing until the whole record has passed its checks.
 */
#include "assoc/TyDbAssocDependency.h"

#include "TyDbAssocEvaluation.h"
#include "TyDbAssocFiling.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocDependencyNotificationDisabler.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocDependency, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYASSOCDEPENDENCY", u"TyAssoc");

namespace {

constexpr char16_t kSubclass[] = u"TyDbAssocDependency";
// These group codes are part of the file format: dxfInFields asks for them in the order
// dxfOutFields writes them, so a change on one side makes written drawings unreadable.
constexpr int kStatusGroup = 90;
constexpr int kReadGroup = 290;
constexpr int kWriteGroup = 291;
constexpr int kObjectGroup = 330;

bool isKnownStatus(int32_t status)
{
    return status >= kIsUpToDateAssocStatus && status <= kUnresolvedAssocStatus;
}

// Adding or removing the reactor changes the object, which no dependency is to hear as a change.
Tyrn::ErrorStatus setReactorOn(TyDbObjectId objectId, TyDbObjectId reactorId, bool adding)
{
    // Declared before the pointer and so destroyed after it: the object closes, and sends its
    // notifications, while dependencies are still silenced.
    const TyDbAssocDependencyNotificationDisabler disabler;
    TyDbObjectPointer<TyDbObject> pObject(objectId, TyDb::kForWrite, true);
    if (pObject.openStatus() != Tyrn::eOk)
        return pObject.openStatus();
    if (adding) {
        pObject->addPersistentReactor(reactorId);
        return Tyrn::eOk;
    }
    return pObject->removePersistentReactor(reactorId);
}

// Removes the reactor while another failure is on its way out; should that fail as well, the
// object keeps a reactor that names a dependency depending on something else.
void takeReactorBack(TyDbObjectId objectId, TyDbObjectId reactorId) noexcept
{
    try {
        setReactorOn(objectId, reactorId, false);
    } catch (...) {
    }
}

}

TyDbAssocDependency::TyDbAssocDependency() = default;

TyDbAssocDependency::~TyDbAssocDependency() = default;

TyDbObjectId TyDbAssocDependency::dependentOnObject() const
{
    assertReadEnabled();
    return mObjectId;
}

// Moves the dependency to another object. The new reactor goes on first, so an object that cannot
// be opened leaves the old tie untouched. A null id is refused; detachFromObject is the way to let
// go.
Tyrn::ErrorStatus TyDbAssocDependency::attachToObject(TyDbObjectId dependentOnId)
{
    if (dependentOnId.isNull())
        return Tyrn::eNullObjectId;
    // The reactor is stored as this dependency's own id, which it has only once it is in a
    // database.
    if (!database())
        return Tyrn::eNotInDatabase;
    // Attaching again to the same object changes nothing and adds no second reactor.
    if (dependentOnId == mObjectId)
        return Tyrn::eOk;
    if (const Tyrn::ErrorStatus es = setReactorOn(dependentOnId, objectId(), true); es != Tyrn::eOk)
        return es;
    // Leaving the former object can run out of memory: the new object then loses the reactor
    // again, so that the dependency stays on the one object that knows it.
    try {
        detachFromObject();
    } catch (...) {
        takeReactorBack(dependentOnId, objectId());
        throw;
    }
    assertWriteEnabled();
    mObjectId = dependentOnId;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocDependency::detachFromObject()
{
    if (mObjectId.isNull())
        return Tyrn::eOk;
    // On failure mObjectId is kept, so the dependency still names the object whose reactor could
    // not be removed.
    if (const Tyrn::ErrorStatus es = setReactorOn(mObjectId, objectId(), false); es != Tyrn::eOk)
        return es;
    assertWriteEnabled();
    mObjectId = TyDbObjectId::kNull;
    return Tyrn::eOk;
}

bool TyDbAssocDependency::isReadDependency() const
{
    assertReadEnabled();
    return mIsRead;
}

bool TyDbAssocDependency::isWriteDependency() const
{
    assertReadEnabled();
    return mIsWrite;
}

Tyrn::ErrorStatus TyDbAssocDependency::setIsReadDependency(bool yesNo)
{
    assertWriteEnabled();
    mIsRead = yesNo;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocDependency::setIsWriteDependency(bool yesNo)
{
    assertWriteEnabled();
    mIsWrite = yesNo;
    return Tyrn::eOk;
}

TyDbAssocStatus TyDbAssocDependency::status() const
{
    assertReadEnabled();
    return mStatus;
}

// Sets the state and, on request, passes the need for evaluation up. The owner gets
// kChangedDirectlyAssocStatus whichever to-be-evaluated status came in. An error from opening the
// owner is returned after this dependency's own state has already changed.
Tyrn::ErrorStatus TyDbAssocDependency::setStatus(TyDbAssocStatus status, bool notifyOwningAction)
{
    if (!isKnownStatus(status))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mStatus = status;
    if (!notifyOwningAction || !tyassocIsToBeEvaluatedStatus(status))
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbAssocAction> pAction(owningAction(), TyDb::kForWrite);
    if (pAction.openStatus() != Tyrn::eOk)
        return pAction.openStatus();
    return pAction->setStatus(kChangedDirectlyAssocStatus);
}

// Finds the dependencies through the object's reactors, the back links that attachToObject sets. A
// dependency that is neither read nor write is left out even when both kinds are wanted.
Tyrn::ErrorStatus TyDbAssocDependency::getDependenciesOnObject(const TyDbObject* pObject, bool readDependenciesWanted,
                                                              bool writeDependenciesWanted,
                                                              TyDbObjectIdArray& dependencyIds)
{
    if (!pObject)
        return Tyrn::eNullObjectPointer;
    dependencyIds.removeAll();
    for (const TyDbObjectId& id : pObject->getPersistentReactors()) {
        TyDbObjectPointer<TyDbAssocDependency> pDependency(id, TyDb::kForRead);
        // Reactors can be objects of other classes; those fail to open as a dependency and are
        // passed over.
        if (pDependency.openStatus() != Tyrn::eOk)
            continue;
        if ((readDependenciesWanted && pDependency->isReadDependency())
            || (writeDependenciesWanted && pDependency->isWriteDependency()))
            dependencyIds.append(id);
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocDependency::notifyDependenciesOnObject(const TyDbObject* pObject, TyDbAssocStatus status)
{
    // Checked once here because the loop below drops the result of setStatus.
    if (!isKnownStatus(status))
        return Tyrn::eInvalidInput;
    TyDbObjectIdArray dependencyIds;
    if (const Tyrn::ErrorStatus es = getDependenciesOnObject(pObject, true, true, dependencyIds); es != Tyrn::eOk)
        return es;
    // The ids were gathered first, so the read pointers of the search are closed before a
    // dependency is opened for write.
    for (const TyDbObjectId& id : dependencyIds) {
        TyDbObjectPointer<TyDbAssocDependency> pDependency(id, TyDb::kForWrite);
        if (pDependency.openStatus() == Tyrn::eOk)
            pDependency->setStatus(status, true);
    }
    return Tyrn::eOk;
}

void TyDbAssocDependency::modified(const TyDbObject*)
{
    markChangedFromNotification();
}

// The flag is ignored: bringing the object back concerns the action as much as erasing it.
void TyDbAssocDependency::erased(const TyDbObject*, bool)
{
    markChangedFromNotification();
}

// A replay of undo or redo puts the states back through their own records; marking again
// would undo the undo. An action that is being evaluated changes itself, which its readers,
// marked before, need not hear.
void TyDbAssocDependency::markChangedFromNotification()
{
    // The last test matters when the object depended on is itself an action, whose id
    // TyAssocEvaluator::evaluate lists while it runs.
    if (TyDbAssocDependencyNotificationDisabler::isDisabled() || database()->isCurrentlyUndoing()
        || tyassocIsActionInEvaluation(mObjectId))
        return;
    // The state is set without assertWriteEnabled, so the undo record and the database's modified
    // mark are made by hand. A second change before the next evaluation finds the state already
    // set and adds no further record.
    if (mStatus != kChangedDirectlyAssocStatus) {
        recordStatusForUndo(mStatus);
        mStatus = kChangedDirectlyAssocStatus;
        database()->setModified(true);
    }
    // An action marked erased stays so until the pass that marked it erases it.
    TyDbObjectPointer<TyDbAssocAction> pAction(owningAction(), TyDb::kForWrite);
    // Reached even when the dependency was already marked, since the owner may have been brought
    // up to date in the meantime. An owner already marked is not set again.
    if (pAction.openStatus() == Tyrn::eOk && pAction->status() != kChangedDirectlyAssocStatus
        && pAction->status() != kErasedAssocStatus)
        pAction->setStatus(kChangedDirectlyAssocStatus);
}

// Writes the class first and the state after it: applyPartialUndo is handed the class to recognise
// its own record and then reads just the number. Without an undo filer nothing is recorded.
void TyDbAssocDependency::recordStatusForUndo(TyDbAssocStatus formerStatus)
{
    TyDbDwgFiler* pFiler = undoFiler();
    if (!pFiler)
        return;
    pFiler->writeAddress(desc());
    pFiler->writeInt32(int32_t(formerStatus));
}

// Puts the former state back and records the one it replaced, so that a redo replays it.
Tyrn::ErrorStatus TyDbAssocDependency::applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass)
{
    if (pClass != desc())
        return TyDbObject::applyPartialUndo(pUndoFiler, pClass);
    int32_t status = 0;
    if (const Tyrn::ErrorStatus es = pUndoFiler->readInt32(&status); es != Tyrn::eOk)
        return es;
    if (!isKnownStatus(status))
        return Tyrn::eInvalidInput;
    assertWriteEnabled(false, true);
    // After a change from A to B the record holds A; undo files B and sets A, and redo then reads
    // B.
    recordStatusForUndo(mStatus);
    mStatus = TyDbAssocStatus(status);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocDependency::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDwgOutVersion(pFiler);
    pFiler->writeInt32(int32_t(mStatus));
    pFiler->writeBool(mIsRead);
    pFiler->writeBool(mIsWrite);
    return tyassocDwgOutId(pFiler, TyAssocIdKind::kSoftPointer, mObjectId);
}

Tyrn::ErrorStatus TyDbAssocDependency::dwgInFields(TyDbDwgFiler* pFiler)
{
    // The base part and the fields are read into locals and stored at the end, so a failed read
    // leaves the fields as they were.
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDwgInVersion(pFiler); es != Tyrn::eOk)
        return es;
    int32_t status = 0;
    bool isRead = false;
    bool isWrite = false;
    TyDbObjectId dependentOnId;
    pFiler->readInt32(&status);
    pFiler->readBool(&isRead);
    pFiler->readBool(&isWrite);
    tyassocDwgInId(pFiler, TyAssocIdKind::kSoftPointer, dependentOnId);
    // One check covers the reads above, whose own results are dropped, before any value is looked
    // at.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!isKnownStatus(status))
        return Tyrn::eInvalidInput;
    storeHostPart(hostPart);
    mStatus = TyDbAssocStatus(status);
    mIsRead = isRead;
    mIsWrite = isWrite;
    mObjectId = dependentOnId;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocDependency::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDxfOutVersion(pFiler, kSubclass);
    pFiler->writeInt32(kStatusGroup, int32_t(mStatus));
    pFiler->writeBool(kReadGroup, mIsRead);
    pFiler->writeBool(kWriteGroup, mIsWrite);
    return pFiler->writeObjectId(kObjectGroup, mObjectId);
}

Tyrn::ErrorStatus TyDbAssocDependency::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDxfInVersion(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    int32_t status = 0;
    bool isRead = false;
    bool isWrite = false;
    TyDbObjectId dependentOnId;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, kStatusGroup, status); es != Tyrn::eOk)
        return es;
    if (!isKnownStatus(status))
        return Tyrn::eInvalidInput;
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kReadGroup, isRead); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kWriteGroup, isWrite); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, kObjectGroup, dependentOnId); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    mStatus = TyDbAssocStatus(status);
    mIsRead = isRead;
    mIsWrite = isWrite;
    mObjectId = dependentOnId;
    return Tyrn::eOk;
}
