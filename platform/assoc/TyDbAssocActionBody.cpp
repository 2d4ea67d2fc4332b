/*
 * Supplies the default behaviour of an action body, whose status is read from and set on its
 * parent action. evaluateDependencies walks the parent's dependencies and hands those that are not
 * up to date to evaluateDependencyOverride, which does nothing here, like the other overridable
 * hooks. Filing in runs in two steps: the data is read into a local part, and storeHostPart puts
 * it into the object once the whole read has succeeded.
 */
#include "assoc/TyDbAssocActionBody.h"

#include "TyDbAssocFiling.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocDependency.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocActionBody, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYASSOCACTIONBODY", u"TyAssoc");

namespace {

// Both DXF directions pass this name, so it has to stay the same for data already written to be
// read back.
constexpr char16_t kSubclass[] = u"TyDbAssocActionBody";

}

TyDbAssocActionBody::TyDbAssocActionBody() = default;

TyDbAssocActionBody::~TyDbAssocActionBody() = default;

Tyrn::ErrorStatus TyDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(const TyRxClass* pBodyClass,
                                                                                TyDbObjectId objectId,
                                                                                TyDbObjectId& createdActionId,
                                                                                TyDbObjectId& createdBodyId)
{
    if (objectId.isNull())
        return Tyrn::eNullObjectId;
    // Only the object's owner is needed, so the object is held open just for the inner block and
    // not while the action is created.
    TyDbObjectId ownerBlockId;
    {
        TyDbObjectPointer<TyDbObject> pObject(objectId, TyDb::kForRead);
        if (pObject.openStatus() != Tyrn::eOk)
            return pObject.openStatus();
        ownerBlockId = pObject->ownerId();
    }
    if (ownerBlockId.isNull())
        return Tyrn::eNotApplicable;
    return TyDbAssocAction::createActionAndActionBody(ownerBlockId, pBodyClass, createdActionId, createdBodyId);
}

// The action is open for write while its body evaluates: the accesses use it as it is then.
TyDbAssocStatus TyDbAssocActionBody::status() const
{
    TyDbObjectAccess action;
    // The return type has no room for an error, so an action that cannot be opened counts as up to
    // date.
    if (action.forRead(parentAction(), false, TyDbAssocAction::desc()) != Tyrn::eOk)
        return kIsUpToDateAssocStatus;
    return static_cast<TyDbAssocAction*>(action.object())->status();
}

Tyrn::ErrorStatus TyDbAssocActionBody::setStatus(TyDbAssocStatus status, bool notifyOwningNetwork,
                                                 bool setInOwnedActions)
{
    TyDbObjectAccess action;
    if (const Tyrn::ErrorStatus es = action.forWrite(parentAction(), false, TyDbAssocAction::desc()); es != Tyrn::eOk)
        return es;
    return static_cast<TyDbAssocAction*>(action.object())->setStatus(status, notifyOwningNetwork, setInOwnedActions);
}

// The one error returned is a failure to open the parent action. A dependency that cannot be
// opened is skipped, and what evaluateDependencyOverride returns is not looked at.
Tyrn::ErrorStatus TyDbAssocActionBody::evaluateDependencies()
{
    assertWriteEnabled();
    TyDbObjectIdArray dependencyIds;
    {
        TyDbObjectAccess action;
        if (const Tyrn::ErrorStatus es = action.forRead(parentAction(), false, TyDbAssocAction::desc()); es != Tyrn::eOk)
            return es;
        // The ids are gathered first, so this read access to the action ends before the first
        // dependency is opened for write.
        dependencyIds = static_cast<TyDbAssocAction*>(action.object())->getDependencies(true, true);
    }
    for (const TyDbObjectId& id : dependencyIds) {
        TyDbObjectAccess dependency;
        if (dependency.forWrite(id, false, TyDbAssocDependency::desc()) != Tyrn::eOk)
            continue;
        auto* pDependency = static_cast<TyDbAssocDependency*>(dependency.object());
        if (pDependency->status() == kIsUpToDateAssocStatus)
            continue;
        // Comparing the status before and after shows whether the override chose one itself. A
        // dependency at kChangedDirectlyAssocStatus that is still there afterwards becomes up to
        // date, while one the override moved to kUnresolvedAssocStatus keeps that.
        const TyDbAssocStatus before = pDependency->status();
        evaluateDependencyOverride(pDependency);
        if (pDependency->status() == before)
            pDependency->setStatus(kIsUpToDateAssocStatus, false);
    }
    return Tyrn::eOk;
}

void TyDbAssocActionBody::evaluateOverride() {}

// Leaving the dependency's status alone makes evaluateDependencies mark it up to date, so an
// override sets a status only when it wants another outcome.
Tyrn::ErrorStatus TyDbAssocActionBody::evaluateDependencyOverride(TyDbAssocDependency*)
{
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocActionBody::dragStatusOverride(TyDb::DragStat)
{
    return Tyrn::eOk;
}

// The clone participant calls this with the body open for read, and asks a body once at most while
// it gathers objects for a cloning.
Tyrn::ErrorStatus TyDbAssocActionBody::addMoreObjectsToDeepCloneOverride(TyDbIdMapping&, TyDbObjectIdArray&) const
{
    return Tyrn::eOk;
}

// Called after the id translation, with the body open for write, on the bodies that were asked for
// more objects; the participant ignores the result.
Tyrn::ErrorStatus TyDbAssocActionBody::postProcessAfterDeepCloneOverride(TyDbIdMapping&)
{
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocActionBody::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return tyassocDwgOutVersion(pFiler);
}

// The version comes after the host's fields, in the order dwgOutFields writes them; a change to
// one needs the same change in the other.
Tyrn::ErrorStatus TyDbAssocActionBody::dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    return tyassocDwgInVersion(pFiler);
}

Tyrn::ErrorStatus TyDbAssocActionBody::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // A failed read has returned by now, so it never gets as far as replacing the object's host
    // data.
    storeHostPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocActionBody::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return tyassocDxfOutVersion(pFiler, kSubclass);
}

Tyrn::ErrorStatus TyDbAssocActionBody::dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    return tyassocDxfInVersion(pFiler, kSubclass);
}

Tyrn::ErrorStatus TyDbAssocActionBody::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}
