// The persistent sub-entity ids the host's curve protocols hand out.
#include "assoc/TyDbAssocPersSubentId.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbAssocPersSubentId, TyRxObject)
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbAssocEdgePersSubentId, TyDbAssocPersSubentId)

TyDbAssocPersSubentId::~TyDbAssocPersSubentId() = default;

// TyDbPolylinePersSubentIdPE passes vertex k as (k, 0) and an edge as the numbers of its two end
// vertices. Vertex numbers start at 1, so 0 means there is no second vertex.
TyDbAssocEdgePersSubentId::TyDbAssocEdgePersSubentId(int64_t index1, int64_t index2, bool isSegmentMidpoint,
                                                     bool isSegmentArcCenter)
    : mIndex1(index1), mIndex2(index2), mIsSegmentMidpoint(isSegmentMidpoint), mIsSegmentArcCenter(isSegmentArcCenter)
{
}
