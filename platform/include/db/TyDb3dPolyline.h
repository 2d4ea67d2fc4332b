#pragma once
// A 3D polyline entity: straight segments through the positions of the vertices it owns, in
// order, erased vertices left out, closed back to the first vertex when its closed flag is
// set. Its parameter is that of the geometry library's polyline through those positions (the
// first again at the end when closed): vertex i at parameter i. The vertices are entities of
// their own (TyDb3dPolylineVertex): outside a database the polyline holds them; once it is
// added to a database they are added with it, owned by it, and each is opened by its id.
#include "TyHostExport.h"
#include "db/TyDbCurve.h"
#include "ge/TyGeArrays.h"

class TyDb3dPolylineVertex;
class TyDb3dPolylineVertexIterator;

namespace TyDb {

// How the vertices are joined. The stand-in draws every type through its vertices with
// straight segments; the spline-fit types are kept and filed only.
enum Poly3dType : int {
    k3dSimplePoly = 0,
    k3dQuadSplinePoly = 1,
    k3dCubicSplinePoly = 2,
};

}

class TYHOST_EXPORT TyDb3dPolyline : public TyDbCurve {
public:
    TYRX_DECLARE_MEMBERS(TyDb3dPolyline);
    // Simple, open, without vertices.
    TyDb3dPolyline();
    // One new vertex per point, in order.
    TyDb3dPolyline(TyDb::Poly3dType type, const TyGePoint3dArray& vertices, bool closed = false);
    ~TyDb3dPolyline() override;

    TyDb::Poly3dType polyType() const;
    // eInvalidInput for a value outside the enumeration. Needs write-enabled.
    Tyrn::ErrorStatus setPolyType(TyDb::Poly3dType type);
    // Needs write-enabled.
    Tyrn::ErrorStatus makeClosed();
    Tyrn::ErrorStatus makeOpen();
    // The closed flag.
    bool isClosed() const override;

    // Appends the vertex after the last one; it takes the polyline's common properties
    // (layer, colour, linetype and its scale, lineweight, visibility) and the polyline becomes
    // its owner. A polyline in a database adds the vertex to it (vertexId its id) and leaves it
    // open for write: the caller closes it, as after appendTyDbEntity. One outside holds it
    // (vertexId stays null) until the polyline is added. Needs write-enabled.
    // eNullEntityPointer; eAlreadyInDb for a vertex that has an owner or is in a database.
    Tyrn::ErrorStatus appendVertex(TyDb3dPolylineVertex* pVertex);
    Tyrn::ErrorStatus appendVertex(TyDbObjectId& vertexId, TyDb3dPolylineVertex* pVertex);
    // A walk over the vertices in order that skips erased ones, over a snapshot of the vertex
    // list taken now; the caller deletes it.
    TyDb3dPolylineVertexIterator* vertexIterator() const;
    // The positions of the vertices that are not erased, in order.
    TyGePoint3dArray vertexPositions() const;

    // A polyline through the vertex positions, the first again at the end when closed;
    // eNotApplicable for a polyline without vertices.
    Tyrn::ErrorStatus getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol& tol = TyGeContext::gTol) const override;

    // In a database, also adds the vertices it holds, owned by the polyline, in order.
    Tyrn::ErrorStatus setOwnerId(TyDbObjectId ownerId) override;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

protected:
    // Moves every vertex (any matrix); a vertex that cannot be opened for write stops the move
    // with its open status, the vertices moved before it staying moved.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    // Gives every vertex that is not erased the polyline's common properties.
    Tyrn::ErrorStatus subSetSubentProperties() override;
    // The vertices are erased and unerased with the polyline.
    Tyrn::ErrorStatus subErase(bool erasing) override;

private:
    Imp* mpImp;
};

// Walks the vertices of a 3D polyline in order, skipping erased ones (see vertexIterator).
class TYHOST_EXPORT TyDb3dPolylineVertexIterator {
public:
    ~TyDb3dPolylineVertexIterator();
    TyDb3dPolylineVertexIterator(const TyDb3dPolylineVertexIterator&) = delete;
    TyDb3dPolylineVertexIterator& operator=(const TyDb3dPolylineVertexIterator&) = delete;

    // Back to the first vertex that is not erased.
    void start();
    bool done() const;
    // On to the next vertex that is not erased.
    void step();
    // The current vertex's id; null for a vertex of a polyline outside a database, and when
    // done.
    TyDbObjectId objectId() const;
    // Opens the current vertex (the caller closes it). A vertex of a polyline outside a
    // database is given as it is: it counts as open for write and closing it changes nothing.
    // eInvalidInput when done; otherwise the open status.
    Tyrn::ErrorStatus getVertex(TyDb3dPolylineVertex*& pVertex, TyDb::OpenMode mode, bool openErased = false) const;

private:
    friend class TyDb3dPolyline;
    struct Imp;
    explicit TyDb3dPolylineVertexIterator(Imp* pImp);
    Imp* mpImp;
};
