#pragma once
// TyDbViewRepUtil's switching of a view's viewport, the evaluation of a layout's association
// network, the border of the view an associated entity belongs to, the move of dimension
// associations into a view's sketch block, a view's transform, and the exported lookup of a view's
// viewport from any entity of it.
#include "TyHvExport.h"
#include "assoc/TyDbAssocEvaluationCallback.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"

class TyDbEntity;

namespace TyDbViewRepUtil {

// The callback of a layout's evaluation: it keeps the last error an action reported (a zero
// status leaves it) and otherwise answers as the host's callback does.
class TYHV_EXPORT TyDbLayoutBlockTableRecordEvaluationCallback : public TyDbAssocEvaluationCallback {
public:
    void setActionEvaluationErrorStatus(TyDbAssocAction* pAction, Tyrn::ErrorStatus errorStatus,
                                        const TyDbObjectId& objectId = TyDbObjectId::kNull,
                                        TyDbObject* pErrorInfo = nullptr) override;
    Tyrn::ErrorStatus status() const { return mStatus; }

private:
    Tyrn::ErrorStatus mStatus = Tyrn::eOk;
};

// Switches the viewport on or off. Reports nothing: a viewport that cannot be opened is left
// as it is. Switching on a viewport that is off silences the host's command output meanwhile
// (for the working database), and queues the view's sketch block reference and border for
// regeneration when the view is not shaded and another viewport of the layout is on in a visual
// style other than 2D wireframe.
TYHV_EXPORT void setViewportOn(const TyDbObjectId& viewportId, bool on);

// Evaluates the association network of the layout's block. The open status of the layout;
// eNullBlockName for a layout without block; eOk when the block has no network; the open status
// of the network; else the last error an action reported (eOk for none).
TYHV_EXPORT Tyrn::ErrorStatus evaluateLayoutBlockTableRecord(const TyDbObjectId& layoutId);

// The current border of the first view action depending on the entity that has one (the border id
// is null first). eNotApplicable when no dependency is on the entity or none leads to a border;
// objects that cannot be opened are passed over.
TYHV_EXPORT Tyrn::ErrorStatus viewBorderIdByAssocEnt(const TyDbEntity* pEntity, TyDbObjectId& borderId);

// Re-points the point references of the dimension association through the view's sketch block
// reference (and view block reference) and updates the dimension. eInvalidInput for a null
// association or sketch block reference id; otherwise the status of opening the association or
// of updating the dimension. A failure before the update leaves the association as it was.
TYHV_EXPORT Tyrn::ErrorStatus migrateDimAssocObjToSketchBlock(const TyDbObjectId& dimAssocId,
                                                              const TyDbObjectId& sketchBlockReferenceId,
                                                              const TyDbObjectId& viewId);

// The view's transform (TyDbImpViewRep::computeViewTransform). The open status of the view;
// eInvalidInput for a view without implementation.
TYHV_EXPORT Tyrn::ErrorStatus getViewTransformFromViewRep(const TyDbObjectId& viewId, TyGeMatrix3d& xform);

}

extern "C" {

// The viewport of the view the open entity belongs to (the id is null first): the viewport a view
// block reference is drawn in, a border's viewport, or the viewport of the view whose geometry
// holds the entity. False for a null entity, an entity of no view, or a view that cannot be opened.
TYHV_EXPORT bool GetDezirOzoViewportId(const TyDbEntity* pEntity, TyDbObjectId& viewportId);
}
