#pragma once
// The persistent sub-entity protocol that the association framework asks of an entity class:
// the entity's edges and vertices as sub-entity ids, the vertices of an edge and the geometry
// of a vertex or an edge. The host attaches it to lightweight polylines and circles:
// - a polyline's edge k (from 1) is segment k - 1, from vertex k to vertex k + 1 (the closing
//   segment of a closed polyline ends at vertex 1); its vertex k is vertex k - 1; edges and
//   vertices come in segment and vertex order;
// - a circle has one edge (index 1) without start or end vertex, and its centre as the edge's
//   one other vertex (index 1).
// A polyline names its vertex k persistently by the vertex identifier k, its edge k by the
// identifiers of the vertices it runs between (TyDbAssocEdgePersSubentId).
#include "TyHostExport.h"
#include "db/TyDbSubentId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"
#include "rx/TyRxObject.h"

class TyDbAssocPersSubentId;
class TyDbCompoundObjectId;
class TyDbDatabase;
class TyDbEntity;
class TyGeCurve3d;
class TyGePoint3d;

class TYHOST_EXPORT TyDbAssocPersSubentIdPE : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocPersSubentIdPE);

    // Appends the sub-entities of the kind.
    virtual Tyrn::ErrorStatus getAllSubentities(const TyDbEntity* pEntity, TyDb::SubentType type,
                                                TyArray<TyDbSubentId>& subentIds);
    // The start and end vertex of an edge (null ids where it has none) and its other vertices.
    // eInvalidInput for an edge the entity does not have.
    virtual Tyrn::ErrorStatus getEdgeVertexSubentities(const TyDbEntity* pEntity, const TyDbSubentId& edge,
                                                       TyDbSubentId& startVertex, TyDbSubentId& endVertex,
                                                       TyArray<TyDbSubentId>& otherVertices);
    virtual Tyrn::ErrorStatus getVertexSubentityGeometry(const TyDbEntity* pEntity, const TyDbSubentId& vertex,
                                                         TyGePoint3d& position);
    // A new curve the caller owns.
    virtual Tyrn::ErrorStatus getEdgeSubentityGeometry(const TyDbEntity* pEntity, const TyDbSubentId& edge,
                                                       TyGeCurve3d*& pCurve);
    // A new persistent id of the sub-entity, which the caller owns; null when the entity has no
    // such sub-entity or the protocol names none persistently. `compoundId` and `pDatabase` say
    // where the entity is reached from.
    virtual TyDbAssocPersSubentId* createNewPersSubent(TyDbEntity* pEntity, TyDbDatabase* pDatabase,
                                                       const TyDbCompoundObjectId& compoundId,
                                                       const TyDbSubentId& subentId);
};

// Attaches the protocol to the polyline and circle classes (once).
TYHOST_EXPORT void tyassocAttachCurvePersSubentIdPEs();
