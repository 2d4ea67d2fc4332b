#pragma once
// TyDbViewRepUtil's conversions between the two forms of path to view geometry (the nested path
// from model space through the view's block references, and the sub-entity of the view's
// border), the tests that classify border sub-entities, the view curves behind a holder's
// sub-entity, and the camera of the model space's current view.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyDbSubentId.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>

class TyDbDatabase;
class TyDbViewRepCamera;

namespace TyDbViewRepUtil {

// The camera of model space's current view: the model layout's current view when the host keeps
// one, otherwise the "*Active" viewport record. The eye is the target plus the view direction
// ((0, 0, 1) when that has no length), the up vector perpendicular to it, turned back by the
// twist. eInvalidInput for a null database, otherwise the status of the first lookup or open
// that fails.
TYHV_EXPORT Tyrn::ErrorStatus getCurrentModelViewCamera(TyDbDatabase* pDatabase, TyDbViewRepCamera& camera);

// The border edge sub-entity of the curve a model-space path (sketch block reference, view block
// reference, curve) names: the view's border, edge, the marker of the curve's edge rep. False
// when the path is not of that shape or any step finds nothing.
TYHV_EXPORT bool getViewBorderEdgeSubentPath(const TyDbObjectIdArray& modelSpacePath, TyDbFullSubentPath& borderPath);
// The border component sub-entity of the body the path's curve belongs to; `pSegmentIds`, when
// given, receives the ids of all curve segments of the body. False as above, and for a body id
// whose upper half is 0.
TYHV_EXPORT bool getViewBorderBodySubentPath(const TyDbObjectIdArray& modelSpacePath, TyDbFullSubentPath& borderPath,
                                             TyDbObjectIdArray* pSegmentIds = nullptr);
// An edge of the view's geometry: an edge sub-entity above the four of the border frame.
TYHV_EXPORT bool isViewEdgeSubentity(const TyDbSubentId& subentId);
// A body of the view: a sub-entity whose class derives from the border's component class.
TYHV_EXPORT bool isViewComponentSubentity(const TyDbSubentId& subentId);
// The body id behind a border component path; false, with 0, when there is none.
TYHV_EXPORT bool getBodyIdFromSubentPath(const TyDbFullSubentPath& borderPath, uint64_t& bodyId);

// Appends to `curveIds` the view curves (edge segments, in the order of their edge rep) that
// show the holder's sub-entity. A holder that cannot be opened appends nothing and answers eOk.
Tyrn::ErrorStatus getViewCurvesOfHolderSubent(const TyDbObjectId& holderId, const TyDbSubentId& subentId,
                                              TyDbObjectIdArray& curveIds);

}
