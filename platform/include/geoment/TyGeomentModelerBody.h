#pragma once
// The modeler bodies of the geometry-objects module, as the stand-in models them: the box of a 3D
// solid, surface or region, with numbered faces and edges. A solid's box has 6 faces and 12
// edges; a surface or region is the bottom face of its box alone, bounded by 4 edges. The
// projection engine numbers a body's edges from 0 and its faces after them; the host names them
// as sub-entities, edges and faces each counted from 1. The conversions between the two are the
// module's exports.
#include "TyHostExport.h"
#include "db/TyDbExtents.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>

class TyDbEntity;
class TyDbSubentId;

class TYHOST_EXPORT TyGeomentModelerBody {
public:
    TyGeomentModelerBody(const TyDbExtents& box, int32_t faceCount, int32_t edgeCount);

    const TyDbExtents& box() const { return mBox; }
    int32_t faceCount() const { return mFaceCount; }
    int32_t edgeCount() const { return mEdgeCount; }

private:
    TyDbExtents mBox;
    int32_t mFaceCount;
    int32_t mEdgeCount;
};

// The body of a 3D solid, surface or region (open for read), locked for the caller until it
// unlocks it: eNullEntityPointer, eWrongObjectType for an entity that is none of them,
// eNoGeometry for a body without box; `pBody` is null unless eOk.
extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tygeomentLockModelerBody(const TyDbEntity* pEntity,
                                                                  const TyGeomentModelerBody*& pBody);
// Gives a locked body back; null is accepted.
extern "C" TYHOST_EXPORT void tygeomentUnlockModelerBody(const TyGeomentModelerBody* pBody);

namespace DbHalvornUtil {

// The host sub-entity of the engine's edge id: an edge id below the body's edge count names edge
// id + 1, the next ones its faces. eNullEntityPointer without body; eInvalidInput, and `subentId`
// untouched, for an id the body does not have.
TYHOST_EXPORT Tyrn::ErrorStatus convertBREdgeId(const TyGeomentModelerBody* pBody, int32_t edgeId,
                                                TyDbSubentId& subentId);
// The engine's edge id of a host edge or face sub-entity of the body. eNullEntityPointer without
// body; eWrongSubentityType for another kind of sub-entity; eInvalidInput, and `edgeId`
// untouched, for an index the body does not have.
TYHOST_EXPORT Tyrn::ErrorStatus convertToBREdgeId(const TyGeomentModelerBody* pBody, const TyDbSubentId& subentId,
                                                  int32_t& edgeId);

}
