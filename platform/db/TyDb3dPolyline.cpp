/*
 * Implements a 3D polyline entity that stores a type and a closed flag, and keeps its vertices as
 * separate entities in a TyDbVertexList. Points given to the constructor become held vertices,
 * which setOwnerId() adds to the database once the polyline has one. Later transforms, property
 * changes and erasures reach the vertices through the list. Writers and readers must agree on
 * order, and a reader replaces the stored state only after the vertices have been read.
 */
#include "db/TyDb3dPolyline.h"

#include "TyDbCurveFiling.h"
#include "TyDbVertexList.h"
#include "db/TyDb3dPolylineVertex.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePolyline3d.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDb3dPolyline, TyDbCurve, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"POLYLINE",
                        u"TyDb");

namespace {

constexpr int kTypeGroup = 75;
constexpr int kClosedGroup = 290;

// The int parameter lets a filed number be tested before the cast; the enum values must stay
// contiguous for the range to be right.
bool isPolyType(int type)
{
    return type >= TyDb::k3dSimplePoly && type <= TyDb::k3dCubicSplinePoly;
}

}

// There is no normal or elevation here: the vertex positions alone say where the polyline lies, so
// a transform needs to change only them.
struct TyDb3dPolyline::Imp {
    TyDb::Poly3dType mType = TyDb::k3dSimplePoly;
    bool mClosed = false;
    TyDbVertexList<TyDb3dPolylineVertex> mVertices;
};

struct TyDb3dPolylineVertexIterator::Imp {
    TyDbVertexWalk<TyDb3dPolylineVertex> mWalk;
};

TyDb3dPolyline::TyDb3dPolyline() : mpImp(new Imp) {}

TyDb3dPolyline::TyDb3dPolyline(TyDb::Poly3dType type, const TyGePoint3dArray& vertices, bool closed)
    : mpImp(new Imp)
{
    // An out-of-range type falls back to a simple polyline, because a constructor cannot report an
    // error.
    mpImp->mType = isPolyType(type) ? type : TyDb::k3dSimplePoly;
    mpImp->mClosed = closed;
    // No database is known yet, so the new vertices are only held; setOwnerId() adds them later.
    for (const TyGePoint3d& point : vertices)
        mpImp->mVertices.hold(new TyDb3dPolylineVertex(point));
}

TyDb3dPolyline::~TyDb3dPolyline()
{
    delete mpImp;
}

TyDb::Poly3dType TyDb3dPolyline::polyType() const
{
    assertReadEnabled();
    return mpImp->mType;
}

// A refused type returns before write access is asserted. An accepted one is just recorded, with
// no change to the vertices.
Tyrn::ErrorStatus TyDb3dPolyline::setPolyType(TyDb::Poly3dType type)
{
    if (!isPolyType(type))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mType = type;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dPolyline::makeClosed()
{
    assertWriteEnabled();
    mpImp->mClosed = true;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dPolyline::makeOpen()
{
    assertWriteEnabled();
    mpImp->mClosed = false;
    return Tyrn::eOk;
}

bool TyDb3dPolyline::isClosed() const
{
    assertReadEnabled();
    return mpImp->mClosed;
}

// For callers that do not need the new vertex's id; it is received in a local and dropped.
Tyrn::ErrorStatus TyDb3dPolyline::appendVertex(TyDb3dPolylineVertex* pVertex)
{
    TyDbObjectId vertexId;
    return appendVertex(vertexId, pVertex);
}

Tyrn::ErrorStatus TyDb3dPolyline::appendVertex(TyDbObjectId& vertexId, TyDb3dPolylineVertex* pVertex)
{
    return mpImp->mVertices.append(*this, vertexId, pVertex);
}

// Returns a new iterator through a raw pointer, so deleting it falls to the caller.
TyDb3dPolylineVertexIterator* TyDb3dPolyline::vertexIterator() const
{
    assertReadEnabled();
    return new TyDb3dPolylineVertexIterator(new TyDb3dPolylineVertexIterator::Imp{TyDbVertexWalk(mpImp->mVertices)});
}

// Every position the list visits is taken, whatever the polyline's type, and none is filtered out
// by vertex kind.
TyGePoint3dArray TyDb3dPolyline::vertexPositions() const
{
    assertReadEnabled();
    TyGePoint3dArray positions;
    mpImp->mVertices.readEach([&](const TyDb3dPolylineVertex& vertex) { positions.append(vertex.position()); });
    return positions;
}

Tyrn::ErrorStatus TyDb3dPolyline::getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol& tol) const
{
    pCurve = nullptr;
    TyGePoint3dArray points = vertexPositions();
    // Without points there is no curve to build; pCurve is already null at this return.
    if (points.isEmpty())
        return Tyrn::eNotApplicable;
    // Closing is expressed by repeating the first point: (0,0,0), (1,0,0), (1,1,0) gain a fourth
    // point (0,0,0). The tolerance test avoids a zero-length last segment when the ends already
    // meet.
    if (mpImp->mClosed && !points.first().isEqualTo(points.last(), tol))
        points.append(points.first());
    pCurve = new TyGePolyline3d(points);
    return Tyrn::eOk;
}

// The base class must accept the owner first, because the database check depends on the result. A
// polyline still outside a database succeeds without adding its vertices.
Tyrn::ErrorStatus TyDb3dPolyline::setOwnerId(TyDbObjectId ownerId)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::setOwnerId(ownerId); es != Tyrn::eOk)
        return es;
    if (!database())
        return Tyrn::eOk;
    return mpImp->mVertices.addHeldTo(*this);
}

// The status is that of the pass over the vertices, since the polyline has no geometry of its own
// to move.
Tyrn::ErrorStatus TyDb3dPolyline::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    return mpImp->mVertices.changeEach([&](TyDb3dPolylineVertex& vertex) { vertex.transformBy(transform); });
}

// Copies the polyline's own properties to each vertex, so that they follow a change made on the
// polyline.
Tyrn::ErrorStatus TyDb3dPolyline::subSetSubentProperties()
{
    return mpImp->mVertices.changeEach([this](TyDb3dPolylineVertex& vertex) { vertex.setPropertiesFrom(this, false); });
}

// An undo brings the vertices back through records of their own.
Tyrn::ErrorStatus TyDb3dPolyline::subErase(bool erasing)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::subErase(erasing); es != Tyrn::eOk)
        return es;
    if (!database() || database()->isCurrentlyUndoing())
        return Tyrn::eOk;
    // Erasing and unerasing both pass through here, with the flag telling the vertices which one
    // is meant.
    return mpImp->mVertices.eraseEach(erasing);
}

// Writes version, type, closed flag and vertices after the base part. None of them is tagged, so
// dwgInFields() must follow the same sequence.
Tyrn::ErrorStatus TyDb3dPolyline::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDwgOutClassVersion(pFiler);
    pFiler->writeInt16(int16_t(mpImp->mType));
    pFiler->writeBool(mpImp->mClosed);
    mpImp->mVertices.dwgOut(pFiler);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDb3dPolyline::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    int16_t type = 0;
    bool closed = false;
    pFiler->readInt16(&type);
    pFiler->readBool(&closed);
    // Checked before the type is tested, so a read failure is reported as such and not as invalid
    // input.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!isPolyType(type))
        return Tyrn::eInvalidInput;
    std::vector<TyDbVertexEntry<TyDb3dPolylineVertex>> vertices;
    if (const Tyrn::ErrorStatus es = TyDbVertexList<TyDb3dPolylineVertex>::dwgIn(pFiler, vertices); es != Tyrn::eOk)
        return es;
    // The commit point: the host part, both fields and the vertices are replaced together, and the
    // returns above leave all of them as they were.
    storeHostPart(hostPart);
    mpImp->mType = TyDb::Poly3dType(type);
    mpImp->mClosed = closed;
    mpImp->mVertices.replace(vertices);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dPolyline::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // dxfInFields() passes this same class name when it reads the version, so the two strings must
    // change together.
    tydbDxfOutClassVersion(pFiler, u"TyDb3dPolyline");
    pFiler->writeInt16(kTypeGroup, int16_t(mpImp->mType));
    pFiler->writeBool(kClosedGroup, mpImp->mClosed);
    mpImp->mVertices.dxfOut(pFiler);
    return pFiler->filerStatus();
}

// Follows the group order of dxfOutFields(), testing the type before going on to the closed flag.
// Everything stays in locals until the vertex list has been read.
Tyrn::ErrorStatus TyDb3dPolyline::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, u"TyDb3dPolyline"); es != Tyrn::eOk)
        return es;
    int16_t type = 0;
    bool closed = false;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kTypeGroup, type); es != Tyrn::eOk)
        return es;
    if (!isPolyType(type))
        return Tyrn::eInvalidInput;
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kClosedGroup, closed); es != Tyrn::eOk)
        return es;
    std::vector<TyDbVertexEntry<TyDb3dPolylineVertex>> vertices;
    if (const Tyrn::ErrorStatus es = TyDbVertexList<TyDb3dPolylineVertex>::dxfIn(pFiler, vertices); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    mpImp->mType = TyDb::Poly3dType(type);
    mpImp->mClosed = closed;
    mpImp->mVertices.replace(vertices);
    return Tyrn::eOk;
}

// The iterator owns pImp from here and deletes it in its destructor; its other methods only
// forward to the walk inside.
TyDb3dPolylineVertexIterator::TyDb3dPolylineVertexIterator(Imp* pImp) : mpImp(pImp) {}

TyDb3dPolylineVertexIterator::~TyDb3dPolylineVertexIterator()
{
    delete mpImp;
}

void TyDb3dPolylineVertexIterator::start()
{
    mpImp->mWalk.start();
}

bool TyDb3dPolylineVertexIterator::done() const
{
    return mpImp->mWalk.done();
}

void TyDb3dPolylineVertexIterator::step()
{
    mpImp->mWalk.step();
}

TyDbObjectId TyDb3dPolylineVertexIterator::objectId() const
{
    return mpImp->mWalk.objectId();
}

Tyrn::ErrorStatus TyDb3dPolylineVertexIterator::getVertex(TyDb3dPolylineVertex*& pVertex, TyDb::OpenMode mode,
                                                          bool openErased) const
{
    return mpImp->mWalk.getVertex(pVertex, mode, openErased);
}
