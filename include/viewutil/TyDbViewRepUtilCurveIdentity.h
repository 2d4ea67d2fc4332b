#pragma once
// TyDbViewRepUtil's identity of generated view curves: the model edge a curve shows, and the
// re-pointing of annotations at the curves of a regenerated view.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>

class TyDbEntity;

// The identity of a generated view curve: the edge of the view's logical tree it shows, reached
// by body id, feature id and edge index (a view edge id: negative for a silhouette).
struct TyDbViewEdgePath {
    uint64_t mBodyId = 0;
    uint32_t mFeatureId = 0;
    int32_t mEdgeIndex = 0;
};

namespace TyDbViewRepUtil {

// The edge path the curve's "TYRN_VIEW_EDGE_ID" data names. eNullEntityPointer for a null entity,
// eKeyNotFound without the data, eIllegalEntityType when one of its four values is missing or not
// a 32-bit integer (the values before it are then already in `path`).
TYHV_EXPORT Tyrn::ErrorStatus getEdgePathFromObject(const TyDbEntity* pEntity, TyDbViewEdgePath& path);
// The same for the entity of `entityId`, opened for read: eNullBlockName for a null id, the open
// status when it cannot be read.
Tyrn::ErrorStatus getEdgePathFromObjectId(const TyDbObjectId& entityId, TyDbViewEdgePath& path);
// The edge index alone, the first value of the data; the statuses as getEdgePathFromObjectId.
Tyrn::ErrorStatus getEdgeIndexFromObjectId(const TyDbObjectId& entityId, int32_t& edgeIndex);

// Points the dimension association `dimAssocId` at those of `curveIds` that show the edges its
// curves showed: a path whose curve shows a model edge of index above 0 takes the first of
// `curveIds` showing the same index; every point reference is replaced by its (possibly changed)
// copy and the dimension is brought up to date, whose status is answered. eInvalidInput for a
// null id; the open status when the association cannot be opened for write.
Tyrn::ErrorStatus reassociateDimAssocToViewCurves(const TyDbObjectId& dimAssocId, const TyDbObjectIdArray& curveIds);

// The view curve the leader of the multileader `mleaderId` is attached to, through its
// associative multileader action, its first point-reference parameter, that parameter's edge
// and the persistent-id holder of the edge's view body. False at any missing link; `curveId` is
// then untouched unless the holder's lookup wrote it.
TYHV_EXPORT bool getMLeaderAssocEdge(const TyDbObjectId& mleaderId, TyDbObjectId& curveId);

}
