#pragma once
// A 2D polyline entity: a polyline in the plane of its normal at its elevation, through the
// positions of the vertices it owns, in order, erased vertices left out, closed back to the first
// vertex when its closed flag is set. Each vertex carries the bulge of the segment to the next
// one; spline control vertices are kept and filed but are not points of the drawn line. The
// stand-in offers it as a curve through its vertex positions with straight segments (the
// geometry library's polyline). The vertices are entities of their own (TyDb2dVertex): outside
// a database the polyline holds them; once it is added to a database they are added with it,
// owned by it, and each is opened by its id.
#include "TyHostExport.h"
#include "db/TyDbCurve.h"
#include "ge/TyGeArrays.h"
#include "ge/TyGeVector3d.h"

class TyDb2dVertex;
class TyDb2dVertexIterator;

namespace TyDb {

// How the vertices are joined. The stand-in draws every type through its vertices with
// straight segments; the spline-fit types are kept and filed only.
enum Poly2dType : int {
    k2dSimplePoly = 0,
    k2dFitCurvePoly = 1,
    k2dQuadSplinePoly = 2,
    k2dCubicSplinePoly = 3,
};

}

class TYHOST_EXPORT TyDb2dPolyline : public TyDbCurve {
public:
    TYRX_DECLARE_MEMBERS(TyDb2dPolyline);
    // Simple, open, without vertices.
    TyDb2dPolyline();
    // One new vertex per point, in order.
    TyDb2dPolyline(TyDb::Poly2dType type, const TyGePoint3dArray& vertices, bool closed = false);

    // The plane's normal (unit length; the Z axis for a new polyline) and its distance from the
    // origin along the normal. eInvalidInput for a zero normal. Need write-enabled.
    TyGeVector3d normal() const;
    Tyrn::ErrorStatus setNormal(const TyGeVector3d& normal);
    double elevation() const;
    Tyrn::ErrorStatus setElevation(double elevation);
    ~TyDb2dPolyline() override;

    TyDb::Poly2dType polyType() const;
    // eInvalidInput for a value outside the enumeration. Needs write-enabled.
    Tyrn::ErrorStatus setPolyType(TyDb::Poly2dType type);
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
    Tyrn::ErrorStatus appendVertex(TyDb2dVertex* pVertex);
    Tyrn::ErrorStatus appendVertex(TyDbObjectId& vertexId, TyDb2dVertex* pVertex);
    // A walk over the vertices in order that skips erased ones, over a snapshot of the vertex
    // list taken now; the caller deletes it.
    TyDb2dVertexIterator* vertexIterator() const;
    // The positions of the vertices that are not erased and not spline control vertices, in
    // order.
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
    // Moves every vertex and the plane (any matrix that keeps the plane a plane); a vertex that
    // cannot be opened for write stops the move with its open status, the vertices moved before
    // it staying moved.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    // Gives every vertex that is not erased the polyline's common properties.
    Tyrn::ErrorStatus subSetSubentProperties() override;
    // The vertices are erased and unerased with the polyline.
    Tyrn::ErrorStatus subErase(bool erasing) override;

private:
    Imp* mpImp;
};

// Walks the vertices of a 2D polyline in order, skipping erased ones (see vertexIterator).
class TYHOST_EXPORT TyDb2dVertexIterator {
public:
    ~TyDb2dVertexIterator();
    TyDb2dVertexIterator(const TyDb2dVertexIterator&) = delete;
    TyDb2dVertexIterator& operator=(const TyDb2dVertexIterator&) = delete;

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
    Tyrn::ErrorStatus getVertex(TyDb2dVertex*& pVertex, TyDb::OpenMode mode, bool openErased = false) const;

private:
    friend class TyDb2dPolyline;
    struct Imp;
    explicit TyDb2dVertexIterator(Imp* pImp);
    Imp* mpImp;
};
