#include "db/TyDb3dSolid.h"

#include "TyDbModelerBody.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDb3dSolid, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"3DSOLID", u"TyDb");

TyDb3dSolid::TyDb3dSolid() : mpBody(new TyDbModelerBody) {}

TyDb3dSolid::~TyDb3dSolid()
{
    delete mpBody;
}

Tyrn::ErrorStatus TyDb3dSolid::setBodyBox(const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint)
{
    TyDbExtents box;
    if (const Tyrn::ErrorStatus es = box.set(minPoint, maxPoint); es != Tyrn::eOk)
        return es;
    assertWriteEnabled();
    mpBody->mBox = box;
    mpBody->geometryChanged();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dSolid::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    mpBody->mBox.transformBy(transform);
    mpBody->geometryChanged();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dSolid::subGetGeomExtents(TyDbExtents& extents) const
{
    return mpBody->extents(extents);
}

Tyrn::ErrorStatus TyDb3dSolid::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return mpBody->dwgOut(pFiler);
}

Tyrn::ErrorStatus TyDb3dSolid::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyDbModelerBody read;
    if (const Tyrn::ErrorStatus es = TyDbModelerBody::dwgIn(pFiler, read); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    *mpBody = read;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dSolid::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return mpBody->dxfOut(pFiler, className());
}

Tyrn::ErrorStatus TyDb3dSolid::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyDbModelerBody read;
    if (const Tyrn::ErrorStatus es = TyDbModelerBody::dxfIn(pFiler, className(), read); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    *mpBody = read;
    return Tyrn::eOk;
}
