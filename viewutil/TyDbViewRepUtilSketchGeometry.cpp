/*
 * Evaluates the constraint network of a view sketch block apart from the drawing's top-level
 * network, and does the plane geometry that section and detail symbols need. The evaluation
 * depends on its order: take the network out, mark its constraint groups, evaluate, put it back.
 * The geometric part tells which way a section looks, picks the line that constrains it, and
 * reduces a detail boundary to a centre and a defining point. Two further functions make stand-by
 * geometry lying outside a view.
 */
#include "viewutil/TyDbViewRepUtilSketchGeometry.h"

#include "assoc/TyDbAssoc2dConstraintGroup.h"
#include "assoc/TyDbAssocNetwork.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "symbols/TyDbViewSketchBlockTableRecordEvaluationCallback.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// While the sketch block's network is evaluated alone the top-level network must not hold it, or
// the top-level network would count it as one of its own actions being evaluated. A top-level
// network that cannot be opened holds nothing to take out.
Tyrn::ErrorStatus takeOutOfTopLevelNetwork(const TyDbObjectId& topLevelNetworkId, const TyDbObjectId& networkId)
{
    TyDbObjectPointer<TyDbAssocNetwork> pTopLevel(topLevelNetworkId, TyDb::kForWrite);
    if (pTopLevel.openStatus() != Tyrn::eOk)
        return Tyrn::eOk;
    return pTopLevel->removeAction(networkId, false);
}

// Undoes takeOutOfTopLevelNetwork, and likewise does nothing when the top-level network cannot be
// opened.
void putBackIntoTopLevelNetwork(const TyDbObjectId& topLevelNetworkId, const TyDbObjectId& networkId)
{
    TyDbObjectPointer<TyDbAssocNetwork> pTopLevel(topLevelNetworkId, TyDb::kForWrite);
    if (pTopLevel.openStatus() == Tyrn::eOk)
        pTopLevel->addAction(networkId, false);
}

// Every constraint group of the sketch block is marked changed directly, so that the evaluation
// brings each sketch in line with its constraints; then the whole network is evaluated.
void evaluateWithEveryConstraintGroup(const TyDbObjectId& networkId,
                                      TyDbViewSketchBlockTableRecordEvaluationCallback* pCallback)
{
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForWrite);
    if (pNetwork.openStatus() != Tyrn::eOk)
        return;
    const TyDbObjectIdArray actionIds = pNetwork->getActions();
    for (int i = 0; i < actionIds.length(); ++i) {
        // Actions of other kinds fail to open as a constraint group and are skipped. Each group is
        // closed again at the end of its turn, before the evaluation starts.
        TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(actionIds[i], TyDb::kForWrite);
        if (pGroup.openStatus() == Tyrn::eOk)
            pGroup->setStatus(kChangedDirectlyAssocStatus, true, false);
    }
    pNetwork->evaluate(pCallback);
}

// Adds both points or neither. Coinciding points would describe a boundary of no size, so they are
// refused.
bool hasCentreAndDefiningPoint(const TyGePoint3d& centre, const TyGePoint3d& definingPoint,
                               TyArray<TyGePoint3d>& points)
{
    if (centre.isEqualTo(definingPoint))
        return false;
    points.append(centre);
    points.append(definingPoint);
    return true;
}

TyGePoint3d midpoint(const TyGePoint3d& a, const TyGePoint3d& b)
{
    return a + (b - a) * 0.5;
}

// A rectangle given as its sides: the first side's start and the second side's end are opposite
// corners.
bool rectangleSidesPoints(const TyGeCurve3d& first, const TyGeCurve3d& second, TyArray<TyGePoint3d>& points)
{
    // For sides from (0,0) to (4,0) and from (4,0) to (4,2), the corners are (0,0) and (4,2) and
    // the centre is (2,1). This holds only when the second side begins where the first ends.
    TyGePoint3d corner;
    TyGePoint3d opposite;
    if (!first.hasStartPoint(corner) || !second.hasEndPoint(opposite))
        return false;
    return hasCentreAndDefiningPoint(midpoint(corner, opposite), corner, points);
}

bool circlePoints(const TyGeCircArc3d& circle, TyArray<TyGePoint3d>& points)
{
    // The start point lies on the circle, so its distance from the centre gives the radius.
    TyGePoint3d start;
    if (!circle.hasStartPoint(start))
        return false;
    return hasCentreAndDefiningPoint(circle.center(), start, points);
}

// A closed spline of five control points traces a rectangle: points 0 and 2 are opposite corners.
bool rectangleSplinePoints(const TyGeNurbCurve3d& spline, TyArray<TyGePoint3d>& points)
{
    // The fifth control point closes the loop onto the first, which leaves four corners, with 0
    // and 2 on one diagonal.
    if (spline.numControlPoints() != 5 || !spline.isClosed())
        return false;
    const TyGePoint3d corner = spline.controlPointAt(0);
    return hasCentreAndDefiningPoint(midpoint(corner, spline.controlPointAt(2)), corner, points);
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::evaluateViewSketchBlockTableRecord(
    TyDbViewSketchBlockTableRecordEvaluationCallback* pCallback)
{
    if (!pCallback)
        return Tyrn::eNotApplicable;
    const TyDbObjectId blockId = pCallback->viewSketchBlockTableRecordId();
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(blockId, false, true);
    if (networkId.isNull())
        return Tyrn::eOk;
    const TyDbObjectId topLevelNetworkId = TyDbAssocNetwork::getInstanceFromDatabase(blockId.database(), false);
    // If the removal fails, nothing has been evaluated and the function leaves without putting
    // anything back. Past this point every path must reach putBackIntoTopLevelNetwork, even when
    // the network itself could not be opened.
    if (const Tyrn::ErrorStatus es = takeOutOfTopLevelNetwork(topLevelNetworkId, networkId); es != Tyrn::eOk)
        return es;
    evaluateWithEveryConstraintGroup(networkId, pCallback);
    putBackIntoTopLevelNetwork(topLevelNetworkId, networkId);
    return Tyrn::eOk;
}

// Finds whether the shorter turn about `pivot` from `p` to `r` is counterclockwise. That turn
// means left, except in first-angle projection, where the answer is reversed.
bool TyDbViewRepUtil::isSectionViewDirectionLeft(const TyGePoint3d& p, const TyGePoint3d& pivot,
                                                 const TyGePoint3d& r,
                                                 TyDbViewRepStandard::ProjectionType projectionType)
{
    const double angleR = std::atan2(r.y - pivot.y, r.x - pivot.x);
    const double angleP = std::atan2(p.y - pivot.y, p.x - pivot.x);
    // The turn from p to r, counted through the half plane both angles share.
    double turn = 0.0;
    // When the angles lie in different half planes, r or p is replaced by its opposite across the
    // pivot, which flips the sign of the turn. With p at 45 and r at -90 degrees, r becomes 90,
    // the difference 45 and the turn -45: clockwise. Only the sign is meaningful, not the size.
    if ((angleR >= 0.0) == (angleP >= 0.0))
        turn = angleR - angleP;
    else if (angleR < 0.0)
        turn = -((angleR + kPi) - angleP);
    else
        turn = -(angleR - (angleP + kPi));
    // A turn of exactly zero, with all three points in line, counts as clockwise.
    const bool counterClockwise = turn > 0.0;
    if (projectionType == TyDbViewRepStandard::kFirstAngleProjection)
        return !counterClockwise;
    return counterClockwise;
}

// Chooses between two lines through `q`, one perpendicular to `u` and one to `w`, and returns the
// one nearer to `p`.
void TyDbViewRepUtil::getSectionViewConstraintToLine(const TyGePoint3d& p, const TyGePoint3d& q,
                                                     const TyGeVector3d& u, const TyGeVector3d& w, bool& firstLine,
                                                     TyGeLine3d& line)
{
    const TyGeLine3d first(q, TyGeVector3d(u.y, -u.x, 0.0));
    const TyGeLine3d second(q, TyGeVector3d(w.y, -w.x, 0.0));
    // The tolerance lets the first line win a tie. With q at the origin, u = (1,0), w = (0,1) and
    // p = (1,5), the first line is the y axis at distance 1 and the second the x axis at distance
    // 5, so the first is taken.
    firstLine = second.distanceTo(p) >= first.distanceTo(p) - TyGeContext::gTol.equalPoint();
    line = firstLine ? first : second;
}

// Recognises the boundary by the number and type of its curves, which are only read and stay the
// caller's. On false `points` is empty, but `fenceType` is still set, so the return value must be
// checked first.
bool TyDbViewRepUtil::getBoundaryPointsFromCurve(const TyArray<TyGeCurve3d*>& curves, TyArray<TyGePoint3d>& points,
                                                 tybr::ViewEnums::EDetailViewFenceType& fenceType)
{
    points.removeAll();
    fenceType = tybr::ViewEnums::eRectangularFence;
    if (curves.isEmpty())
        return false;
    // Two neighbouring sides fix the rectangle, so further curves are not looked at.
    if (curves.length() >= 2)
        return rectangleSidesPoints(*curves[0], *curves[1], points);
    const TyGeCurve3d* pCurve = curves[0];
    // The type is tested before each static cast, since the cast itself checks nothing.
    if (pCurve->type() == TyGe::kCircArc3d) {
        fenceType = tybr::ViewEnums::eCircularFence;
        return circlePoints(*static_cast<const TyGeCircArc3d*>(pCurve), points);
    }
    if (pCurve->type() == TyGe::kNurbCurve3d)
        return rectangleSplinePoints(*static_cast<const TyGeNurbCurve3d*>(pCurve), points);
    return false;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getDetailBoundaryPointsOutofView(const TyDbObjectId& viewId,
                                                                    TyArray<TyGePoint3d>& points)
{
    TyGePoint3d outside;
    if (const Tyrn::ErrorStatus es = getPointOutofView(viewId, outside); es != Tyrn::eOk)
        return es;
    // Two points in the same form as a real boundary, a centre and a distinct defining point:
    // (10,5) is followed by (11,6). They are appended, and `points` is not cleared first.
    points.append(outside);
    points.append(TyGePoint3d(outside.x + 1.0, outside.y + 1.0, 0.0));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getSectionLineOutofView(const TyDbObjectId& viewId, TyArray<TyGeCurve3d*>& curves)
{
    TyGePoint3d outside;
    if (const Tyrn::ErrorStatus es = getPointOutofView(viewId, outside); es != Tyrn::eOk)
        return es;
    // A segment one unit long in the x direction, starting at the outside point. The caller owns
    // it and must delete it.
    curves.append(new TyGeLineSeg3d(outside, TyGePoint3d(outside.x + 1.0, outside.y, 0.0)));
    return Tyrn::eOk;
}
