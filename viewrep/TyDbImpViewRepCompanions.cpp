// The objects a drawing view is made of besides itself: its source and model-space selection
// set, its orientation and orientation definition, its section or detail cut definition, and the
// hatch manager its action keeps.
#include "viewrep/TyDbImpViewRep.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbAssocViewRepHatchManager.h"
#include "rx/TyRxClass.h"
#include "sources/TyDbViewRepModelSpaceSource.h"
#include "sources/TyDbViewRepSource.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewrep/TyDbViewRepOrientation.h"
#include "viewrep/TyDbViewRepOrientationDef.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

namespace {

// The class of a model-space view's selection set, found by its name: a handle in the design-view
// text names a selection set only when the object it names is one.
const TyRxClass* modelSpaceSelSetClass()
{
    // Null when no class of that name is registered; selSetOfDesignView then accepts no object at
    // all.
    return tyrxFindTyRxClass(u"TyDbViewRepModelSpaceViewSelSet");
}

// Brings a setting of a cut definition in line with the record, writing it only when it differs.
template <class Definition, class Value>
void keepInLine(Definition& definition, Value (Definition::*get)() const, void (Definition::*set)(Value),
                Value wanted)
{
    // Value is deduced from the getter, the setter and the wanted value alike, so the three must
    // agree exactly in type. The comparison is exact too, also for numbers such as the section
    // depth.
    if ((definition.*get)() != wanted)
        (definition.*set)(wanted);
}

}

// Takes over pObject in every case: it is deleted when it does not get into the database and
// closed when it does, so callers must not use the pointer afterwards. If only setting the owner
// fails, the object remains in the database and id names it although an error is returned.
Tyrn::ErrorStatus TyDbImpViewRep::addOwnedCompanion(TyDbDatabase* pDatabase, TyDbObject* pObject,
                                                    TyDbObjectId& id)
{
    if (!pDatabase) {
        delete pObject;
        return Tyrn::eNoDatabase;
    }
    if (const Tyrn::ErrorStatus es = pDatabase->addTyDbObject(id, pObject); es != Tyrn::eOk) {
        delete pObject;
        return es;
    }
    const Tyrn::ErrorStatus es = pObject->setOwnerId(mpOwner->objectId());
    pObject->close();
    return es;
}

Tyrn::ErrorStatus TyDbImpViewRep::createViewRepSource(TyDbViewRepInfo* pInfo)
{
    if (!pInfo)
        return Tyrn::eInvalidInput;
    assertWrite();
    // The current id is passed in and stored back, so an untouched variable leaves the view's
    // source as it was.
    TyDbObjectId sourceId = mSourceId;
    // A view keeps the source it has when none is found or made.
    TyDbViewRepSourceMgrUtil::createViewRepSource(pInfo, sourceId);
    mSourceId = sourceId;
    // Comes after the source id is stored, since createSelSet decides by the view's source type
    // whether there is anything to do.
    return createSelSet(pInfo);
}

// Gives a null id whenever the record does not lead to a selection set: another kind of source,
// handle 0, no database, an unknown handle, or a handle that belongs to an object of another
// class. The record must not be null; createSelSet checks that.
TyDbObjectId TyDbImpViewRep::selSetOfDesignView(const TyDbViewRepInfo* pInfo) const
{
    if (sourceType() != TyDbViewRep::kModelSpaceSource)
        return TyDbObjectId();
    const uint64_t handle = pInfo->selSetId();
    TyDbDatabase* pDatabase = mpOwner->database();
    if (handle == 0 || !pDatabase)
        return TyDbObjectId();
    TyDbObjectId id;
    if (pDatabase->getTyDbObjectId(id, false, TyDbHandle(handle)) != Tyrn::eOk)
        return TyDbObjectId();
    const TyRxClass* pSelSetClass = modelSpaceSelSetClass();
    const TyRxClass* pClass = id.objectClass();
    if (!pSelSetClass || !pClass || !pClass->isDerivedFrom(pSelSetClass))
        return TyDbObjectId();
    return id;
}

Tyrn::ErrorStatus TyDbImpViewRep::createSelSet(TyDbViewRepInfo* pInfo)
{
    if (!pInfo)
        return Tyrn::eInvalidInput;
    assertWrite();
    if (sourceType() != TyDbViewRep::kModelSpaceSource)
        return Tyrn::eOk;
    // For a view that is not projected the member is overwritten even with a null id, so a record
    // without a selection set clears the earlier one.
    if (pInfo->viewType() != TyDbViewRep::kProjectedView) {
        mSelSetObjId = selSetOfDesignView(pInfo);
        return Tyrn::eOk;
    }
    // A projected view shows what its parent shows.
    TyDbObjectPointer<TyDbViewRep> pParent(pInfo->parentViewRepId(), TyDb::kForRead);
    // If the parent cannot be opened, the view keeps the set it had and the call still succeeds.
    if (pParent.openStatus() == Tyrn::eOk)
        mSelSetObjId = of(pParent.object())->selSetObjId();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::eraseSelSet()
{
    assertWrite();
    if (mSelSetObjId.isNull() || mSourceId.isNull() || mSourceId.isErased())
        return Tyrn::eOk;
    // Only a model-space source has selection sets to delete. When the source cannot be opened as
    // one, the call succeeds and the view keeps its id.
    TyDbObjectPointer<TyDbViewRepModelSpaceSource> pSource(mSourceId, TyDb::kForWrite);
    if (pSource.openStatus() != Tyrn::eOk)
        return Tyrn::eOk;
    // The id is copied because the member is cleared before the source deletes the set, so the
    // view no longer refers to it by then.
    const TyDbObjectId selSetId = mSelSetObjId;
    mSelSetObjId.setNull();
    pSource->deleteSelSet(selSetId);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::eraseViewRepSource()
{
    assertWrite();
    // The source stays: the drawing's source registry owns it.
    mSourceId.setNull();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::createViewRepOrientation(TyDbViewRepInfo* pInfo)
{
    if (!pInfo)
        return Tyrn::eInvalidInput;
    assertWrite();
    auto* pOrientation = new TyDbViewRepOrientation(pInfo->eye(), pInfo->target(), pInfo->upVector());
    TyDbObjectId id;
    const Tyrn::ErrorStatus es = addOwnedCompanion(pInfo->database(), pOrientation, id);
    // Stored whatever the status, so that an object that was added but could not be given its
    // owner is still known to the view and can be erased by eraseViewRepOrientation.
    mOrientationId = id;
    return es;
}

Tyrn::ErrorStatus TyDbImpViewRep::createViewRepOrientationDef(TyDbViewRepInfo* pInfo)
{
    if (!pInfo)
        return Tyrn::eInvalidInput;
    assertWrite();
    TyDbObjectId id;
    // Unlike the orientation, the definition takes nothing from the record but the database; it
    // starts with the values its constructor sets.
    const Tyrn::ErrorStatus es = addOwnedCompanion(pInfo->database(), new TyDbViewRepOrientationDef, id);
    mOrientationDefId = id;
    return es;
}

Tyrn::ErrorStatus TyDbImpViewRep::eraseViewRepOrientation()
{
    if (mOrientationId.isNull())
        return Tyrn::eOk;
    assertWrite();
    TyDbObjectPointer<TyDbViewRepOrientation> pOrientation(mOrientationId, TyDb::kForWrite);
    // An orientation that cannot be opened is not an error here, and the id is kept.
    // eraseViewRepOrientationDef also keeps its id but returns the open status.
    if (pOrientation.openStatus() != Tyrn::eOk)
        return Tyrn::eOk;
    pOrientation->erase();
    mOrientationId.setNull();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::eraseViewRepOrientationDef()
{
    if (mOrientationDefId.isNull())
        return Tyrn::eOk;
    assertWrite();
    TyDbObjectPointer<TyDbViewRepOrientationDef> pDefinition(mOrientationDefId, TyDb::kForWrite);
    if (pDefinition.openStatus() != Tyrn::eOk)
        return pDefinition.openStatus();
    pDefinition->erase();
    mOrientationDefId.setNull();
    return Tyrn::eOk;
}

// Finds the view's definition of the given class or makes one, so repeated updates go on using the
// same object. The function behind make is called only when none was found, so no object is
// created needlessly.
Tyrn::ErrorStatus TyDbImpViewRep::cutDefinitionFor(const TyRxClass* pClass, const TyDbViewRepInfo& info,
                                                   TyDbObject* (*make)(), TyDbObjectId& id)
{
    id = cutDefinition(pClass);
    if (!id.isNull())
        return Tyrn::eOk;
    if (const Tyrn::ErrorStatus es = addOwnedCompanion(info.database(), make(), id); es != Tyrn::eOk)
        return es;
    // Listed only after it was added and given its owner; this list is also what
    // eraseViewRepCutDefinitions goes through.
    mCutDefinitionIds.append(id);
    return Tyrn::eOk;
}

// A missing record, or a view that is neither detail nor section, is a success with nothing to do;
// definitions the view already has are left alone.
Tyrn::ErrorStatus TyDbImpViewRep::updateCutDefinition(const TyDbViewRepInfo* pInfo)
{
    assertWrite();
    if (!pInfo)
        return Tyrn::eOk;
    const TyDbViewRepInfo& info = *pInfo;
    switch (info.viewType()) {
    case TyDbViewRep::kDetailView:
        return updateDetailDefinition(info);
    case TyDbViewRep::kSectionView:
        return updateSectionDefinition(info);
    default:
        return Tyrn::eOk;
    }
}

Tyrn::ErrorStatus TyDbImpViewRep::updateDetailDefinition(const TyDbViewRepInfo& info)
{
    TyDbObjectId id;
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // cutDefinitionFor expects.
    const auto make = []() -> TyDbObject* { return new TyDbViewRepDetailDefinition; };
    if (const Tyrn::ErrorStatus es = cutDefinitionFor(TyDbViewRepDetailDefinition::desc(), info, make, id);
        es != Tyrn::eOk)
        return es;
    // A definition just made was closed by addOwnedCompanion, so new and existing ones are opened
    // and brought in line the same way.
    TyDbObjectPointer<TyDbViewRepDetailDefinition> pDetail(id, TyDb::kForWrite);
    if (pDetail.openStatus() != Tyrn::eOk)
        return pDetail.openStatus();
    using Detail = TyDbViewRepDetailDefinition;
    keepInLine(*pDetail.object(), &Detail::boundaryType, &Detail::setBoundaryType, info.boundaryType());
    keepInLine(*pDetail.object(), &Detail::jagged, &Detail::setJagged, info.jagged());
    keepInLine(*pDetail.object(), &Detail::displayFullBoundary, &Detail::setDisplayFullBoundary,
               info.displayFullBoundary());
    keepInLine(*pDetail.object(), &Detail::displayConnectLine, &Detail::setDisplayConnectLine,
               info.displayConnectLine());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::updateSectionDefinition(const TyDbViewRepInfo& info)
{
    TyDbObjectId id;
    const auto make = []() -> TyDbObject* { return new TyDbViewRepSectionDefinition; };
    if (const Tyrn::ErrorStatus es = cutDefinitionFor(TyDbViewRepSectionDefinition::desc(), info, make, id);
        es != Tyrn::eOk)
        return es;
    // Five settings are compared one by one, so an update from an unchanged record calls no
    // setter.
    TyDbObjectPointer<TyDbViewRepSectionDefinition> pSection(id, TyDb::kForWrite);
    if (pSection.openStatus() != Tyrn::eOk)
        return pSection.openStatus();
    using Section = TyDbViewRepSectionDefinition;
    keepInLine(*pSection.object(), &Section::methodAligned, &Section::setMethodAligned, info.sectionMethodAligned());
    keepInLine(*pSection.object(), &Section::fullDepth, &Section::setFullDepth, info.sectionFullDepth());
    keepInLine(*pSection.object(), &Section::depth, &Section::setDepth, info.sectionDepth());
    keepInLine(*pSection.object(), &Section::participation, &Section::setParticipation, info.sectionParticipation());
    keepInLine(*pSection.object(), &Section::constrainTo, &Section::setConstrainTo, info.sectionConstrainTo());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::eraseViewRepCutDefinitions()
{
    for (const TyDbObjectId& id : mCutDefinitionIds) {
        if (id.isNull())
            continue;
        TyDbObjectPointer<TyDbViewRepCutDefinition> pDefinition(id, TyDb::kForWrite);
        if (pDefinition.openStatus() == Tyrn::eOk)
            pDefinition->erase();
    }
    // Emptied after the loop, as the loop runs over this very list. Definitions that could not be
    // opened are dropped from it as well.
    mCutDefinitionIds.removeAll();
    return Tyrn::eOk;
}

// The manager is kept as a parameter of the action that owns the view, not in the view itself. A
// null id can mean that there is no manager or that the action could not be opened.
TyDbObjectId TyDbImpViewRep::hatchManagerId() const
{
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(mpOwner->ownerId(), TyDb::kForRead);
    if (pBody.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return pBody->paramAtName(TyDbAssocViewRepActionBody::kHatchManagerParamName);
}

// An action that already has a manager keeps it, and the call still returns eOk, as it does for a
// null id. Success therefore does not prove that the given manager was attached; the caller has to
// read the id back.
Tyrn::ErrorStatus TyDbImpViewRep::attachHatchManagerToActionBody(const TyDbObjectId& hatchManagerId)
{
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(mpOwner->ownerId(), TyDb::kForRead);
    if (pBody.openStatus() != Tyrn::eOk)
        return pBody.openStatus();
    if (const Tyrn::ErrorStatus es = pBody->upgradeOpen(); es != Tyrn::eOk)
        return es;
    if (hatchManagerId.isNull())
        return Tyrn::eOk;
    if (!pBody->paramAtName(TyDbAssocViewRepActionBody::kHatchManagerParamName).isNull())
        return Tyrn::eOk;
    return pBody->attachHatchManager(hatchManagerId);
}

// Every failure comes back as eNotApplicable, whatever its cause; eOk means that the action has a
// manager, found or newly attached.
Tyrn::ErrorStatus TyDbImpViewRep::generateHatchManager(TyDbViewRepInfo*)
{
    TyDbDatabase* pDatabase = mpOwner->database();
    // Only a view with an action can keep a hatch manager, and it keeps one: a manager made
    // before that is known would be left over in the drawing.
    if (!pDatabase || mpOwner->ownerId().isNull())
        return Tyrn::eNotApplicable;
    if (!hatchManagerId().isNull())
        return Tyrn::eOk;
    {
        // Needed because hatchManagerId also gives null when the action cannot be opened. The
        // scope closes the action again before attachHatchManagerToActionBody opens it and
        // upgrades it to write.
        TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(mpOwner->ownerId(), TyDb::kForRead);
        if (pBody.openStatus() != Tyrn::eOk)
            return Tyrn::eNotApplicable;
    }
    auto* pManager = new TyDbAssocViewRepHatchManager;
    TyDbObjectId managerId;
    if (pDatabase->addTyDbObject(managerId, pManager) != Tyrn::eOk) {
        delete pManager;
        return Tyrn::eNotApplicable;
    }
    // Closed before attaching, so that it can be opened for write further down if it has to be
    // erased.
    pManager->close();
    // The second test catches the case where the attaching reports success but the action holds
    // another manager; the new one is then erased like any other that was not attached.
    if (attachHatchManagerToActionBody(managerId) == Tyrn::eOk && hatchManagerId() == managerId)
        return Tyrn::eOk;
    // Not attached: the manager goes again.
    TyDbObjectPointer<TyDbObject> pUnattached(managerId, TyDb::kForWrite);
    if (pUnattached.openStatus() == Tyrn::eOk)
        pUnattached->erase();
    return Tyrn::eNotApplicable;
}
