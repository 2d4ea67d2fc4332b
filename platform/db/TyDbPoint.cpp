/*
 * A point entity: one position that can be read, set, transformed and filed. Filing lets the
 * entity base write its part first and adds the position after it. Reading collects both in local
 * variables and stores them only when both have succeeded, so a failed read does not leave the
 * point half changed.
 */
#include "db/TyDbPoint.h"

#include "TyDbCurveFiling.h"
#include "db/TyDbExtents.h"
#include "ge/TyGeMatrix3d.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbPoint, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"POINT", u"TyDb");

struct TyDbPoint::Imp {
    TyGePoint3d mPosition;
};

TyDbPoint::TyDbPoint() : mpImp(new Imp) {}

TyDbPoint::TyDbPoint(const TyGePoint3d& position) : mpImp(new Imp{position}) {}

TyDbPoint::~TyDbPoint()
{
    delete mpImp;
}

TyGePoint3d TyDbPoint::position() const
{
    assertReadEnabled();
    return mpImp->mPosition;
}

Tyrn::ErrorStatus TyDbPoint::setPosition(const TyGePoint3d& position)
{
    assertWriteEnabled();
    mpImp->mPosition = position;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPoint::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    // transformBy changes the stored position in place, so write access has to be asserted before
    // it.
    mpImp->mPosition.transformBy(transform);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPoint::subGetGeomExtents(TyDbExtents& extents) const
{
    // A point has no size, so both corners are the position: a point at (1,2,3) gives a box from
    // (1,2,3) to (1,2,3).
    extents = TyDbExtents(mpImp->mPosition, mpImp->mPosition);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPoint::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return tydbDwgOutPosition(pFiler, mpImp->mPosition);
}

Tyrn::ErrorStatus TyDbPoint::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    // Unlike the common entity data, the position has no place in the host part, so it waits in a
    // local.
    TyGePoint3d position;
    if (const Tyrn::ErrorStatus es = tydbDwgInPosition(pFiler, position); es != Tyrn::eOk)
        return es;
    // From here on nothing can return an error, so the common data and the position change
    // together.
    storeHostPart(hostPart);
    mpImp->mPosition = position;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPoint::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return tydbDxfOutPosition(pFiler, u"TyDbPoint", mpImp->mPosition);
}

Tyrn::ErrorStatus TyDbPoint::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyGePoint3d position;
    // The subclass name must match the one dxfOutFields passes, or written points could not be
    // read back.
    if (const Tyrn::ErrorStatus es = tydbDxfInPosition(pFiler, u"TyDbPoint", position); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    mpImp->mPosition = position;
    return Tyrn::eOk;
}
