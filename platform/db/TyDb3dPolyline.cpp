#include "db/TyDb3dPolyline.h"

#include "TyDbCurveFiling.h"
#include "db/TyDb3dPolylineVertex.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePolyline3d.h"
#include "rx/TyRxClass.h"

#include <vector>

TYRX_DXF_DEFINE_MEMBERS(TyDb3dPolyline, TyDbCurve, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"POLYLINE",
                        u"TyDb");

namespace {

constexpr int kTypeGroup = 75;
constexpr int kClosedGroup = 290;
constexpr int kVertexCountGroup = 90;
constexpr int kVertexGroup = TyDb::kDxfHardOwnershipId;
constexpr int32_t kMaxDxfCount = 1 << 24;

// One vertex: its id once it is in a database; the vertex itself while the polyline holds it
// outside one.
struct VertexEntry {
    TyDbObjectId mId;
    TyDb3dPolylineVertex* mpHeld = nullptr;

    bool isErased() const { return !mpHeld && mId.isErased(); }
};

bool isPolyType(int type)
{
    return type >= TyDb::k3dSimplePoly && type <= TyDb::k3dCubicSplinePoly;
}

}

struct TyDb3dPolyline::Imp {
    TyDb::Poly3dType mType = TyDb::k3dSimplePoly;
    bool mClosed = false;
    std::vector<VertexEntry> mVertices;

    void deleteHeld();
};

void TyDb3dPolyline::Imp::deleteHeld()
{
    for (VertexEntry& entry : mVertices) {
        delete entry.mpHeld;
        entry.mpHeld = nullptr;
    }
}

struct TyDb3dPolylineVertexIterator::Imp {
    std::vector<VertexEntry> mVertices;
    size_t mIndex = 0;

    void skipErased()
    {
        while (mIndex < mVertices.size() && mVertices[mIndex].isErased())
            ++mIndex;
    }
};

TyDb3dPolyline::TyDb3dPolyline() : mpImp(new Imp) {}

TyDb3dPolyline::TyDb3dPolyline(TyDb::Poly3dType type, const TyGePoint3dArray& vertices, bool closed)
    : mpImp(new Imp)
{
    mpImp->mType = isPolyType(type) ? type : TyDb::k3dSimplePoly;
    mpImp->mClosed = closed;
    for (const TyGePoint3d& point : vertices)
        mpImp->mVertices.push_back({TyDbObjectId(), new TyDb3dPolylineVertex(point)});
}

TyDb3dPolyline::~TyDb3dPolyline()
{
    mpImp->deleteHeld();
    delete mpImp;
}

TyDb::Poly3dType TyDb3dPolyline::polyType() const
{
    assertReadEnabled();
    return mpImp->mType;
}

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

Tyrn::ErrorStatus TyDb3dPolyline::appendVertex(TyDb3dPolylineVertex* pVertex)
{
    TyDbObjectId vertexId;
    return appendVertex(vertexId, pVertex);
}

Tyrn::ErrorStatus TyDb3dPolyline::appendVertex(TyDbObjectId& vertexId, TyDb3dPolylineVertex* pVertex)
{
    if (!pVertex)
        return Tyrn::eNullEntityPointer;
    if (pVertex->database() || !pVertex->ownerId().isNull())
        return Tyrn::eAlreadyInDb;
    assertWriteEnabled();
    pVertex->setPropertiesFrom(this, false);
    if (!database()) {
        vertexId.setNull();
        mpImp->mVertices.push_back({TyDbObjectId(), pVertex});
        return Tyrn::eOk;
    }
    if (const Tyrn::ErrorStatus es = database()->addTyDbObject(vertexId, pVertex); es != Tyrn::eOk)
        return es;
    pVertex->setOwnerId(objectId());
    mpImp->mVertices.push_back({vertexId, nullptr});
    return Tyrn::eOk;
}

TyDb3dPolylineVertexIterator* TyDb3dPolyline::vertexIterator() const
{
    assertReadEnabled();
    auto* pImp = new TyDb3dPolylineVertexIterator::Imp;
    pImp->mVertices = mpImp->mVertices;
    auto* pIterator = new TyDb3dPolylineVertexIterator(pImp);
    pIterator->start();
    return pIterator;
}

TyGePoint3dArray TyDb3dPolyline::vertexPositions() const
{
    assertReadEnabled();
    TyGePoint3dArray positions;
    for (const VertexEntry& entry : mpImp->mVertices) {
        if (entry.mpHeld) {
            positions.append(entry.mpHeld->position());
            continue;
        }
        accessTyDbObjectForRead<TyDb3dPolylineVertex> pVertex(entry.mId);
        if (pVertex.statusCode() == Tyrn::eOk)
            positions.append(pVertex->position());
    }
    return positions;
}

Tyrn::ErrorStatus TyDb3dPolyline::getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol& tol) const
{
    pCurve = nullptr;
    TyGePoint3dArray points = vertexPositions();
    if (points.isEmpty())
        return Tyrn::eNotApplicable;
    if (mpImp->mClosed && !points.first().isEqualTo(points.last(), tol))
        points.append(points.first());
    pCurve = new TyGePolyline3d(points);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dPolyline::setOwnerId(TyDbObjectId ownerId)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::setOwnerId(ownerId); es != Tyrn::eOk)
        return es;
    if (!database())
        return Tyrn::eOk;
    for (VertexEntry& entry : mpImp->mVertices) {
        if (!entry.mpHeld)
            continue;
        TyDb3dPolylineVertex* pVertex = entry.mpHeld;
        if (pVertex->layerId().isNull())
            pVertex->setPropertiesFrom(this, false);
        if (const Tyrn::ErrorStatus es = database()->addTyDbObject(entry.mId, pVertex); es != Tyrn::eOk)
            return es;
        entry.mpHeld = nullptr;
        pVertex->setOwnerId(objectId());
        pVertex->close();
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dPolyline::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    for (const VertexEntry& entry : mpImp->mVertices) {
        if (entry.mpHeld) {
            entry.mpHeld->transformBy(transform);
            continue;
        }
        if (entry.isErased())
            continue;
        accessTyDbObjectForWrite<TyDb3dPolylineVertex> pVertex(entry.mId);
        if (pVertex.statusCode() != Tyrn::eOk)
            return pVertex.statusCode();
        pVertex->transformBy(transform);
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dPolyline::subSetSubentProperties()
{
    for (const VertexEntry& entry : mpImp->mVertices) {
        if (entry.mpHeld) {
            entry.mpHeld->setPropertiesFrom(this, false);
            continue;
        }
        if (entry.isErased())
            continue;
        accessTyDbObjectForWrite<TyDb3dPolylineVertex> pVertex(entry.mId);
        if (pVertex.statusCode() != Tyrn::eOk)
            return pVertex.statusCode();
        pVertex->setPropertiesFrom(this, false);
    }
    return Tyrn::eOk;
}

// An undo brings the vertices back through records of their own.
Tyrn::ErrorStatus TyDb3dPolyline::subErase(bool erasing)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::subErase(erasing); es != Tyrn::eOk)
        return es;
    if (!database() || database()->isCurrentlyUndoing())
        return Tyrn::eOk;
    for (const VertexEntry& entry : mpImp->mVertices) {
        if (entry.mId.isNull() || entry.mId.isErased() == erasing)
            continue;
        accessTyDbObjectForWrite<TyDb3dPolylineVertex> pVertex(entry.mId, true);
        if (pVertex.statusCode() != Tyrn::eOk)
            return pVertex.statusCode();
        if (const Tyrn::ErrorStatus es = pVertex->erase(erasing); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dPolyline::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDwgOutClassVersion(pFiler);
    pFiler->writeInt16(int16_t(mpImp->mType));
    pFiler->writeBool(mpImp->mClosed);
    pFiler->writeInt32(int32_t(mpImp->mVertices.size()));
    for (const VertexEntry& entry : mpImp->mVertices)
        pFiler->writeHardOwnershipId(TyDbHardOwnershipId(entry.mId));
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
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!isPolyType(type))
        return Tyrn::eInvalidInput;
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, 1, count); es != Tyrn::eOk)
        return es;
    std::vector<VertexEntry> vertices;
    for (int32_t i = 0; i < count; ++i) {
        TyDbHardOwnershipId vertexId;
        if (const Tyrn::ErrorStatus es = pFiler->readHardOwnershipId(&vertexId); es != Tyrn::eOk)
            return es;
        vertices.push_back({vertexId, nullptr});
    }
    storeHostPart(hostPart);
    mpImp->deleteHeld();
    mpImp->mType = TyDb::Poly3dType(type);
    mpImp->mClosed = closed;
    mpImp->mVertices.swap(vertices);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDb3dPolyline::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, u"TyDb3dPolyline");
    pFiler->writeInt16(kTypeGroup, int16_t(mpImp->mType));
    pFiler->writeBool(kClosedGroup, mpImp->mClosed);
    pFiler->writeInt32(kVertexCountGroup, int32_t(mpImp->mVertices.size()));
    for (const VertexEntry& entry : mpImp->mVertices)
        pFiler->writeObjectId(kVertexGroup, entry.mId);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDb3dPolyline::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, u"TyDb3dPolyline"); es != Tyrn::eOk)
        return es;
    int16_t type = 0;
    bool closed = false;
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kTypeGroup, type); es != Tyrn::eOk)
        return es;
    if (!isPolyType(type))
        return Tyrn::eInvalidInput;
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kClosedGroup, closed); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInCount(pFiler, kVertexCountGroup, kMaxDxfCount, count); es != Tyrn::eOk)
        return es;
    std::vector<VertexEntry> vertices;
    for (int32_t i = 0; i < count; ++i) {
        TyDbObjectId vertexId;
        if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, kVertexGroup, vertexId); es != Tyrn::eOk)
            return es;
        vertices.push_back({vertexId, nullptr});
    }
    storeHostPart(hostPart);
    mpImp->deleteHeld();
    mpImp->mType = TyDb::Poly3dType(type);
    mpImp->mClosed = closed;
    mpImp->mVertices.swap(vertices);
    return Tyrn::eOk;
}

TyDb3dPolylineVertexIterator::TyDb3dPolylineVertexIterator(Imp* pImp) : mpImp(pImp) {}

TyDb3dPolylineVertexIterator::~TyDb3dPolylineVertexIterator()
{
    delete mpImp;
}

void TyDb3dPolylineVertexIterator::start()
{
    mpImp->mIndex = 0;
    mpImp->skipErased();
}

bool TyDb3dPolylineVertexIterator::done() const
{
    return mpImp->mIndex >= mpImp->mVertices.size();
}

void TyDb3dPolylineVertexIterator::step()
{
    if (done())
        return;
    ++mpImp->mIndex;
    mpImp->skipErased();
}

TyDbObjectId TyDb3dPolylineVertexIterator::objectId() const
{
    return done() ? TyDbObjectId() : mpImp->mVertices[mpImp->mIndex].mId;
}

Tyrn::ErrorStatus TyDb3dPolylineVertexIterator::getVertex(TyDb3dPolylineVertex*& pVertex, TyDb::OpenMode mode,
                                                          bool openErased) const
{
    pVertex = nullptr;
    if (done())
        return Tyrn::eInvalidInput;
    const VertexEntry& entry = mpImp->mVertices[mpImp->mIndex];
    if (entry.mpHeld) {
        pVertex = entry.mpHeld;
        return Tyrn::eOk;
    }
    return tydbOpenObject(pVertex, entry.mId, mode, openErased);
}
