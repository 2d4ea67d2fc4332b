/*
 * Implements a 3D polyline's vertex, an entity whose only data of its own is a position. Access
 * goes through the read and write assertions, and filing puts the base entity's part before the
 * position. The readers hold both parts in locals, so they are stored together or not at all.
 */
#include "db/TyDb3dPolylineVertex.h"

#include "TyDbCurveFiling.h"
#include "db/TyDbExtents.h"
#include "ge/TyGeMatrix3d.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDb3dPolylineVertex, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"VERTEX",
                        u"TyDb");

struct TyDb3dPolylineVertex::Imp {
    TyGePoint3d mPosition;
};

TyDb3dPolylineVertex::TyDb3dPolylineVertex() : mpImp(new Imp) {}

TyDb3dPolylineVertex::TyDb3dPolylineVertex(const TyGePoint3d& position) : mpImp(new Imp{position}) {}

TyDb3dPolylineVertex::~TyDb3dPolylineVertex()
{
    delete mpImp;
}

TyGePoint3d TyDb3dPolylineVertex::position() const
{
    assertReadEnabled();
    return mpImp->mPosition;
}

Tyrn::ErrorStatus TyDb3dPolylineVertex::setPosition(const TyGePoint3d& position)
{
    assertWriteEnabled();
    mpImp->mPosition = position;
    return Tyrn::eOk;
}

// Moves the point in place; a polyline being transformed calls transformBy() on each of its
// vertices.
Tyrn::ErrorStatus TyDb3dPolylineVertex::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    mpImp->mPosition.transformBy(transform);
    return Tyrn::eOk;
}

// A point has no size, so both corners of the box are the position itself.
Tyrn::ErrorStatus TyDb3dPolylineVertex::subGetGeomExtents(TyDbExtents& extents) const
{
    extents = TyDbExtents(mpImp->mPosition, mpImp->mPosition);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dPolylineVertex::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return tydbDwgOutPosition(pFiler, mpImp->mPosition);
}

// The host part has to be read first because dwgOutFields() writes it first.
Tyrn::ErrorStatus TyDb3dPolylineVertex::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyGePoint3d position;
    if (const Tyrn::ErrorStatus es = tydbDwgInPosition(pFiler, position); es != Tyrn::eOk)
        return es;
    // Stored only after the position has been read, so a failure there does not leave a new host
    // part beside an old position.
    storeHostPart(hostPart);
    mpImp->mPosition = position;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dPolylineVertex::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The class name must equal the one dxfInFields() passes for the position to be read back.
    return tydbDxfOutPosition(pFiler, u"TyDb3dPolylineVertex", mpImp->mPosition);
}

Tyrn::ErrorStatus TyDb3dPolylineVertex::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyGePoint3d position;
    if (const Tyrn::ErrorStatus es = tydbDxfInPosition(pFiler, u"TyDb3dPolylineVertex", position); es != Tyrn::eOk)
        return es;
    // As in the DWG reader, both parts are replaced only once neither read can fail any more.
    storeHostPart(hostPart);
    mpImp->mPosition = position;
    return Tyrn::eOk;
}
