// The persistent sub-entity protocol, and the host's own forms of it for lightweight polylines
// and circles.
#include "assoc/TyDbAssocPersSubentIdPE.h"

#include "assoc/TyDbAssocPersSubentId.h"
#include "db/TyDbCircle.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCompositeCurve3d.h"
#include "rx/TyRxClass.h"

#include <memory>

// The base answers below report that nothing is implemented, so a protocol for a new entity class
// overrides just what it supports. The circle protocol, for one, leaves createNewPersSubent to the
// base.
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbAssocPersSubentIdPE, TyRxObject)

Tyrn::ErrorStatus TyDbAssocPersSubentIdPE::getAllSubentities(const TyDbEntity*, TyDb::SubentType,
                                                             TyArray<TyDbSubentId>&)
{
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyDbAssocPersSubentIdPE::getEdgeVertexSubentities(const TyDbEntity*, const TyDbSubentId&,
                                                                    TyDbSubentId&, TyDbSubentId&,
                                                                    TyArray<TyDbSubentId>&)
{
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyDbAssocPersSubentIdPE::getVertexSubentityGeometry(const TyDbEntity*, const TyDbSubentId&,
                                                                      TyGePoint3d&)
{
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyDbAssocPersSubentIdPE::getEdgeSubentityGeometry(const TyDbEntity*, const TyDbSubentId&,
                                                                    TyGeCurve3d*&)
{
    return Tyrn::eNotImplementedYet;
}

TyDbAssocPersSubentId* TyDbAssocPersSubentIdPE::createNewPersSubent(TyDbEntity*, TyDbDatabase*,
                                                                   const TyDbCompoundObjectId&, const TyDbSubentId&)
{
    // Callers have to expect null: it is the answer for an entity whose protocol does not make
    // persistent ids, circles included.
    return nullptr;
}

namespace {

// Edge k of a polyline is segment k - 1; vertex k is vertex k - 1.
class TyDbPolylinePersSubentIdPE : public TyDbAssocPersSubentIdPE {
public:
    Tyrn::ErrorStatus getAllSubentities(const TyDbEntity* pEntity, TyDb::SubentType type,
                                        TyArray<TyDbSubentId>& subentIds) override
    {
        const TyDbPolyline* pPolyline = TyDbPolyline::cast(pEntity);
        if (!pPolyline)
            return Tyrn::eNotThatKindOfClass;
        // Types other than edge and vertex give a count of 0, so the call succeeds and adds
        // nothing.
        const unsigned int count = type == TyDb::kEdgeSubentType ? edgeCount(*pPolyline)
                                   : type == TyDb::kVertexSubentType ? pPolyline->numVerts()
                                                                     : 0;
        // Numbering starts at 1, in step with the checks in the other methods. Ids are appended,
        // so what the array held before stays.
        for (unsigned int k = 1; k <= count; ++k)
            subentIds.append(TyDbSubentId(type, k));
        return Tyrn::eOk;
    }

    Tyrn::ErrorStatus getEdgeVertexSubentities(const TyDbEntity* pEntity, const TyDbSubentId& edge,
                                               TyDbSubentId& startVertex, TyDbSubentId& endVertex,
                                               TyArray<TyDbSubentId>&) override
    {
        const TyDbPolyline* pPolyline = TyDbPolyline::cast(pEntity);
        if (!pPolyline)
            return Tyrn::eNotThatKindOfClass;
        if (!isEdge(*pPolyline, edge))
            return Tyrn::eInvalidInput;
        const int64_t k = edge.index();
        startVertex = TyDbSubentId(TyDb::kVertexSubentType, k);
        // Edge k runs from vertex k to k + 1, except the closing one. In a closed polyline of 4
        // vertices, edge 4 runs from vertex 4 back to vertex 1. Only a closed polyline can get
        // here with k equal to the vertex count, as isEdge refuses it for an open one.
        endVertex = TyDbSubentId(TyDb::kVertexSubentType, k == pPolyline->numVerts() ? 1 : k + 1);
        return Tyrn::eOk;
    }

    Tyrn::ErrorStatus getVertexSubentityGeometry(const TyDbEntity* pEntity, const TyDbSubentId& vertex,
                                                 TyGePoint3d& position) override
    {
        const TyDbPolyline* pPolyline = TyDbPolyline::cast(pEntity);
        if (!pPolyline)
            return Tyrn::eNotThatKindOfClass;
        // The lower bound matters because of the conversion below: index 0 would become -1 and
        // wrap to a huge unsigned number. For the rest, the status of getPointAt is the answer.
        if (vertex.type() != TyDb::kVertexSubentType || vertex.index() < 1)
            return Tyrn::eInvalidInput;
        return pPolyline->getPointAt(unsigned(vertex.index() - 1), position);
    }

    Tyrn::ErrorStatus getEdgeSubentityGeometry(const TyDbEntity* pEntity, const TyDbSubentId& edge,
                                               TyGeCurve3d*& pCurve) override
    {
        const TyDbPolyline* pPolyline = TyDbPolyline::cast(pEntity);
        if (!pPolyline)
            return Tyrn::eNotThatKindOfClass;
        // This check also guards the list access below, which takes the edge number without
        // testing it again.
        if (!isEdge(*pPolyline, edge))
            return Tyrn::eInvalidInput;
        // The polyline's own curve has one curve per segment, in segment order.
        TyGeCurve3d* pWhole = nullptr;
        if (const Tyrn::ErrorStatus es = pPolyline->getGeCurve(pWhole); es != Tyrn::eOk)
            return es;
        // getGeCurve hands over a curve the caller must free; holding it here frees it on return.
        const std::unique_ptr<TyGeCurve3d> pOwned(pWhole);
        const TyGeCompositeCurve3d* pComposite = static_cast<const TyGeCompositeCurve3d*>(pWhole);
        // Edge 3 is entry 2 of the list. The segment is copied because the whole curve goes away
        // when this method returns; the caller owns the copy and must delete it.
        pCurve = static_cast<TyGeCurve3d*>(pComposite->curveList()[int(edge.index() - 1)]->copy());
        return Tyrn::eOk;
    }

    TyDbAssocPersSubentId* createNewPersSubent(TyDbEntity* pEntity, TyDbDatabase*, const TyDbCompoundObjectId&,
                                               const TyDbSubentId& subentId) override
    {
        const TyDbPolyline* pPolyline = TyDbPolyline::cast(pEntity);
        if (!pPolyline)
            return nullptr;
        const int64_t k = subentId.index();
        // Vertices are tried first and keep 0 as their second index, which no edge has. In a
        // closed polyline of 4 vertices, vertex 4 gives (4, 0) and edge 4 gives (4, 1).
        if (subentId.type() == TyDb::kVertexSubentType && k >= 1 && k <= pPolyline->numVerts())
            return new TyDbAssocEdgePersSubentId(k, 0);
        if (!isEdge(*pPolyline, subentId))
            return nullptr;
        // The caller owns the new id. The wrap to 1 matches getEdgeVertexSubentities, so both name
        // the same end vertex.
        return new TyDbAssocEdgePersSubentId(k, k == pPolyline->numVerts() ? 1 : k + 1);
    }

private:
    static unsigned int edgeCount(const TyDbPolyline& polyline)
    {
        const unsigned int n = polyline.numVerts();
        // Fewer than two vertices make no segment, closed or not. Returning early also keeps n - 1
        // from wrapping when n is 0.
        if (n < 2)
            return 0;
        // Four vertices make 4 edges when closed and 3 when open; the extra one joins the last
        // vertex to the first.
        return polyline.isClosed() ? n : n - 1;
    }

    static bool isEdge(const TyDbPolyline& polyline, const TyDbSubentId& edge)
    {
        // Edge numbers run from 1 to the edge count. The other methods count on this check before
        // they turn a number into a vertex or a list position.
        return edge.type() == TyDb::kEdgeSubentType && edge.index() >= 1 && edge.index() <= edgeCount(polyline);
    }
};

// A circle's one edge has no start or end; its centre is the edge's other vertex.
class TyDbCirclePersSubentIdPE : public TyDbAssocPersSubentIdPE {
public:
    Tyrn::ErrorStatus getAllSubentities(const TyDbEntity* pEntity, TyDb::SubentType type,
                                        TyArray<TyDbSubentId>& subentIds) override
    {
        if (!TyDbCircle::cast(pEntity))
            return Tyrn::eNotThatKindOfClass;
        // There is one edge and one vertex, both numbered 1. Other types add nothing and still
        // succeed.
        if (type == TyDb::kEdgeSubentType || type == TyDb::kVertexSubentType)
            subentIds.append(TyDbSubentId(type, 1));
        return Tyrn::eOk;
    }

    Tyrn::ErrorStatus getEdgeVertexSubentities(const TyDbEntity* pEntity, const TyDbSubentId& edge,
                                               TyDbSubentId& startVertex, TyDbSubentId& endVertex,
                                               TyArray<TyDbSubentId>& otherVertices) override
    {
        if (!TyDbCircle::cast(pEntity))
            return Tyrn::eNotThatKindOfClass;
        if (!(edge == TyDbSubentId(TyDb::kEdgeSubentType, 1)))
            return Tyrn::eInvalidInput;
        // Default ids stand for the missing start and end, and overwrite whatever the caller had
        // there. The centre is appended to otherVertices, so earlier entries remain.
        startVertex = TyDbSubentId();
        endVertex = TyDbSubentId();
        otherVertices.append(TyDbSubentId(TyDb::kVertexSubentType, 1));
        return Tyrn::eOk;
    }

    Tyrn::ErrorStatus getVertexSubentityGeometry(const TyDbEntity* pEntity, const TyDbSubentId& vertex,
                                                 TyGePoint3d& position) override
    {
        const TyDbCircle* pCircle = TyDbCircle::cast(pEntity);
        if (!pCircle)
            return Tyrn::eNotThatKindOfClass;
        // Number 1 is the one vertex a circle has; the position given for it is the centre, which
        // does not lie on the curve.
        if (!(vertex == TyDbSubentId(TyDb::kVertexSubentType, 1)))
            return Tyrn::eInvalidInput;
        position = pCircle->center();
        return Tyrn::eOk;
    }

    Tyrn::ErrorStatus getEdgeSubentityGeometry(const TyDbEntity* pEntity, const TyDbSubentId& edge,
                                               TyGeCurve3d*& pCurve) override
    {
        const TyDbCircle* pCircle = TyDbCircle::cast(pEntity);
        if (!pCircle)
            return Tyrn::eNotThatKindOfClass;
        if (!(edge == TyDbSubentId(TyDb::kEdgeSubentType, 1)))
            return Tyrn::eInvalidInput;
        // The arc is built from centre, normal and radius with no angles, so it is the full
        // circle. It is a new object the caller must delete.
        pCurve = new TyGeCircArc3d(pCircle->center(), pCircle->normal(), pCircle->radius());
        return Tyrn::eOk;
    }
};

}

void tyassocAttachCurvePersSubentIdPEs()
{
    // The classes keep pointers to these protocol objects, so they are static and outlive the
    // call. Their methods use no state of their own, so one object serves all entities of its
    // class.
    static TyDbPolylinePersSubentIdPE polylinePE;
    static TyDbCirclePersSubentIdPE circlePE;
    // A protocol already attached is left in place, whether it came from an earlier call or from
    // elsewhere, so calling this again changes nothing. The class descriptors used here must exist
    // before the call.
    if (!TyDbPolyline::desc()->queryX(TyDbAssocPersSubentIdPE::desc()))
        TyDbPolyline::desc()->addX(TyDbAssocPersSubentIdPE::desc(), &polylinePE);
    if (!TyDbCircle::desc()->queryX(TyDbAssocPersSubentIdPE::desc()))
        TyDbCircle::desc()->addX(TyDbAssocPersSubentIdPE::desc(), &circlePE);
}
