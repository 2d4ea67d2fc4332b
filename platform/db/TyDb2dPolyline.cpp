/*
 * Implements a polyline entity whose vertices are entities of their own, kept in a TyDbVertexList
 * beside the type, closed flag, normal and elevation. Vertices given to the constructor are held
 * until setOwnerId() finds a database, and are then added to it. Transforms, property changes and
 * erasure are passed on from the polyline to its vertices. Both readers collect everything in
 * locals and store it only after the last check, while getGeCurve() builds its curve from the
 * points vertexPositions() gathers.
 */
#include "db/TyDb2dPolyline.h"

#include "TyDbCurveFiling.h"
#include "TyDbVertexList.h"
#include "db/TyDb2dVertex.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePolyline3d.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDb2dPolyline, TyDbCurve, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"POLYLINE2D",
                        u"TyDb");

namespace {

constexpr int kTypeGroup = 75;
constexpr int kClosedGroup = 290;
constexpr int kElevationGroup = 38;
constexpr int kNormalGroup = 210;

// Spline control vertices are skipped, so vertexPositions() and the curve built from it contain
// only the other vertex types.
void appendDrawnPosition(TyGePoint3dArray& positions, const TyDb2dVertex& vertex)
{
    if (vertex.vertexType() != TyDb::k2dSplineCtlVertex)
        positions.append(vertex.position());
}

// Takes an int so that a raw filed number can be tested before it is cast to the enum. The range
// test relies on the enum values running without gaps from first to last.
bool isPolyType(int type)
{
    return type >= TyDb::k2dSimplePoly && type <= TyDb::k2dCubicSplinePoly;
}

}

// mNormal is kept at unit length: setNormal(), subTransformBy() and both readers normalize before
// storing. mElevation is measured along that normal from the origin, so the two have to change
// together when the plane moves.
struct TyDb2dPolyline::Imp {
    TyDb::Poly2dType mType = TyDb::k2dSimplePoly;
    bool mClosed = false;
    TyGeVector3d mNormal = TyGeVector3d::kZAxis;
    double mElevation = 0.0;
    TyDbVertexList<TyDb2dVertex> mVertices;
};

struct TyDb2dVertexIterator::Imp {
    TyDbVertexWalk<TyDb2dVertex> mWalk;
};

TyDb2dPolyline::TyDb2dPolyline() : mpImp(new Imp) {}

TyDb2dPolyline::TyDb2dPolyline(TyDb::Poly2dType type, const TyGePoint3dArray& vertices, bool closed)
    : mpImp(new Imp)
{
    // A constructor has no status to return, so a type out of range becomes a simple polyline
    // instead of being refused as in setPolyType().
    mpImp->mType = isPolyType(type) ? type : TyDb::k2dSimplePoly;
    mpImp->mClosed = closed;
    for (const TyGePoint3d& point : vertices)
        mpImp->mVertices.hold(new TyDb2dVertex(point));
}

TyDb2dPolyline::~TyDb2dPolyline()
{
    delete mpImp;
}

TyGeVector3d TyDb2dPolyline::normal() const
{
    assertReadEnabled();
    return mpImp->mNormal;
}

// Only the direction is kept: (0, 0, 5) is stored as (0, 0, 1). A zero vector has no direction and
// is refused before the object is touched.
Tyrn::ErrorStatus TyDb2dPolyline::setNormal(const TyGeVector3d& normal)
{
    if (normal.isZeroLength())
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mNormal = normal.normal();
    return Tyrn::eOk;
}

double TyDb2dPolyline::elevation() const
{
    assertReadEnabled();
    return mpImp->mElevation;
}

Tyrn::ErrorStatus TyDb2dPolyline::setElevation(double elevation)
{
    assertWriteEnabled();
    mpImp->mElevation = elevation;
    return Tyrn::eOk;
}

TyDb::Poly2dType TyDb2dPolyline::polyType() const
{
    assertReadEnabled();
    return mpImp->mType;
}

// Records the type only; the vertices already in the list are neither added to nor retyped.
Tyrn::ErrorStatus TyDb2dPolyline::setPolyType(TyDb::Poly2dType type)
{
    if (!isPolyType(type))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mType = type;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb2dPolyline::makeClosed()
{
    assertWriteEnabled();
    mpImp->mClosed = true;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb2dPolyline::makeOpen()
{
    assertWriteEnabled();
    mpImp->mClosed = false;
    return Tyrn::eOk;
}

bool TyDb2dPolyline::isClosed() const
{
    assertReadEnabled();
    return mpImp->mClosed;
}

Tyrn::ErrorStatus TyDb2dPolyline::appendVertex(TyDb2dVertex* pVertex)
{
    TyDbObjectId vertexId;
    return appendVertex(vertexId, pVertex);
}

Tyrn::ErrorStatus TyDb2dPolyline::appendVertex(TyDbObjectId& vertexId, TyDb2dVertex* pVertex)
{
    return mpImp->mVertices.append(*this, vertexId, pVertex);
}

// The iterator is allocated here and handed over as a raw pointer, so the caller has to delete it.
TyDb2dVertexIterator* TyDb2dPolyline::vertexIterator() const
{
    assertReadEnabled();
    return new TyDb2dVertexIterator(new TyDb2dVertexIterator::Imp{TyDbVertexWalk(mpImp->mVertices)});
}

TyGePoint3dArray TyDb2dPolyline::vertexPositions() const
{
    assertReadEnabled();
    TyGePoint3dArray positions;
    mpImp->mVertices.readEach([&](const TyDb2dVertex& vertex) { appendDrawnPosition(positions, vertex); });
    return positions;
}

Tyrn::ErrorStatus TyDb2dPolyline::getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol& tol) const
{
    // Cleared first so that a failing call does not leave the caller with a stale pointer.
    pCurve = nullptr;
    TyGePoint3dArray points = vertexPositions();
    if (points.isEmpty())
        return Tyrn::eNotApplicable;
    // A closed polyline repeats its first point at the end: three distinct corners give four
    // points. If the last point already equals the first within tol, nothing is added, which also
    // covers a single vertex.
    if (mpImp->mClosed && !points.first().isEqualTo(points.last(), tol))
        points.append(points.first());
    pCurve = new TyGePolyline3d(points);
    return Tyrn::eOk;
}

// The base call comes first, since database() is asked right after it whether the polyline now
// belongs to one. Without a database the held vertices stay where they are.
Tyrn::ErrorStatus TyDb2dPolyline::setOwnerId(TyDbObjectId ownerId)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::setOwnerId(ownerId); es != Tyrn::eOk)
        return es;
    if (!database())
        return Tyrn::eOk;
    return mpImp->mVertices.addHeldTo(*this);
}

Tyrn::ErrorStatus TyDb2dPolyline::subTransformBy(const TyGeMatrix3d& transform)
{
    // Works on a copy and tests it before any write, so a transform that flattens the normal to
    // zero length is refused with the polyline unchanged.
    TyGeVector3d normal = mpImp->mNormal;
    normal.transformBy(transform);
    if (normal.isZeroLength())
        return Tyrn::eCannotScaleNonUniformly;
    assertWriteEnabled();
    // Takes the point where the old normal meets the plane, moves it, and measures it along the
    // new normal. With normal (0, 0, 1) and elevation 2, scaling by 3 moves the point to (0, 0,
    // 6), and the elevation becomes 6. This line must run before mNormal is overwritten, and the
    // dot product after it.
    TyGePoint3d onPlane = TyGePoint3d::kOrigin + mpImp->mNormal * mpImp->mElevation;
    onPlane.transformBy(transform);
    mpImp->mNormal = normal.normal();
    mpImp->mElevation = onPlane.asVector().dotProduct(mpImp->mNormal);
    return mpImp->mVertices.changeEach([&](TyDb2dVertex& vertex) { vertex.transformBy(transform); });
}

Tyrn::ErrorStatus TyDb2dPolyline::subSetSubentProperties()
{
    return mpImp->mVertices.changeEach([this](TyDb2dVertex& vertex) { vertex.setPropertiesFrom(this, false); });
}

// An undo brings the vertices back through records of their own.
Tyrn::ErrorStatus TyDb2dPolyline::subErase(bool erasing)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::subErase(erasing); es != Tyrn::eOk)
        return es;
    if (!database() || database()->isCurrentlyUndoing())
        return Tyrn::eOk;
    // The flag is passed through, so unerasing the polyline takes its vertices along the same
    // route.
    return mpImp->mVertices.eraseEach(erasing);
}

// The values carry no group codes here, so the order of writes is the format: dwgInFields() has to
// read version, type, closed flag, normal, elevation and vertices in this same order.
Tyrn::ErrorStatus TyDb2dPolyline::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDwgOutClassVersion(pFiler);
    pFiler->writeInt16(int16_t(mpImp->mType));
    pFiler->writeBool(mpImp->mClosed);
    pFiler->writeVector3d(mpImp->mNormal);
    pFiler->writeDouble(mpImp->mElevation);
    mpImp->mVertices.dwgOut(pFiler);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDb2dPolyline::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    int16_t type = 0;
    bool closed = false;
    TyGeVector3d normal;
    double elevation = 0.0;
    pFiler->readInt16(&type);
    pFiler->readBool(&closed);
    pFiler->readVector3d(&normal);
    pFiler->readDouble(&elevation);
    // One check covers the four reads above, before their values are examined.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!isPolyType(type) || normal.isZeroLength())
        return Tyrn::eInvalidInput;
    std::vector<TyDbVertexEntry<TyDb2dVertex>> vertices;
    if (const Tyrn::ErrorStatus es = TyDbVertexList<TyDb2dVertex>::dwgIn(pFiler, vertices); es != Tyrn::eOk)
        return es;
    // No failure is returned from here on, so a bad record leaves the old polyline whole instead
    // of half replaced.
    storeHostPart(hostPart);
    mpImp->mType = TyDb::Poly2dType(type);
    mpImp->mClosed = closed;
    mpImp->mNormal = normal.normal();
    mpImp->mElevation = elevation;
    mpImp->mVertices.replace(vertices);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb2dPolyline::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, u"TyDb2dPolyline");
    pFiler->writeInt16(kTypeGroup, int16_t(mpImp->mType));
    pFiler->writeBool(kClosedGroup, mpImp->mClosed);
    pFiler->writeVector3d(kNormalGroup, mpImp->mNormal);
    pFiler->writeDouble(kElevationGroup, mpImp->mElevation);
    mpImp->mVertices.dxfOut(pFiler);
    return pFiler->filerStatus();
}

// Groups are read in the order dxfOutFields() writes them, the normal before the elevation. The
// type and normal are tested as soon as they arrive, and members are assigned only once the
// vertices have been read too.
Tyrn::ErrorStatus TyDb2dPolyline::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, u"TyDb2dPolyline"); es != Tyrn::eOk)
        return es;
    int16_t type = 0;
    bool closed = false;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kTypeGroup, type); es != Tyrn::eOk)
        return es;
    if (!isPolyType(type))
        return Tyrn::eInvalidInput;
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kClosedGroup, closed); es != Tyrn::eOk)
        return es;
    TyGeVector3d normal;
    double elevation = 0.0;
    if (const Tyrn::ErrorStatus es = tydbDxfInVector(pFiler, kNormalGroup, normal); es != Tyrn::eOk)
        return es;
    if (normal.isZeroLength())
        return Tyrn::eInvalidInput;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kElevationGroup, elevation); es != Tyrn::eOk)
        return es;
    std::vector<TyDbVertexEntry<TyDb2dVertex>> vertices;
    if (const Tyrn::ErrorStatus es = TyDbVertexList<TyDb2dVertex>::dxfIn(pFiler, vertices); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    mpImp->mType = TyDb::Poly2dType(type);
    mpImp->mClosed = closed;
    mpImp->mNormal = normal.normal();
    mpImp->mElevation = elevation;
    mpImp->mVertices.replace(vertices);
    return Tyrn::eOk;
}

// Takes ownership of pImp, which the destructor deletes.
TyDb2dVertexIterator::TyDb2dVertexIterator(Imp* pImp) : mpImp(pImp) {}

TyDb2dVertexIterator::~TyDb2dVertexIterator()
{
    delete mpImp;
}

void TyDb2dVertexIterator::start()
{
    mpImp->mWalk.start();
}

bool TyDb2dVertexIterator::done() const
{
    return mpImp->mWalk.done();
}

void TyDb2dVertexIterator::step()
{
    mpImp->mWalk.step();
}

TyDbObjectId TyDb2dVertexIterator::objectId() const
{
    return mpImp->mWalk.objectId();
}

Tyrn::ErrorStatus TyDb2dVertexIterator::getVertex(TyDb2dVertex*& pVertex, TyDb::OpenMode mode, bool openErased) const
{
    return mpImp->mWalk.getVertex(pVertex, mode, openErased);
}
