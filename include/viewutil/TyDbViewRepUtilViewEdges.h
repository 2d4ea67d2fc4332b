#pragma once
// TyDbViewRepUtil's view edge ids, and the lookups from a generated view curve to its drawing
// view, to the holder of its body, to the 3D element it shows, and from an edge to all the curve
// segments that show it.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyDbSubentId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"

#include <cstdint>
#include <vector>

class TyDbEntity;
class TyDbSourceEdgeRef;
struct TyDbViewEdgePath;

namespace TyDbViewRepUtil {

// The view edge id of silhouette `silhouetteIndex` of face `faceIndex`: the complement of
// (face x 2048 + silhouette), in 32-bit wrap-around. eInvalidInput, and `id` untouched, when
// either index is negative.
TYHV_EXPORT Tyrn::ErrorStatus getViewEdgeId(int32_t faceIndex, int32_t silhouetteIndex, int32_t& id);
// The face and silhouette a negative view edge id packs; eInvalidInput with both -1 for a model
// edge id (zero or more).
TYHV_EXPORT Tyrn::ErrorStatus getSilhouetteEdgeId(int32_t id, int32_t& faceIndex, int32_t& silhouetteIndex);

// Whether the entity carries the view edge identity data, whatever it holds.
TYHV_EXPORT bool isViewRepCurveEntityByCheckxData(const TyDbEntity& entity);
// Whether the entity is a view curve whose edge path reads: in a database, tagged, and whole.
TYHV_EXPORT bool isSupportedViewRepCurveEntity(const TyDbEntity* pEntity);

// The view block reference that shows the block owning the entity: eNullBlockName when the
// entity has no owner, the owner is no block or no view block reference shows it, eWasErased
// for an erased owner, the open or listing status when those fail.
Tyrn::ErrorStatus getViewRepBlockReferenceId(const TyDbEntity* pEntity, TyDbObjectId& blockReferenceId);
// The drawing view whose geometry block owns the entity. A view block reference without
// viewport answers eNotApplicable; when no view of the viewport's layout shows that viewport the
// answer is eOk with a null id, which callers test.
TYHV_EXPORT Tyrn::ErrorStatus getViewRepId(const TyDbEntity* pEntity, TyDbObjectId& viewId);

// The projected-entity holder of the body a view curve shows, made when `create` asks for it and
// the body has none. eNotApplicable for a curve of an edge kind that has no holder; eNullBlockName
// when the body has none and none is made.
TYHV_EXPORT Tyrn::ErrorStatus getHolderFromViewRepCurveEntity(const TyDbEntity* pEntity, TyDbObjectId& holderId,
                                                              bool create);
// Makes sure the body of every listed curve of the view has a holder; the status of the last
// curve's step.
TYHV_EXPORT Tyrn::ErrorStatus createProjectHoldersForView(const TyDbObjectId& viewId,
                                                          const std::vector<TyDbObjectId>& curveIds);
// The reference of the 3D source element a view curve shows; the reference is emptied first.
TYHV_EXPORT Tyrn::ErrorStatus getSourceEdgeRefFromViewRepCurveEntity(const TyDbEntity* pEntity,
                                                                     TyDbSourceEdgeRef& sourceEdgeRef);

// Appends one path (sketch block reference, view block reference, curve; no sub-entity) per
// segment of the view's edge rep of `edgePath`, in segment order. eNoGeometry when the view has
// no logical tree or no such edge rep; the sketch block reference is null without sketch
// manager.
TYHV_EXPORT Tyrn::ErrorStatus getViewEdgeSegments(const TyDbObjectId& viewId, const TyDbViewEdgePath& edgePath,
                                                  TyArray<TyDbFullSubentPath>& paths);
// The same, starting from one curve of the edge.
Tyrn::ErrorStatus getViewEdgeSegmentsOfEntity(const TyDbObjectId& entityId, TyArray<TyDbFullSubentPath>& paths);

}
