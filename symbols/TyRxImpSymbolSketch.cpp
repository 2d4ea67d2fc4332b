// What section and detail sketches share: the symbol, child view and definition entity, the
// last-evaluated copy of the definition, their filing, and keeping the symbol and the
// definition on one layer across sketch mode.
#include "TyRxImpSketchObject.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeMatrix3d.h"
#include "pal/TyString.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyHvRecordReading.h"

namespace {

// Opens the view for write and asserts it, so that the change to come is recorded for undo.
void markViewModified(const TyDbObjectId& viewRepId)
{
    // Used instead of a plain pointer because the view may be open for write already, as it is
    // during an undo replay.
    accessTyDbObjectForWrite<TyDbViewRep> pView(viewRepId);
    // A view that cannot be opened is passed over without a status, and the callers go on with
    // their own change.
    if (pView.openStatus() == Tyrn::eOk)
        pView->assertWriteEnabled();
}

// Moves the entity to the layer when it is on another one (sub-entities included, hidden layers
// refused).
void moveToLayer(const TyDbObjectId& entityId, const TyDbObjectId& layerId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
    // An entity that cannot be opened is skipped, and one already on the layer is left unmodified.
    if (pEntity.openStatus() != Tyrn::eOk || pEntity->layerId() == layerId)
        return;
    pEntity->setLayer(layerId, true, false);
}

// Answers a null id when the entity cannot be opened, which activate and deActivate test before
// they move anything.
TyDbObjectId layerOf(const TyDbObjectId& entityId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    return pEntity.openStatus() == Tyrn::eOk ? pEntity->layerId() : TyDbObjectId();
}

}

// Frees the last-evaluated copy through its owning pointer. This class erases the symbol only in
// cleanUp, so a sketch destroyed without that call leaves its symbol in the drawing.
TyRxImpSymbolSketch::~TyRxImpSymbolSketch() = default;

// A definition that was set and later erased counts as missing just like one never set, so
// restoreEntity refuses both.
bool TyRxImpSymbolSketch::definitionMissing() const
{
    return mDefinitionId.isNull() || mDefinitionId.isErased();
}

// Marks the view for undo, takes the old definition off the view and erases it, then stores the
// new id, adds it to the sketch's entities and registers it with the view under the sketch tag. An
// invalid id changes nothing.
void TyRxImpSymbolSketch::setDefinitionEntityId(const TyDbObjectId& entityId)
{
    if (!entityId.isValid())
        return;
    markViewModified(owningViewRepId());
    // True only for a sketch with an owner whose present definition is still alive. It is worked
    // out before mDefinitionId is overwritten, because the choice at the end depends on the old
    // id.
    const bool replacesOld = owner() && mDefinitionId.isValid() && !mDefinitionId.isErased();
    if (replacesOld) {
        // The old parameters go while mDefinitionId still names the old entity, and before the new
        // one is registered under the same tag.
        TyDbAssocViewRepActionBodyUtil::removeDefinitionParametersFromViewRep(owningViewRepId(), sketchTag());
        TyDbObjectPointer<TyDbEntity> pOld(mDefinitionId, TyDb::kForWrite);
        if (pOld.openStatus() == Tyrn::eOk)
            pOld->erase(true);
    }
    mDefinitionId = entityId;
    TyArray<TyDbObjectId> ids;
    ids.append(entityId);
    addEntities(ids);
    TyDbAssocViewRepActionBodyUtil::setDefinitionToViewRep(owningViewRepId(), entityId, sketchTag());
    // After a replacement the earlier copy stays, since the new entity has not been evaluated yet.
    // With no live predecessor the new entity itself becomes the copy.
    if (!replacesOld)
        updateLastEvaluatedDefintionEntity();
}

// Clones the definition in memory, so later edits of the entity do not reach the copy. With a null
// id or a definition that cannot be opened, the earlier copy stays and the status tells why.
Tyrn::ErrorStatus TyRxImpSymbolSketch::updateLastEvaluatedDefintionEntity()
{
    if (mDefinitionId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<TyDbEntity> pDefinition(mDefinitionId, TyDb::kForRead);
    if (pDefinition.openStatus() != Tyrn::eOk)
        return pDefinition.openStatus();
    // The copy is part of what filers other than the file filer carry, so the view is marked
    // before the copy changes.
    markViewModified(owningViewRepId());
    std::unique_ptr<TyDbObject> pClone(pDefinition->clone());
    // Ownership passes to the member only once the clone is known to be an entity. Otherwise
    // pClone frees it and the earlier copy is kept.
    if (TyDbEntity::cast(pClone.get()))
        mpLastEvaluated.reset(static_cast<TyDbEntity*>(pClone.release()));
    return Tyrn::eOk;
}

// Copies the last-evaluated state back into the existing definition entity instead of replacing
// it, so mDefinitionId stays valid. Separate statuses tell a missing definition, a failed open and
// a missing copy apart.
Tyrn::ErrorStatus TyRxImpSymbolSketch::restoreEntity()
{
    if (definitionMissing())
        return Tyrn::eMissingCompanion;
    TyDbObjectPointer<TyDbEntity> pDefinition(mDefinitionId, TyDb::kForWrite, true);
    if (pDefinition.openStatus() != Tyrn::eOk)
        return Tyrn::eInvalidOpenState;
    if (!mpLastEvaluated)
        return Tyrn::eInvalidInput;
    return pDefinition->copyFrom(mpLastEvaluated.get());
}

// The definition is among the sketch's entities because setDefinitionEntityId adds it there, so it
// has to be taken out again. With entities A, D, B and definition D, the index is 1 and A, B
// remain.
Tyrn::ErrorStatus TyRxImpSymbolSketch::getConstructionGeometry(TyArray<TyDbObjectId>& entityIds) const
{
    if (const Tyrn::ErrorStatus es = getEntities(entityIds); es != Tyrn::eOk)
        return es;
    const int at = entityIds.find(mDefinitionId);
    if (at >= 0)
        entityIds.removeAt(at);
    return Tyrn::eOk;
}

// Transforms the gathered curves in place from sketch model space to view model space. When the
// view cannot be opened or gives no transform, the array still holds the curves, untransformed.
Tyrn::ErrorStatus TyRxImpSymbolSketch::exportGeometry(TyArray<TyGeCurve3d*>& curves)
{
    if (const Tyrn::ErrorStatus es = getGeometry(curves); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbViewRep> pView(owningViewRepId(), TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    TyGeMatrix3d xform;
    if (const Tyrn::ErrorStatus es = TyDbImpViewRep::of(pView)->sketchModelSpaceToViewModelSpaceXform(xform);
        es != Tyrn::eOk)
        return es;
    for (TyGeCurve3d* pCurve : curves)
        pCurve->transformBy(xform);
    return Tyrn::eOk;
}

// Drops the copy in either case but erases the symbol only outside undo: during undo the host
// restores the database objects itself, and a second erase here would interfere.
void TyRxImpSymbolSketch::cleanUp(bool undoing)
{
    TyRxImpSketchObject::cleanUp(undoing);
    mpLastEvaluated.reset();
    if (undoing || !mSymbolId.isValid() || mSymbolId.isErased())
        return;
    TyDbObjectPointer<TyDbEntity> pSymbol(mSymbolId, TyDb::kForWrite, true);
    if (pSymbol.openStatus() == Tyrn::eOk && !pSymbol->isErased())
        pSymbol->erase(true);
}

// A layer chosen for the symbol shows on the definition while it is edited, and a layer
// chosen for the definition while editing passes to the symbol afterwards.
void TyRxImpSymbolSketch::activate()
{
    const TyDbObjectId layerId = layerOf(mSymbolId);
    // Without a readable symbol there is no layer to pass on, and the definition keeps its own.
    if (layerId.isValid())
        moveToLayer(mDefinitionId, layerId);
    TyRxImpSketchObject::activate();
}

void TyRxImpSymbolSketch::deActivate()
{
    // The opposite direction to activate: the definition's layer now wins, so a change made during
    // editing is not lost at the next activation.
    const TyDbObjectId layerId = layerOf(mDefinitionId);
    if (layerId.isValid())
        moveToLayer(mSymbolId, layerId);
    TyRxImpSketchObject::deActivate();
    TyDbAssocViewRepActionBodyUtil::setDefinitionToViewRep(owningViewRepId(), mDefinitionId, sketchTag());
}

// ----- Filing. Only filers other than the file filer carry the copy: a drawing read from a
// file takes it afresh from its definition entity.

Tyrn::ErrorStatus TyRxImpSymbolSketch::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // Has to stay first, since dwgInFields reads the 16-bit tag ahead of the three ids.
    TyRxImpSketchObject::dwgOutFields(pFiler);
    pFiler->writeSoftPointerId(mSymbolId);
    pFiler->writeSoftPointerId(mChildViewId);
    pFiler->writeSoftPointerId(mDefinitionId);
    if (pFiler->filerType() != TyDb::kFileFiler) {
        // The flag tells the reader whether a class name and the copy's fields follow. It is
        // written even when there is no copy.
        pFiler->writeBool(mpLastEvaluated != nullptr);
        if (mpLastEvaluated) {
            // The class name goes ahead of the fields because the reader must make an object of
            // that class before it can read them.
            pFiler->writeString(TyString(mpLastEvaluated->isA()->name()));
            mpLastEvaluated->dwgOutFields(pFiler);
        }
    }
    return pFiler->filerStatus();
}

// The class is tested before anything is made: a name that is no registered class, a class
// that is no entity or one that cannot be made ends the read, since the copy's fields that
// follow could not be read past.
Tyrn::ErrorStatus TyRxImpSymbolSketch::dwgInCopy(TyDbDwgFiler* pFiler, std::unique_ptr<TyDbEntity>& pCopy)
{
    TyString className;
    if (const Tyrn::ErrorStatus es = pFiler->readString(className); es != Tyrn::eOk)
        return es;
    const TyRxClass* pClass = tyrxFindTyRxClass(className.kwszPtr());
    if (!pClass)
        return Tyrn::eWrongObjectType;
    if (!pClass->isDerivedFrom(TyDbEntity::desc()) || !pClass->constructor())
        return Tyrn::eNoGeometry;
    pCopy.reset(TyDbEntity::cast(pClass->create()));
    if (!pCopy)
        return Tyrn::eNoGeometry;
    // A copy that fails halfway stays in the caller's local pointer and is freed there, so the
    // sketch's present copy is not touched.
    if (const Tyrn::ErrorStatus es = pCopy->dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyRxImpSymbolSketch::dwgInFields(TyDbDwgFiler* pFiler, uint16_t)
{
    int16_t tag = 0;
    TyDbSoftPointerId symbolId, childViewId, definitionId;
    pFiler->readInt16(&tag);
    pFiler->readSoftPointerId(&symbolId);
    pFiler->readSoftPointerId(&childViewId);
    pFiler->readSoftPointerId(&definitionId);
    // One test covers the reads above, before any value is used.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    const bool fromFile = pFiler->filerType() == TyDb::kFileFiler;
    bool hasCopy = false;
    // The file filer has no flag in its record, so reading one would consume data that belongs to
    // whatever follows.
    if (!fromFile && pFiler->readBool(&hasCopy) != Tyrn::eOk)
        return pFiler->filerStatus();
    std::unique_ptr<TyDbEntity> pCopy;
    if (hasCopy) {
        if (const Tyrn::ErrorStatus es = dwgInCopy(pFiler, pCopy); es != Tyrn::eOk) {
            // The status is also set on the filer, so that a caller looking only there stops
            // reading too.
            pFiler->setFilerStatus(es);
            return es;
        }
    }
    // The members are assigned only from here on, so a failed read leaves the sketch as it was.
    // The cast restores large tags: 40000 is read as -25536 and becomes 40000 again.
    setSketchTag(uint16_t(tag));
    mSymbolId = symbolId;
    mChildViewId = childViewId;
    mDefinitionId = definitionId;
    if (pCopy)
        mpLastEvaluated = std::move(pCopy);
    // The answer is not passed on: a definition that cannot be opened at this point does not fail
    // the read.
    if (fromFile)
        updateLastEvaluatedDefintionEntity();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyRxImpSymbolSketch::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    TyRxImpSketchObject::dxfOutFields(pFiler);
    // The three ids share one group code, so only their order tells symbol, child view and
    // definition apart. dxfInFields relies on the same order.
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mSymbolId);
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mChildViewId);
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mDefinitionId);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyRxImpSymbolSketch::dxfInFields(TyDbDxfFiler* pFiler, uint16_t)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfInt16, item); es != Tyrn::eOk)
        return es;
    // The ids are gathered here first, so a missing group ends the read before the sketch has
    // changed.
    TyDbObjectId ids[3];
    for (TyDbObjectId& id : ids) {
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, id); es != Tyrn::eOk)
            return es;
    }
    setSketchTag(uint16_t(item.resval.rint));
    mSymbolId = ids[0];
    mChildViewId = ids[1];
    mDefinitionId = ids[2];
    // Text filing carries no copy whatever the filer, so it is taken from the definition entity.
    updateLastEvaluatedDefintionEntity();
    return Tyrn::eOk;
}
