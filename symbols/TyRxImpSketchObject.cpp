// The base of the sketch implementations: the tag and owner, the tag's filing, the entities of
// the view's sketch block that carry the sketch's mark, the sketch's 2D constraint group, and
// showing, moving and removing the sketch. Operations without a status pass over what cannot be
// opened and carry on with the rest.
#include "TyRxImpSketchObject.h"

#include "TyRxSketchMark.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "assoc/TyDbAssoc2dConstraintGroup.h"
#include "assoc/TyDbAssocNetwork.h"
#include "border/TyHvRegAppRecord.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "db/TyResbuf.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePlane.h"
#include "output/TyDbViewRepBlockReference.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyHvRecordReading.h"

#include <memory>

TyRxImpSketchObject::TyRxImpSketchObject(TyRxSketchManager* pOwner, uint16_t tag) : mTag(tag), mpOwner(pOwner) {}

TyRxImpSketchObject::~TyRxImpSketchObject() = default;

// Read through the owner on each call, so a sketch given another owner follows that one's view at
// once.
TyDbObjectId TyRxImpSketchObject::owningViewRepId() const
{
    return mpOwner ? mpOwner->owningViewRep() : TyDbObjectId();
}

TyDbObjectId TyRxImpSketchObject::sketchBlockReferenceId() const
{
    return mpOwner ? mpOwner->sketchBlockReference() : TyDbObjectId();
}

TyDbObjectId TyRxImpSketchObject::sketchBlockId() const
{
    // Without an owner the reference id is null, and the failed open turns that into a null block
    // id. Callers that open the block then stop on its open status.
    TyDbObjectPointer<TyDbBlockReference> pReference(sketchBlockReferenceId(), TyDb::kForRead);
    if (pReference.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return pReference->blockTableRecord();
}

// ----- Filing of the tag

Tyrn::ErrorStatus TyRxImpSketchObject::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // The unsigned tag travels as a signed 16-bit value with its bits kept. Tag 40000 is written
    // as -25536, and the cast in the reader turns it back into 40000.
    pFiler->writeInt16(int16_t(mTag));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyRxImpSketchObject::dwgInFields(TyDbDwgFiler* pFiler, uint16_t)
{
    int16_t tag = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readInt16(&tag); es != Tyrn::eOk)
        return es;
    // Stored only after a successful read, so a failed one leaves the old tag in place.
    mTag = uint16_t(tag);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyRxImpSketchObject::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeInt16(TyDb::kDxfInt16, int16_t(mTag));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyRxImpSketchObject::dxfInFields(TyDbDxfFiler* pFiler, uint16_t)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfInt16, item); es != Tyrn::eOk)
        return es;
    // The same signed to unsigned step as in the DWG reader restores tags above 32767.
    mTag = uint16_t(item.resval.rint);
    return Tyrn::eOk;
}

// ----- Entities

Tyrn::ErrorStatus TyRxImpSketchObject::getEntities(TyArray<TyDbObjectId>& entityIds) const
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(sketchBlockId(), TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    for (const TyDbObjectId& id : pBlock->entityIds()) {
        if (id.isNull() || id.isErased())
            continue;
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
        if (pEntity.openStatus() != Tyrn::eOk)
            continue;
        // Tag 0 takes the entity without looking at its mark, so the unmarked-entity stop further
        // down cannot occur for it.
        if (mTag == 0) {
            entityIds.append(id);
            continue;
        }
        const TyHvSketchMark mark = tyhvReadSketchMark(*pEntity);
        // An entity marked for another sketch is passed over without ending the listing.
        if (mark.present) {
            if (mark.isTag(mTag))
                entityIds.append(id);
            continue;
        }
        // The view's own block reference lives in the sketch block unmarked; anything else
        // unmarked is not the module's, and the listing cannot vouch for the rest.
        if (pEntity->isKindOf(TyDbViewRepBlockReference::desc()))
            continue;
        // Ids appended before this point stay in the array. Callers in this class that ignore the
        // status therefore work on the part listed so far.
        return Tyrn::eNotApplicable;
    }
    return Tyrn::eOk;
}

void TyRxImpSketchObject::addEntities(const TyArray<TyDbObjectId>& entityIds)
{
    // Extended data can only be attached under a registered application name, so the record has to
    // exist before the loop.
    ensureRegAppRecord(kTyHvSketchApplication, sketchBlockReferenceId().database());
    // The list is the application name followed by the tag, and the final 0 ends the argument
    // list. One list serves all the entities and is released once after the loop.
    resbuf* pMark = tyutBuildList(TyDb::kDxfRegAppName, kTyHvSketchApplication, TyDb::kDxfXdInteger16, int(mTag), 0);
    if (!pMark)
        return;
    for (const TyDbObjectId& id : entityIds) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForWrite, true);
        if (pEntity.openStatus() != Tyrn::eOk)
            continue;
        // An entity already carrying this tag is not written again, which makes repeated calls
        // with the same ids harmless.
        if (tyhvReadSketchMark(*pEntity).isTag(mTag))
            continue;
        pEntity->setXData(pMark);
    }
    tyutRelRb(pMark);
}

Tyrn::ErrorStatus TyRxImpSketchObject::viewportUcs(TyGePoint3d& origin, TyGeVector3d& xAxis, TyGeVector3d& yAxis) const
{
    TyDbObjectId viewportId;
    {
        // Only the viewport id leaves this scope, so the view is closed again before the viewport
        // is opened.
        TyDbObjectPointer<TyDbViewRep> pView(owningViewRepId(), TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return pView.openStatus();
        viewportId = TyDbImpViewRep::of(pView)->viewportId();
    }
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return pViewport.openStatus();
    return pViewport->getUcs(origin, xAxis, yAxis);
}

void TyRxImpSketchObject::setEntitiesVisibility(bool visible) const
{
    TyArray<TyDbObjectId> entityIds;
    // The status is ignored on purpose of the class's pass-over rule: whatever was listed is still
    // shown or hidden.
    getEntities(entityIds);
    for (const TyDbObjectId& id : entityIds) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForWrite);
        if (pEntity.openStatus() == Tyrn::eOk)
            pEntity->setVisibility(visible ? TyDb::kVisible : TyDb::kInvisible, true);
    }
}

// ----- Constraint group

namespace {

TyDbObjectId constraintGroupOn(const TyDbObjectId& entityId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    if (pEntity.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectIdArray actionIds;
    if (TyDbAssocAction::getActionsDependentOnObject(pEntity, true, true, actionIds) != Tyrn::eOk)
        return TyDbObjectId();
    for (const TyDbObjectId& actionId : actionIds) {
        // The class is taken from the id, so the dependent actions need not be opened. The first
        // constraint group found is the answer, even if the entity depends on several.
        const TyRxClass* pClass = actionId.objectClass();
        if (pClass && pClass->isDerivedFrom(TyDbAssoc2dConstraintGroup::desc()))
            return actionId;
    }
    return TyDbObjectId();
}


// A new group on the plane, held by the sketch block's network.
TyDbObjectId createConstraintGroup(const TyDbObjectId& sketchBlockId, const TyGePlane& plane)
{
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(sketchBlockId, true, true, TyString());
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForWrite);
    if (pNetwork.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    // The smart pointer owns the group until the database takes it, so a failed add deletes it on
    // return.
    auto pGroup = std::make_unique<TyDbAssoc2dConstraintGroup>(plane);
    TyDbObjectId groupId;
    if (pNetwork->database()->addTyDbObject(groupId, pGroup.get()) != Tyrn::eOk)
        return TyDbObjectId();
    // From here on the database owns the group. It must be released and closed, not deleted, and
    // it has to be resident before the network can take it by id.
    pGroup.release()->close();
    if (pNetwork->addAction(groupId, true) != Tyrn::eOk)
        return TyDbObjectId();
    return groupId;
}

}

void TyRxImpSketchObject::getConstraintGroup(TyDbObjectId& groupId, bool create) const
{
    // Cleared first, so each early return below, whether nothing was found or a step failed,
    // leaves the caller with a null id.
    groupId = TyDbObjectId();
    TyArray<TyDbObjectId> entityIds;
    getEntities(entityIds);
    // The group is not stored in the sketch but found through what its entities depend on. A
    // sketch without listed entities therefore has no group to find, and with create set it gets a
    // new one.
    for (const TyDbObjectId& id : entityIds) {
        groupId = constraintGroupOn(id);
        if (!groupId.isNull())
            return;
    }
    if (!create)
        return;
    TyGePoint3d origin;
    TyGeVector3d xAxis, yAxis;
    if (viewportUcs(origin, xAxis, yAxis) != Tyrn::eOk)
        return;
    const TyGePlane plane(origin, xAxis, yAxis);
    // Axes that do not span a plane end the creation here, before the network is touched.
    if (!plane.isValid())
        return;
    groupId = createConstraintGroup(sketchBlockId(), plane);
}

// Moves the group's work plane to a parallel one and carries the sketch's entities along. Without
// a group, or if the plane is not parallel or is refused, nothing moves.
void TyRxImpSketchObject::setConstraintGroupWorkplane(const TyGePlane& plane)
{
    TyDbObjectId groupId;
    getConstraintGroup(groupId, false);
    TyGePlane oldPlane;
    {
        // The group is closed at the end of this scope, before the entities that it constrains are
        // opened and moved.
        TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(groupId, TyDb::kForWrite);
        if (pGroup.openStatus() != Tyrn::eOk)
            return;
        oldPlane = pGroup->getWorkPlane();
        // Parallel planes differ only by a distance, so a plain translation is enough to bring the
        // entities across.
        if (!oldPlane.isParallelTo(plane))
            return;
        if (pGroup->setWorkPlane(plane) != Tyrn::eOk)
            return;
    }
    TyGePoint3d origin;
    TyGeVector3d uAxis, vAxis;
    plane.getCoordSystem(origin, uAxis, vAxis);
    const TyGeVector3d normal = uAxis.crossProduct(vAxis).normal();
    // Only the distance along the normal counts. From the plane z = 0 to one through (3, 2, 5),
    // both with normal +Z, the signed distance is 5 and the entities move by (0, 0, 5); the 3 and
    // 2 are ignored.
    const TyGeMatrix3d shift = TyGeMatrix3d::translation(normal * oldPlane.signedDistanceTo(origin));
    TyArray<TyDbObjectId> entityIds;
    getEntities(entityIds);
    for (const TyDbObjectId& id : entityIds) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForWrite, true);
        if (pEntity.openStatus() == Tyrn::eOk)
            pEntity->transformBy(shift);
    }
}

// ----- Moving, showing, removing

void TyRxImpSketchObject::transform(const TyGeMatrix3d& transform)
{
    TyArray<TyDbObjectId> entityIds;
    getEntities(entityIds);
    for (const TyDbObjectId& id : entityIds) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForWrite, true);
        if (pEntity.openStatus() == Tyrn::eOk)
            pEntity->transformBy(transform);
    }
    // The group's plane gets the same transform as the entities, so geometry and work plane stay
    // together. The lookup goes by dependency, not by position, so it still works after the move.
    // Without a group the entities alone are moved.
    TyDbObjectId groupId;
    getConstraintGroup(groupId, false);
    TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(groupId, TyDb::kForWrite);
    if (pGroup.openStatus() != Tyrn::eOk)
        return;
    TyGePlane plane = pGroup->getWorkPlane();
    pGroup->setWorkPlane(plane.transformBy(transform));
}

void TyRxImpSketchObject::activate()
{
    setEntitiesVisibility(true);
    // The view's definition parameters filed under this tag are withdrawn while the sketch is
    // being shown for sketch mode. deActivate only hides the entities and does not put them back.
    TyDbAssocViewRepActionBodyUtil::removeDefinitionParametersFromViewRep(owningViewRepId(), mTag);
}

void TyRxImpSketchObject::deActivate()
{
    setEntitiesVisibility(false);
}

namespace {

// The group's explicit constraints go first, from the last to the first; then the network lets
// the group go and erases it.
void removeConstraintGroup(const TyDbObjectId& groupId)
{
    TyDbObjectId networkId;
    {
        TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(groupId, TyDb::kForWrite);
        if (pGroup.openStatus() != Tyrn::eOk)
            return;
        TyArray<TyGeomConstraint*> constraints;
        pGroup->getConstraints(constraints);
        for (int i = constraints.length() - 1; i >= 0; --i) {
            // Constraints that are not explicit are left alone here and stay with the group until
            // the network erases it.
            if (TyExplicitConstraint::cast(constraints[i]))
                pGroup->deleteConstraint(constraints[i]);
        }
        // The network id has to be read while the group is open. The scope then closes the group,
        // so the network can erase it without finding it held for write.
        networkId = pGroup->owningNetwork();
    }
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForWrite);
    if (pNetwork.openStatus() == Tyrn::eOk)
        pNetwork->removeAction(groupId, true);
}

}

void TyRxImpSketchObject::cleanUp(bool undoing)
{
    if (undoing)
        return;
    // The group comes first because it can only be found through the entities. Once they were
    // erased, getConstraintGroup would return null and the group would be left behind.
    TyDbObjectId groupId;
    getConstraintGroup(groupId, false);
    if (!groupId.isNull())
        removeConstraintGroup(groupId);
    TyDbAssocViewRepActionBodyUtil::removeDefinitionParametersFromViewRep(owningViewRepId(), mTag);
    TyArray<TyDbObjectId> entityIds;
    getEntities(entityIds);
    for (const TyDbObjectId& id : entityIds) {
        // getEntities already skips erased ids, but the state is checked again here, since
        // erasures made after the listing would not show in it.
        if (!id.isValid() || id.isErased())
            continue;
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForWrite);
        if (pEntity.openStatus() == Tyrn::eOk)
            pEntity->erase(true);
    }
}

// ----- Free sketch

TyHvSketchObjValidateStatus TyRxImpFreeSketch::validate()
{
    // A free sketch has no definition to satisfy, so whatever it contains is valid and repair has
    // nothing to do.
    return TyRxSketchObject::kSketchValid;
}

bool TyRxImpFreeSketch::repair()
{
    return true;
}

Tyrn::ErrorStatus TyRxImpFreeSketch::getGeometry(TyArray<TyGeCurve3d*>&)
{
    // The array is left untouched, so callers must go by the status and not by the curve count.
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyRxImpFreeSketch::exportGeometry(TyArray<TyGeCurve3d*>&)
{
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyRxImpFreeSketch::restoreEntity()
{
    return Tyrn::eNotImplementedYet;
}

// Overrides the base step that hides the entities; activate is inherited and still makes them
// visible.
void TyRxImpFreeSketch::deActivate() {}
