#include "db/TyDbRegion.h"

#include "TyDbModelerBody.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbRegion, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"REGION", u"TyDb");

TyDbRegion::TyDbRegion() : mpBody(new TyDbModelerBody) {}

TyDbRegion::~TyDbRegion()
{
    delete mpBody;
}

Tyrn::ErrorStatus TyDbRegion::setBodyBox(const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint)
{
    TyDbExtents box;
    if (const Tyrn::ErrorStatus es = box.set(minPoint, maxPoint); es != Tyrn::eOk)
        return es;
    assertWriteEnabled();
    mpBody->mBox = box;
    mpBody->geometryChanged();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbRegion::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    mpBody->mBox.transformBy(transform);
    mpBody->geometryChanged();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbRegion::subGetGeomExtents(TyDbExtents& extents) const
{
    return mpBody->extents(extents);
}

Tyrn::ErrorStatus TyDbRegion::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return mpBody->dwgOut(pFiler);
}

Tyrn::ErrorStatus TyDbRegion::dwgInFields(TyDbDwgFiler* pFiler)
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

Tyrn::ErrorStatus TyDbRegion::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return mpBody->dxfOut(pFiler, className());
}

Tyrn::ErrorStatus TyDbRegion::dxfInFields(TyDbDxfFiler* pFiler)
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
