/*
 * Implements one vertex of a 2D polyline as an entity with a position, a bulge and a vertex type.
 * The setters store values after asserting write access, and setVertexType() also refuses a type
 * out of range. The two writers file the base entity's part first, then position, bulge and type,
 * and the readers expect that same order. A reader stores nothing until all of it has been read
 * and the type has passed its check.
 */
#include "db/TyDb2dVertex.h"

#include "TyDbCurveFiling.h"
#include "db/TyDbExtents.h"
#include "ge/TyGeMatrix3d.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDb2dVertex, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"VERTEX2D",
                        u"TyDb");

namespace {

constexpr int kBulgeGroup = 42;
constexpr int kTypeGroup = 70;

// Takes an int because the readers test the filed number before casting it; the setter shares the
// same test.
bool isVertexType(int type)
{
    return type >= TyDb::k2dVertex && type <= TyDb::k2dCurveFitVertex;
}

}

struct TyDb2dVertex::Imp {
    TyGePoint3d mPosition;
    double mBulge = 0.0;
    TyDb::Vertex2dType mType = TyDb::k2dVertex;
};

TyDb2dVertex::TyDb2dVertex() : mpImp(new Imp) {}

// The braces fill only position and bulge, so the type keeps its default of k2dVertex. Members of
// Imp must stay in this order for that to hold.
TyDb2dVertex::TyDb2dVertex(const TyGePoint3d& position, double bulge) : mpImp(new Imp{position, bulge}) {}

TyDb2dVertex::~TyDb2dVertex()
{
    delete mpImp;
}

TyGePoint3d TyDb2dVertex::position() const
{
    assertReadEnabled();
    return mpImp->mPosition;
}

Tyrn::ErrorStatus TyDb2dVertex::setPosition(const TyGePoint3d& position)
{
    assertWriteEnabled();
    mpImp->mPosition = position;
    return Tyrn::eOk;
}

double TyDb2dVertex::bulge() const
{
    assertReadEnabled();
    return mpImp->mBulge;
}

Tyrn::ErrorStatus TyDb2dVertex::setBulge(double bulge)
{
    assertWriteEnabled();
    mpImp->mBulge = bulge;
    return Tyrn::eOk;
}

TyDb::Vertex2dType TyDb2dVertex::vertexType() const
{
    assertReadEnabled();
    return mpImp->mType;
}

// The check precedes the write assertion, so a bad type leaves the vertex untouched.
Tyrn::ErrorStatus TyDb2dVertex::setVertexType(TyDb::Vertex2dType type)
{
    if (!isVertexType(type))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mType = type;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb2dVertex::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    mpImp->mPosition.transformBy(transform);
    return Tyrn::eOk;
}

// The box has both corners at the position, giving it no size; the bulge does not widen it.
Tyrn::ErrorStatus TyDb2dVertex::subGetGeomExtents(TyDbExtents& extents) const
{
    extents = TyDbExtents(mpImp->mPosition, mpImp->mPosition);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb2dVertex::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgOutPosition(pFiler, mpImp->mPosition); es != Tyrn::eOk)
        return es;
    pFiler->writeDouble(mpImp->mBulge);
    pFiler->writeInt16(int16_t(mpImp->mType));
    return pFiler->filerStatus();
}

// Reads into locals in the order dwgOutFields() writes: host part, position, bulge, type. Changing
// one method without the other would shift each later value.
Tyrn::ErrorStatus TyDb2dVertex::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyGePoint3d position;
    if (const Tyrn::ErrorStatus es = tydbDwgInPosition(pFiler, position); es != Tyrn::eOk)
        return es;
    double bulge = 0.0;
    int16_t type = 0;
    pFiler->readDouble(&bulge);
    pFiler->readInt16(&type);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // The number comes from the file, so it must be proved in range before the cast to the enum
    // below.
    if (!isVertexType(type))
        return Tyrn::eInvalidInput;
    // Reached only when each read and check has succeeded, so a failed read keeps the former host
    // part and fields together.
    storeHostPart(hostPart);
    mpImp->mPosition = position;
    mpImp->mBulge = bulge;
    mpImp->mType = TyDb::Vertex2dType(type);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb2dVertex::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The class name given here must match the one dxfInFields() passes when it reads the position
    // back.
    if (const Tyrn::ErrorStatus es = tydbDxfOutPosition(pFiler, u"TyDb2dVertex", mpImp->mPosition); es != Tyrn::eOk)
        return es;
    pFiler->writeDouble(kBulgeGroup, mpImp->mBulge);
    pFiler->writeInt16(kTypeGroup, int16_t(mpImp->mType));
    return pFiler->filerStatus();
}

// Bulge is read before type, as written. Each helper returns its own status, so reading stops at
// the first group that fails.
Tyrn::ErrorStatus TyDb2dVertex::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyGePoint3d position;
    if (const Tyrn::ErrorStatus es = tydbDxfInPosition(pFiler, u"TyDb2dVertex", position); es != Tyrn::eOk)
        return es;
    double bulge = 0.0;
    int16_t type = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kBulgeGroup, bulge); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kTypeGroup, type); es != Tyrn::eOk)
        return es;
    if (!isVertexType(type))
        return Tyrn::eInvalidInput;
    storeHostPart(hostPart);
    mpImp->mPosition = position;
    mpImp->mBulge = bulge;
    mpImp->mType = TyDb::Vertex2dType(type);
    return Tyrn::eOk;
}
