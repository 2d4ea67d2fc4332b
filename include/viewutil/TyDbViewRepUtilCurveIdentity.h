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

// Points the dimension association `dimAssocId` at those of `curveIds` that show the edges its
// curves showed. eInvalidInput for a null id; the open status when the association cannot be
// opened for write.
Tyrn::ErrorStatus reassociateDimAssocToViewCurves(const TyDbObjectId& dimAssocId, const TyDbObjectIdArray& curveIds);

// Not built yet: the edge index of a view curve alone and the edge of a multileader.

}
