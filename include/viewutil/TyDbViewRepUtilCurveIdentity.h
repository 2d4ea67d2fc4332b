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

// Points the dimension association `dimAssocId` at those of `curveIds` that show the edges its
// curves showed. eInvalidInput for a null id; the open status when the association cannot be
// opened for write.
Tyrn::ErrorStatus reassociateDimAssocToViewCurves(const TyDbObjectId& dimAssocId, const TyDbObjectIdArray& curveIds);

// The drawing view whose geometry block holds the entity (null when no view of the layout shows
// that block); the status of finding the block's view block reference, eNullBlockName when there
// is none.
Tyrn::ErrorStatus getViewRepId(const TyDbEntity* pEntity, TyDbObjectId& viewId);

// The edge path that the entity's "TYRN_VIEW_EDGE_ID" extended data names: 20 for a null
// entity, 22 without the data, 21 when one of its four values is missing or not a 32-bit
// integer.
TYHV_EXPORT Tyrn::ErrorStatus getEdgePathFromObject(const TyDbEntity* pEntity, TyDbViewEdgePath& path);

// Not built yet: the edge path from an entity id and the edge of a multileader.

}
