// What the evaluation of a view's action keeps in step besides the border: the user-interface
// side hears of moves, rotations and scales; the shaded image follows the view's viewport; the
// view's block reference and image follow the border's layer; the section hatches follow their
// style; the show-hatch setting goes to the hatch manager.
#include "action/TyDbAssocViewRepActionBody.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbAssocViewRepHatchManager.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepImage.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <cmath>

namespace {

// One absolute tolerance serves the rotation angle, the base point's coordinates and the scale
// alike; it does not grow with the size of the values.
constexpr double kPlacementTolerance = 1e-6;

bool differs(double a, double b)
{
    // The bound itself counts as a change: 10.0 and 10.0000005 are taken as equal, 10.0 and
    // 10.00001 are not.
    return std::fabs(a - b) >= kPlacementTolerance;
}

// Puts the entity, when it is there and of the class, on the layer.
template <class T>
void moveToLayer(const TyDbObjectId& entityId, const TyDbObjectId& layerId)
{
    if (entityId.isNull() || entityId.isErased())
        return;
    TyDbObjectPointer<T> pEntity(entityId, TyDb::kForRead);
    // The entity is opened for read first and left alone when it is on the layer already, so that
    // an evaluation that changes nothing does not open it for write.
    if (pEntity.openStatus() != Tyrn::eOk || pEntity->layerId() == layerId)
        return;
    // When the upgrade fails the entity keeps its old layer and the caller is not told.
    if (pEntity->upgradeOpen() == Tyrn::eOk)
        pEntity->setLayer(layerId, true);
}

}

// Compares the view's present angle and base point with the local copies recorded in the view,
// brings the copies up to date and then reports the differences. A second call with nothing
// changed in between therefore sends no move or rotation.
void TyDbAssocViewRepActionBody::notifyViewRepChanges()
{
    notifyAlignmentChange();
    bool moved = false;
    bool rotated = false;
    {
        // The block closes the view before the layers are set and the reactor is called, since
        // moveViewEntitiesToBorderLayer opens it again by its id.
        TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return;
        TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
        const double rotation = pImp->rotationAngle();
        rotated = differs(rotation, pImp->localRotationAngle());
        // Children hear of a rotation here, but not of a plain move, and they hear of it before
        // the recorded angle is replaced.
        if (rotated)
            TyDbAssocViewRepActionBodyUtil::notifyAlignmentChangeOfImmediateChildrenViewReps(parentAction());
        const TyGePoint2d basePoint = pImp->viewBasePoint();
        const TyGePoint2d recorded = pImp->localViewBasePoint();
        moved = differs(basePoint.x, recorded.x) || differs(basePoint.y, recorded.y);
        // If the upgrade fails the events still go out, but the recorded values stay old, so the
        // next call finds the same difference and reports it again.
        if ((moved || rotated) && pView->upgradeOpen() == Tyrn::eOk) {
            if (moved)
                pImp->setLocalViewBasePoint(basePoint);
            if (rotated)
                pImp->setLocalRotationAngle(rotation);
            pView->downgradeOpen();
        }
    }
    // Done before the reactor is asked for, so the layers follow the border even when no reactor
    // is registered.
    moveViewEntitiesToBorderLayer();
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    if (!pEvents)
        return;
    if (moved)
        pEvents->onViewRepMoved(mViewRepId);
    if (rotated)
        pEvents->onViewRepRotated(mViewRepId);
}

// The layer goes one way, from the border to the block reference and the image. If the view or its
// border cannot be opened, both stay where they are.
void TyDbAssocViewRepActionBody::moveViewEntitiesToBorderLayer() const
{
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
    TyDbObjectId layerId;
    {
        // The border is closed again before the other entities are opened for write; its layer id
        // is all that is kept.
        TyDbObjectPointer<TyDbViewBorder> pBorder(pImp->viewBorderId(), TyDb::kForRead);
        if (pBorder.openStatus() != Tyrn::eOk)
            return;
        layerId = pBorder->layerId();
    }
    if (layerId.isNull())
        return;
    moveToLayer<TyDbViewRepBlockReference>(pImp->blockReference(), layerId);
    moveToLayer<TyDbViewRepImage>(pImp->getImageEntityId(), layerId);
}

// The answer is the reactor's own; false also stands for an empty view, a view that cannot be
// opened, or no reactor. The values are copied out so that the view is closed when the reactor
// runs.
bool TyDbAssocViewRepActionBody::updateViewScaleImmediately()
{
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    if (TyDbViewRepUtil::isViewRepEmpty(mViewRepId) || !pEvents)
        return false;
    double scale = 0.0;
    TyDbObjectId scaleId;
    bool sameAsParent = false;
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return false;
        const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
        scale = pImp->scale(false);
        scaleId = pImp->scaleId(false);
        sameAsParent = (pImp->flags() & TyDbImpViewRep::kInheritScale) != 0;
    }
    // The inherit flag alone does not settle it. With the flag set, a parent at 0.5 and a view at
    // 0.5 give true, while a view at 0.25 gives false. If the parent cannot be opened, the flag's
    // answer stands.
    if (sameAsParent) {
        TyDbObjectPointer<TyDbViewRep> pParent(TyDbAssocViewRepActionBodyUtil::parentViewRepId(mViewRepId),
                                              TyDb::kForRead);
        if (pParent.openStatus() == Tyrn::eOk)
            sameAsParent = std::fabs(TyDbImpViewRep::of(pParent)->scale(false) - scale) < kPlacementTolerance;
    }
    return pEvents->updateViewScale(mViewRepId, scale, scaleId, sameAsParent);
}

// The write check concerns this action body; the view itself is opened for read, and one that
// cannot be opened is passed over silently.
void TyDbAssocViewRepActionBody::updateImageViewportFromModelViewport()
{
    assertWriteEnabled();
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
    if (pView.openStatus() == Tyrn::eOk)
        TyDbImpViewRep::of(pView)->syncImageViewportToModelViewport();
}

// Here a missing hatch manager is eInvalidInput and a missing section style eNotApplicable,
// whereas getShowHatch and setShowHatch answer eNotApplicable for a missing manager. Callers that
// tell the statuses apart must allow for that.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::updateHatches()
{
    const TyDbObjectId managerId = paramAtName(kHatchManagerParamName);
    if (managerId.isNull())
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbAssocViewRepHatchManager> pManager(managerId, TyDb::kForRead);
    if (pManager.openStatus() != Tyrn::eOk)
        return pManager.openStatus();
    const TyDbObjectId styleId = governingSectionStyle();
    if (styleId.isNull())
        return Tyrn::eNotApplicable;
    return pManager->updateHatchProperties(styleId, viewStyle(), mViewRepId);
}

// When the manager is missing or cannot be opened, the caller's variable is left as it was, so the
// status has to be checked before it is read.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::getShowHatch(bool& show) const
{
    assertReadEnabled();
    const TyDbObjectId managerId = paramAtName(kHatchManagerParamName);
    if (managerId.isNull())
        return Tyrn::eNotApplicable;
    TyDbObjectPointer<TyDbAssocViewRepHatchManager> pManager(managerId, TyDb::kForRead);
    if (pManager.openStatus() != Tyrn::eOk)
        return pManager.openStatus();
    return pManager->getShowHatch(show);
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setShowHatch(bool show, bool secondFlag)
{
    assertWriteEnabled();
    const TyDbObjectId managerId = paramAtName(kHatchManagerParamName);
    if (managerId.isNull())
        return Tyrn::eNotApplicable;
    TyDbObjectPointer<TyDbAssocViewRepHatchManager> pManager(managerId, TyDb::kForWrite);
    if (pManager.openStatus() != Tyrn::eOk)
        return pManager.openStatus();
    return pManager->setShowHatch(show, secondFlag);
}
