#include "db/TyDbSurface.h"

#include "TyDbModelerBody.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbSurface, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"SURFACE", u"TyDb");

TyDbSurface::TyDbSurface() : mpBody(new TyDbModelerBody) {}

TyDbSurface::~TyDbSurface()
{
    delete mpBody;
}

Tyrn::ErrorStatus TyDbSurface::setBodyBox(const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint)
{
    TyDbExtents box;
    if (const Tyrn::ErrorStatus es = box.set(minPoint, maxPoint); es != Tyrn::eOk)
        return es;
    assertWriteEnabled();
    mpBody->mBox = box;
    mpBody->geometryChanged();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSurface::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    mpBody->mBox.transformBy(transform);
    mpBody->geometryChanged();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSurface::subGetGeomExtents(TyDbExtents& extents) const
{
    return mpBody->extents(extents);
}

Tyrn::ErrorStatus TyDbSurface::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return mpBody->dwgOut(pFiler);
}

Tyrn::ErrorStatus TyDbSurface::dwgInFields(TyDbDwgFiler* pFiler)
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

Tyrn::ErrorStatus TyDbSurface::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return mpBody->dxfOut(pFiler, className());
}

Tyrn::ErrorStatus TyDbSurface::dxfInFields(TyDbDxfFiler* pFiler)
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
