// The base of the sketch classes: the filing of a sketch by its class name, which the sketch
// manager uses, and the operations that forward to the sketch's implementation object.
#include "symbols/TyRxSketchObject.h"

#include "db/TyDbDwgFiler.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxSketchManager.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxSketchObject, TyRxObject)

TyRxSketchObject::TyRxSketchObject() = default;

// Not built yet: deleting the implementation object; no sketch has one yet.
TyRxSketchObject::~TyRxSketchObject() = default;

Tyrn::ErrorStatus TyRxSketchObject::createOfClass(const TyString& className, TyRxSketchObject*& pSketch)
{
    pSketch = nullptr;
    const TyRxClass* pClass = tyrxFindTyRxClass(className.kwszPtr());
    if (!pClass)
        return Tyrn::eWrongObjectType;
    TyRxObject* pMade = pClass->create();
    pSketch = TyRxSketchObject::cast(pMade);
    if (pSketch)
        return Tyrn::eOk;
    delete pMade;
    return Tyrn::eNoGeometry;
}

Tyrn::ErrorStatus TyRxSketchObject::dwgOutFields(TyDbDwgFiler* pFiler, const TyRxSketchObject* pSketch)
{
    if (!pSketch)
        return Tyrn::eNoGeometry;
    pFiler->writeString(TyString(pSketch->isA()->name()));
    pSketch->dwgOutFields(pFiler);
    return Tyrn::eOk;
}

// The sketch's own reading answers through the filer's status, which the caller reads.
Tyrn::ErrorStatus TyRxSketchObject::dwgInFields(TyDbDwgFiler* pFiler, uint16_t version, TyRxSketchObject*& pSketch)
{
    pSketch = nullptr;
    TyString className;
    if (const Tyrn::ErrorStatus es = pFiler->readString(className); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = createOfClass(className, pSketch); es != Tyrn::eOk)
        return es;
    pSketch->dwgInFields(pFiler, version);
    return Tyrn::eOk;
}

uint16_t TyRxSketchObject::sketchTag() const
{
    // Not built yet: the tag the implementation object holds.
    return 0;
}

TyDbObjectId TyRxSketchObject::sketchBlkRefId() const
{
    const TyRxSketchManager* pOwner = owningSketchManager();
    return pOwner ? pOwner->sketchBlockReference() : TyDbObjectId();
}

TyRxSketchManager* TyRxSketchObject::owningSketchManager()
{
    // Not built yet: the owner the implementation object holds.
    return nullptr;
}

const TyRxSketchManager* TyRxSketchObject::owningSketchManager() const
{
    // Not built yet: the owner the implementation object holds.
    return nullptr;
}

void TyRxSketchObject::setOwner(TyRxSketchManager*)
{
    // Not built yet: the implementation object that keeps the owner.
}

Tyrn::ErrorStatus TyRxSketchObject::dwgOutFields(TyDbDwgFiler*) const
{
    // Not built yet: the sketch's own fields (its tag, and a symbol sketch's ids and copy).
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyRxSketchObject::dwgInFields(TyDbDwgFiler*, uint16_t)
{
    // Not built yet: reading the sketch's own fields.
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyRxSketchObject::dxfOutFields(TyDbDxfFiler*) const
{
    // Not built yet: the sketch's own text fields.
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyRxSketchObject::dxfInFields(TyDbDxfFiler*, uint16_t)
{
    // Not built yet: reading the sketch's own text fields.
    return Tyrn::eNotImplementedYet;
}

void TyRxSketchObject::transform(const TyGeMatrix3d&)
{
    // Not built yet: moving the sketch's entities and its constraint group's work plane.
}

void TyRxSketchObject::setConstraintGroupWorkplane(const TyGePlane&)
{
    // Not built yet: moving the constraint group and the sketch's entities to the plane.
}

TyRxSketchObject::TyHvSketchObjValidateStatus TyRxSketchObject::validate()
{
    // Not built yet: the section and detail definition rules.
    return kSketchNoDefinition;
}

bool TyRxSketchObject::repair()
{
    // Not built yet: mending a section or detail definition.
    return false;
}

Tyrn::ErrorStatus TyRxSketchObject::getEntities(TyArray<TyDbObjectId>&) const
{
    // Not built yet: the entities of the sketch block marked with the sketch's tag.
    return Tyrn::eNotImplementedYet;
}

void TyRxSketchObject::addEntities(const TyArray<TyDbObjectId>&)
{
    // Not built yet: marking entities with the sketch's tag.
}

bool TyRxSketchObject::hasEntity(TyDbObjectId entityId) const
{
    TyArray<TyDbObjectId> entityIds;
    if (getEntities(entityIds) != Tyrn::eOk)
        return false;
    for (int i = 0; i < entityIds.length(); ++i) {
        if (entityIds[i] == entityId)
            return true;
    }
    return false;
}

Tyrn::ErrorStatus TyRxSketchObject::getGeometry(TyArray<TyGeCurve3d*>&)
{
    // Not built yet: the sketch's curves in the sketch block's model space.
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyRxSketchObject::exportGeometry(TyArray<TyGeCurve3d*>&)
{
    // Not built yet: the sketch's curves in the view block's model space.
    return Tyrn::eNotImplementedYet;
}

TyDbObjectId TyRxSketchObject::getConstraintGroup()
{
    // Not built yet: the 2D constraint group that depends on the sketch's entities.
    return TyDbObjectId();
}

Tyrn::ErrorStatus TyRxSketchObject::restoreEntity()
{
    // Not built yet: copying the last-evaluated copy back into the definition entity.
    return Tyrn::eNotImplementedYet;
}

void TyRxSketchObject::cleanUp()
{
    // Not built yet: erasing the sketch's entities, constraint group and symbol.
}

void TyRxSketchObject::cleanUpWhileUndoing()
{
    // Not built yet: dropping the last-evaluated copy; the database is the host's undo's.
}

void TyRxSketchObject::activate()
{
    // Not built yet: showing the sketch's entities for editing.
}

void TyRxSketchObject::deActivate()
{
    // Not built yet: hiding the sketch's entities after editing.
}
