/*
 * Gives an entity its body: one TyDbModelerBody, owned from construction to destruction, behind
 * the entity's geometry and filing methods. Changes of the box assert write access first and end
 * in geometryChanged, so that the revision GUID follows. Reading fills temporaries and replaces
 * the object's state only when the base part and the body have both been read.
 */
#include "db/TyDbModelerEntity.h"

#include "TyDbModelerBody.h"
#include "rx/TyRxClass.h"

TyDbModelerEntity::TyDbModelerEntity() : mpBody(new TyDbModelerBody) {}

TyDbModelerEntity::~TyDbModelerEntity()
{
    delete mpBody;
}

Tyrn::ErrorStatus TyDbModelerEntity::setBodyBox(const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint)
{
    // The corners are tried on a local box, so a pair that set refuses leaves the object unwritten
    // and its GUID unchanged.
    TyDbExtents box;
    if (const Tyrn::ErrorStatus es = box.set(minPoint, maxPoint); es != Tyrn::eOk)
        return es;
    assertWriteEnabled();
    mpBody->mBox = box;
    mpBody->geometryChanged();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbModelerEntity::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    mpBody->mBox.transformBy(transform);
    // Any transform counts as a change, even the identity.
    mpBody->geometryChanged();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbModelerEntity::subGetGeomExtents(TyDbExtents& extents) const
{
    return mpBody->extents(extents);
}

Tyrn::ErrorStatus TyDbModelerEntity::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return mpBody->dwgOut(pFiler);
}

Tyrn::ErrorStatus TyDbModelerEntity::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyDbModelerBody read;
    if (const Tyrn::ErrorStatus es = TyDbModelerBody::dwgIn(pFiler, read); es != Tyrn::eOk)
        return es;
    // A failure before this point keeps the old owner, reactors, extended data and body.
    // geometryChanged is not called: the GUID just read belongs to the box just read.
    storeHostPart(hostPart);
    *mpBody = read;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbModelerEntity::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The marker is the name of the object's runtime class; dxfInFields asks for the same name.
    return mpBody->dxfOut(pFiler, isA()->name());
}

Tyrn::ErrorStatus TyDbModelerEntity::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyDbModelerBody read;
    if (const Tyrn::ErrorStatus es = TyDbModelerBody::dxfIn(pFiler, isA()->name(), read); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    *mpBody = read;
    return Tyrn::eOk;
}
