// Following the parent view: a projected view stays on its alignment line through where the
// parent shows the model point at the view's centre, a section view on the line normal to its
// cutting segment, a detail view in its place (turning with its parent under a rotation). A view
// whose border the user turns or drags off its line loses its alignment; one dragged back regains
// it.
#include "action/TyDbAssocViewRepActionBody.h"

#include "TyHvActionEvaluation.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocActionParam.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocObjectPointer.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeLinearEnt2d.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilCommand.h"
#include "viewutil/TyDbViewRepUtilViewFollowing.h"

#include <cmath>

namespace {

constexpr double kTolerance = 1e-6;
constexpr const char16_t* kRotateCommand = u"ROTATE";

bool isNear(double value, double target)
{
    return std::fabs(value - target) < kTolerance;
}

// The border's rotation as the evaluation sees it (a dragged copy's during a drag); 0 when it
// does not open.
double rotationThroughEvaluation(const TyDbObjectId& borderId)
{
    TyDbAssocObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForRead);
    return pBorder.openStatus() == Tyrn::eOk ? pBorder->rotationAngle() : 0.0;
}

// The point of the line closest to `point`.
TyGePoint2d closestPointOnLine(const TyGeLine2d& line, const TyGePoint2d& point)
{
    const TyGeVector2d direction = line.direction();
    const double lengthSquared = direction.dotProduct(direction);
    if (lengthSquared == 0.0)
        return line.pointOnLine();
    const double along = (point - line.pointOnLine()).dotProduct(direction) / lengthSquared;
    return line.pointOnLine() + direction * along;
}

TyGeMatrix3d rotationAboutZ(double angle, const TyGePoint3d& pivot)
{
    return TyGeMatrix3d::rotation(angle, TyGeVector3d::kZAxis, pivot);
}

// A parameter counts as changed when it, or a dependency through which it reads its object, asks
// for an evaluation.
bool isParamChanged(const TyDbObjectId& paramId)
{
    TyDbObjectPointer<TyDbAssocActionParam> pParam(paramId, TyDb::kForRead);
    if (pParam.openStatus() != Tyrn::eOk)
        return false;
    if (tyassocIsToBeEvaluatedStatus(pParam->status()))
        return true;
    TyDbObjectIdArray dependencyIds;
    pParam->getDependencies(true, true, dependencyIds);
    for (const TyDbObjectId& dependencyId : dependencyIds) {
        TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyId, TyDb::kForRead);
        if (pDependency.openStatus() == Tyrn::eOk && tyassocIsToBeEvaluatedStatus(pDependency->status()))
            return true;
    }
    return false;
}

}

bool TyDbAssocViewRepActionBody::isChildViewFollowAlignment() const
{
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return false;
    const TyDbViewRep::ViewType type = TyDbImpViewRep::of(pView.object())->viewType();
    return type == TyDbViewRep::kDetailView || type == TyDbViewRep::kSectionView ||
           type == TyDbViewRep::kProjectedView;
}

bool TyDbAssocViewRepActionBody::isRotateCommand()
{
    TyString command;
    if (TyDbViewRepUtil::getCurrentDocumentCommand(command) != Tyrn::eOk)
        return false;
    return command.compareNoCase(TyString(kRotateCommand)) == 0;
}

void TyDbAssocViewRepActionBody::breakAlignmentIfViewIsRotated(bool& broken)
{
    broken = false;
    double borderRotation = 0.0;
    {
        TyDbAssocObjectPointer<TyDbViewBorder> pBorder(currentViewBorder(), TyDb::kForRead);
        if (pBorder.openStatus() != Tyrn::eOk)
            return;
        borderRotation = pBorder->rotationAngle();
    }
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return;
        if (isNear(borderRotation, TyDbImpViewRep::of(pView.object())->localRotationAngle()))
            return;
    }
    broken = breakAlignment();
    TyDbAssocViewRepActionBodyUtil::breakAlignmentOfImmediateProjectedChildrenViewReps(parentAction(), broken);
}

void TyDbAssocViewRepActionBody::updateCurrentViewBorderFromParentViewBorder(TyDbAssocDraggingState state)
{
    if (!isChildViewFollowAlignment())
        return;
    mShowAlignmentLine = false;
    if (parentViewBorder().isNull() || getOriginalAlignmentType() == kAlignmentNone)
        return;
    assertWriteEnabled();
    if (state == kNotDraggingAssocDraggingState) {
        if (isAligned())
            followParentViewBorder(state);
        return;
    }
    if (!followsDuringDrag(state))
        return;
    if (state == kFirstSampleAssocDraggingState && isRotateCommand())
        recordRotationStart();
    followParentViewBorder(state);
}

bool TyDbAssocViewRepActionBody::followsDuringDrag(TyDbAssocDraggingState state)
{
    TyDbViewRep::ViewType type;
    {
        TyDbAssocObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return false;
        type = TyDbImpViewRep::of(pView.object())->viewType();
    }
    if (state != kLastSampleAssocDraggingState)
        mBorderDraggedByUser = type != TyDbViewRep::kDetailView && isOwnBorderDraggedByUser();
    if (isAligned())
        return keepsAlignmentAfterOwnDrag(state);
    return regainsAlignmentAfterOwnDrag(state, type);
}

bool TyDbAssocViewRepActionBody::isOwnBorderDraggedByUser() const
{
    if (TyDbAssocAction::currentEvaluationCallback()->evaluationMode() != kModifyActionAssocEvaluationMode)
        return false;
    TyDbAssocObjectPointer<TyDbViewBorder> pBorder(currentViewBorder(), TyDb::kForRead);
    return pBorder.openStatus() == Tyrn::eOk && pBorder.isSubstitute();
}

// An aligned view whose own border the user drags goes where the user takes it; when the drag
// ends there, it has left its line.
bool TyDbAssocViewRepActionBody::keepsAlignmentAfterOwnDrag(TyDbAssocDraggingState state)
{
    if (!mBorderDraggedByUser)
        return true;
    if (state == kLastSampleAssocDraggingState) {
        breakAlignment();
        mBorderDraggedByUser = false;
    }
    return false;
}

// A broken view does not follow its parent; dragged back to where it may stand again (turned as
// its parent for a section view, not turned for a projected one), it is aligned once more when the
// drag ends.
bool TyDbAssocViewRepActionBody::regainsAlignmentAfterOwnDrag(TyDbAssocDraggingState state,
                                                              TyDbViewRep::ViewType type)
{
    if (!mBorderDraggedByUser)
        return false;
    if (!isParamChanged(paramAtName(kCurrentViewBorderParamName)))
        return false;
    const double parentRotation = rotationThroughEvaluation(parentViewBorder());
    const double ownRotation = rotationThroughEvaluation(currentViewBorder());
    if (type == TyDbViewRep::kSectionView && !isNear(parentRotation, ownRotation))
        return false;
    if (type == TyDbViewRep::kProjectedView && !(isNear(parentRotation, 0.0) && isNear(ownRotation, 0.0)))
        return false;
    if (state == kLastSampleAssocDraggingState) {
        repairAlignment();
        mBorderDraggedByUser = false;
    }
    return true;
}

// A rotation of the parent is measured from where it began; a section view keeps its distance
// from where it would lie following the parent exactly.
void TyDbAssocViewRepActionBody::recordRotationStart()
{
    TyDbViewRep::ViewType type;
    TyGePoint3d center;
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return;
        type = TyDbImpViewRep::of(pView.object())->viewType();
        center = TyDbImpViewRep::of(pView.object())->center();
    }
    if (type != TyDbViewRep::kSectionView && type != TyDbViewRep::kDetailView)
        return;
    {
        TyDbAssocObjectPointer<TyDbViewBorder> pParentBorder(parentViewBorder(), TyDb::kForRead);
        if (pParentBorder.openStatus() == Tyrn::eOk)
            mRotateStartParentAngle = pParentBorder->rotationAngle();
    }
    mRotateCenterDistance = TyDbViewRepUtil::projectViewCenterThroughParent(mViewRepId).distanceTo(center);
}

void TyDbAssocViewRepActionBody::followParentViewBorder(TyDbAssocDraggingState state)
{
    TyDbViewRep::ViewType type;
    TyGeMatrix3d movement;
    if (!computeFollowingMovement(state, type, movement))
        return;
    mShowAlignmentLine = type != TyDbViewRep::kDetailView;
    if (movement.isIdentity())
        return;
    moveBorder(movement);
    if (state == kIntermediateSampleAssocDraggingState && !mpTransientBlockRef)
        createTransientEnts(true);
    moveHatches(movement);
}

bool TyDbAssocViewRepActionBody::computeFollowingMovement(TyDbAssocDraggingState state, TyDbViewRep::ViewType& type,
                                                          TyGeMatrix3d& movement) const
{
    movement = TyGeMatrix3d::kIdentity;
    TyGePoint3d center;
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return false;
        type = TyDbImpViewRep::of(pView.object())->viewType();
        center = TyDbImpViewRep::of(pView.object())->center();
    }
    TyGePoint3d followed = TyDbViewRepUtil::projectViewCenterThroughParent(mViewRepId);
    if (tyhvIsDraggingState(state) && !carryThroughDrag(followed, center))
        return false;
    const TyGePoint2d target(followed.x, followed.y);
    const TyGePoint2d current(center.x, center.y);
    TyGePoint2d next = current;
    const bool rotating = type != TyDbViewRep::kProjectedView && isRotateCommand();
    switch (type) {
    case TyDbViewRep::kSectionView:
        if (rotating) {
            TyDbViewRepUtil::getSectionViewMoveLine(mViewRepId, currentViewBorder(), viewSymbol(), target,
                                                    mRotateCenterDistance, next);
            turnWithParent(TyGePoint3d(current.x, current.y, 0.0), movement);
        } else {
            next = pointOnSectionNormal(target, current);
        }
        break;
    case TyDbViewRep::kDetailView:
        if (rotating)
            turnDetailWithParent(movement);
        break;
    case TyDbViewRep::kProjectedView:
        next = closestPointOnLine(
            TyGeLine2d(target, TyGeVector2d(std::cos(mAlignmentAngle), std::sin(mAlignmentAngle))), current);
        break;
    default:
        break;
    }
    const TyGeVector3d displacement(next.x - current.x, next.y - current.y, 0.0);
    if (!isNear(displacement.length(), 0.0))
        movement.preMultBy(TyGeMatrix3d::translation(displacement));
    return true;
}

// During a drag the parent and the view may be copies that carry what the drag did to them.
bool TyDbAssocViewRepActionBody::carryThroughDrag(TyGePoint3d& followed, TyGePoint3d& center) const
{
    {
        TyDbAssocObjectPointer<TyDbViewBorder> pParentBorder(parentViewBorder(), TyDb::kForRead);
        if (pParentBorder.openStatus() != Tyrn::eOk)
            return false;
        followed.transformBy(tyhvBorderDragTransform(*pParentBorder.object()));
    }
    TyDbAssocObjectPointer<TyDbViewBorder> pBorder(currentViewBorder(), TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return false;
    center.transformBy(tyhvBorderDragTransform(*pBorder.object()));
    return true;
}

// The point of the line through `target` normal to the section line's segment that the view is
// constrained to, closest to `current`; `current` without a section line.
TyGePoint2d TyDbAssocViewRepActionBody::pointOnSectionNormal(const TyGePoint2d& target,
                                                            const TyGePoint2d& current) const
{
    const TyDbObjectId symbolId = viewSymbol();
    if (symbolId.isNull())
        return current;
    bool firstSegment = true;
    if (TyDbAssocViewRepActionBodyUtil::getWhichSegmentSectionViewConstrainedTo(mViewRepId, firstSegment) !=
        Tyrn::eOk)
        return current;
    TyGeLine2d normal;
    if (!TyDbViewRepUtil::getSectionSymbolEndNormalLine(target, symbolId, firstSegment, normal))
        return current;
    return closestPointOnLine(normal, current);
}

void TyDbAssocViewRepActionBody::turnWithParent(const TyGePoint3d& pivot, TyGeMatrix3d& movement) const
{
    TyDbAssocObjectPointer<TyDbViewBorder> pParentBorder(parentViewBorder(), TyDb::kForRead);
    if (pParentBorder.openStatus() != Tyrn::eOk)
        return;
    movement = rotationAboutZ(pParentBorder->rotationAngle() - mRotateStartParentAngle, pivot);
}

// A detail view turns about the centre of its own border.
void TyDbAssocViewRepActionBody::turnDetailWithParent(TyGeMatrix3d& movement) const
{
    TyGePoint2d pivot;
    {
        TyDbAssocObjectPointer<TyDbViewBorder> pBorder(currentViewBorder(), TyDb::kForRead);
        if (pBorder.openStatus() != Tyrn::eOk)
            return;
        pivot = pBorder->centerPoint(false);
    }
    turnWithParent(TyGePoint3d(pivot.x, pivot.y, 0.0), movement);
}

// Only what must move is opened for write.
void TyDbAssocViewRepActionBody::moveBorder(const TyGeMatrix3d& movement) const
{
    TyDbAssocObjectPointer<TyDbViewBorder> pBorder(currentViewBorder(), TyDb::kForWrite);
    if (pBorder.openStatus() == Tyrn::eOk)
        pBorder->transformBy(movement);
}

void TyDbAssocViewRepActionBody::moveHatches(const TyGeMatrix3d& movement) const
{
    TyDbObjectIdArray hatchIds;
    viewRepHatches(hatchIds);
    for (const TyDbObjectId& hatchId : hatchIds) {
        if (hatchId.isNull() || hatchId.isErased())
            continue;
        TyDbAssocObjectPointer<TyDbEntity> pHatch(hatchId, TyDb::kForWrite);
        if (pHatch.openStatus() == Tyrn::eOk)
            pHatch->transformBy(movement);
    }
}
