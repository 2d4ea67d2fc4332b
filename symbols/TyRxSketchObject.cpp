// The base of the sketch classes: the filing of a sketch by its class name, which the sketch
// manager uses, and the operations that forward to the sketch's implementation object.
#include "symbols/TyRxSketchObject.h"

#include "TyRxImpSketchObject.h"
#include "db/TyDbDwgFiler.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxSketchManager.h"

#include <memory>

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxSketchObject, TyRxObject)

TyRxSketchObject::TyRxSketchObject() = default;

TyRxSketchObject::~TyRxSketchObject()
{
    delete mpImp;
}

// The class is tested before anything is made, so that a name from a file never makes an
// object of a class that is no sketch.
Tyrn::ErrorStatus TyRxSketchObject::createOfClass(const TyString& className, TyRxSketchObject*& pSketch)
{
    pSketch = nullptr;
    const TyRxClass* pClass = tyrxFindTyRxClass(className.kwszPtr());
    if (!pClass)
        return Tyrn::eWrongObjectType;
    if (!pClass->isDerivedFrom(TyRxSketchObject::desc()) || !pClass->constructor())
        return Tyrn::eNoGeometry;
    pSketch = TyRxSketchObject::cast(pClass->create());
    return pSketch ? Tyrn::eOk : Tyrn::eNoGeometry;
}

Tyrn::ErrorStatus TyRxSketchObject::dwgOutFields(TyDbDwgFiler* pFiler, const TyRxSketchObject* pSketch)
{
    if (!pSketch)
        return Tyrn::eNoGeometry;
    pFiler->writeString(TyString(pSketch->isA()->name()));
    return pSketch->dwgOutFields(pFiler);
}

// A sketch whose own fields cannot be read is not handed out: what follows it in the record
// would be read from the wrong place.
Tyrn::ErrorStatus TyRxSketchObject::dwgInFields(TyDbDwgFiler* pFiler, uint16_t version, TyRxSketchObject*& pSketch)
{
    pSketch = nullptr;
    TyString className;
    if (const Tyrn::ErrorStatus es = pFiler->readString(className); es != Tyrn::eOk)
        return es;
    TyRxSketchObject* pMade = nullptr;
    if (const Tyrn::ErrorStatus es = createOfClass(className, pMade); es != Tyrn::eOk)
        return es;
    // Owned while its fields are read: an allocation that fails there throws past this call.
    std::unique_ptr<TyRxSketchObject> pOwned(pMade);
    if (const Tyrn::ErrorStatus es = pOwned->dwgInFields(pFiler, version); es != Tyrn::eOk)
        return es;
    pSketch = pOwned.release();
    return Tyrn::eOk;
}

uint16_t TyRxSketchObject::sketchTag() const
{
    return mpImp->sketchTag();
}

TyDbObjectId TyRxSketchObject::sketchBlkRefId() const
{
    const TyRxSketchManager* pOwner = owningSketchManager();
    return pOwner ? pOwner->sketchBlockReference() : TyDbObjectId();
}

TyRxSketchManager* TyRxSketchObject::owningSketchManager()
{
    return mpImp->owner();
}

const TyRxSketchManager* TyRxSketchObject::owningSketchManager() const
{
    return mpImp->owner();
}

void TyRxSketchObject::setOwner(TyRxSketchManager* pOwner)
{
    mpImp->setOwner(pOwner);
}

Tyrn::ErrorStatus TyRxSketchObject::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    return mpImp->dwgOutFields(pFiler);
}

Tyrn::ErrorStatus TyRxSketchObject::dwgInFields(TyDbDwgFiler* pFiler, uint16_t version)
{
    return mpImp->dwgInFields(pFiler, version);
}

Tyrn::ErrorStatus TyRxSketchObject::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    return mpImp->dxfOutFields(pFiler);
}

Tyrn::ErrorStatus TyRxSketchObject::dxfInFields(TyDbDxfFiler* pFiler, uint16_t version)
{
    return mpImp->dxfInFields(pFiler, version);
}

void TyRxSketchObject::transform(const TyGeMatrix3d& transform)
{
    mpImp->transform(transform);
}

void TyRxSketchObject::setConstraintGroupWorkplane(const TyGePlane& plane)
{
    mpImp->setConstraintGroupWorkplane(plane);
}

TyRxSketchObject::TyHvSketchObjValidateStatus TyRxSketchObject::validate()
{
    return mpImp->validate();
}

bool TyRxSketchObject::repair()
{
    return mpImp->repair();
}

Tyrn::ErrorStatus TyRxSketchObject::getEntities(TyArray<TyDbObjectId>& entityIds) const
{
    return mpImp->getEntities(entityIds);
}

void TyRxSketchObject::addEntities(const TyArray<TyDbObjectId>& entityIds)
{
    mpImp->addEntities(entityIds);
}

bool TyRxSketchObject::hasEntity(TyDbObjectId entityId) const
{
    TyArray<TyDbObjectId> entityIds;
    getEntities(entityIds);
    return entityIds.contains(entityId);
}

Tyrn::ErrorStatus TyRxSketchObject::getGeometry(TyArray<TyGeCurve3d*>& curves)
{
    return mpImp->getGeometry(curves);
}

Tyrn::ErrorStatus TyRxSketchObject::exportGeometry(TyArray<TyGeCurve3d*>& curves)
{
    return mpImp->exportGeometry(curves);
}

TyDbObjectId TyRxSketchObject::getConstraintGroup()
{
    TyDbObjectId groupId;
    mpImp->getConstraintGroup(groupId, false);
    return groupId;
}

Tyrn::ErrorStatus TyRxSketchObject::restoreEntity()
{
    return mpImp->restoreEntity();
}

void TyRxSketchObject::cleanUp()
{
    mpImp->cleanUp(false);
}

void TyRxSketchObject::cleanUpWhileUndoing()
{
    mpImp->cleanUp(true);
}

void TyRxSketchObject::activate()
{
    mpImp->activate();
}

void TyRxSketchObject::deActivate()
{
    mpImp->deActivate();
}
