#pragma once
// TyDbViewRepUtil's lookups from a drawing view and a body id to the projected body behind them
// (its body instance rep, edge reps, occurrence path, cut body and section participation), and
// the switching of a projected-entity holder between its real and its provisional 3D source.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyHvViewEnums.h"

#include <cstdint>

class TyDbAssocProjectedEntityPersSubentIdHolder;
class TyDbBodyInstanceRep;
class TyDbDatabase;
class TyDbEdgeRep;

namespace TyDbViewRepUtil {

// The lookups open the view for read for the call. A pointer they answer points into the view's
// logical tree and stays valid until that tree changes; null when the view cannot be opened, has
// no logical tree or holds no such body or edge.
TYHV_EXPORT TyDbBodyInstanceRep* getBodyRep(const TyDbObjectId& viewId, uint64_t bodyId);
// The edge rep of `edgeIndex` in the first feature, by ascending feature id, that holds one.
TYHV_EXPORT TyDbEdgeRep* getEdgeRep(const TyDbObjectId& viewId, uint64_t bodyId, int32_t edgeIndex);

// The body id the holder's view records for it (0 first). eInvalidInput for a null holder.
TYHV_EXPORT Tyrn::ErrorStatus getBodyIdFromHolder(TyDbAssocProjectedEntityPersSubentIdHolder* pHolder,
                                                  uint64_t& bodyId);
// The cloud-design cut-body id of the body's own cut, or of the parent view's cut when the body
// takes it; 0 when the body has none or the view cannot be read.
TYHV_EXPORT int32_t getLumbraCutBodyId(const TyDbObjectId& viewId, uint64_t bodyId);
// Replaces the content of `path` by the body's occurrence path, followed, for a body with a cut
// body, by the body id with its upper half all ones and the cut-body id widened with sign.
TYHV_EXPORT void getBodyOccPath(const TyDbObjectId& viewId, uint64_t bodyId, TyArray<uint64_t>& path);
// Cut when the body allows cutting, else sliced when it allows slicing, else none (also for a
// body the view does not hold).
TYHV_EXPORT tybr::ViewEnums::EAllowSectionParticipation getBodySectionParticipation(const TyDbObjectId& viewId,
                                                                                     uint64_t bodyId);
// Whether a view of this kind takes its bodies from the engine's body file: the cut views, and a
// view below a cut view.
TYHV_EXPORT bool needLoadBodiesFromBrn(TyDbViewRep::ViewType viewType, const TyDbObjectId& parentViewId);

// Whether the holder works from its provisional source and that source's manager says it
// carries provisional ids.
TYHV_EXPORT bool hasProvisionalPersSubentIds(const TyDbObjectId& holderId);
// Whether the holders of the view's bodies are to take provisional ids: never while the view's
// sketch is being edited; otherwise unless the model-documentation side is active and the view
// is neither waiting for an update nor busy.
TYHV_EXPORT bool useProvisionalPersSubentIds(const TyDbObjectId& viewId, TyDbDatabase* pDatabase);
// Moves a holder open for write back to its real source (eMissingCompanion when none can be
// found, eNotInList for a source id without record); eInvalidInput for a null holder.
TYHV_EXPORT Tyrn::ErrorStatus updateHolderSources(TyDbAssocProjectedEntityPersSubentIdHolder* pHolder);
// Moves a holder open for write to its provisional source, made on first need; eInvalidInput
// for a null holder.
TYHV_EXPORT Tyrn::ErrorStatus setHolderSourceForEdgeRef(TyDbAssocProjectedEntityPersSubentIdHolder* pHolder);

}
