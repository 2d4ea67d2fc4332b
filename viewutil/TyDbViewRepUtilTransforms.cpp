/*
 * Builds the matrices that carry points between a view's own space, its view model space, model
 * space and paper space. A matrix is computed or fetched in one direction and the opposite one is
 * its inverse, so a change to the forward method changes both. The methods that take an id open
 * the view or viewport for read and answer identity when that fails, which a caller cannot tell
 * from a true identity. Products apply their rightmost factor first. getPointOutofView chains
 * several of these matrices to place a point beyond a view's border.
 */
#include "viewutil/TyDbViewRepUtilTransforms.h"

#include "border/TyDbViewBorder.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

namespace {

constexpr double kMetricUnitFactor = 10.0;
constexpr double kImperialUnitFactor = 0.39370078740157477;
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr double kFullTurn = 6.283185307179586;
constexpr double kFullTurnTolerance = 1e-6;
// How far, in engine units, the point outside a view lies beyond its border's corner.
constexpr double kOutOfViewOffset = 5.0;

}

double TyDbViewRepUtil::getUnitConversionFactor(const TyDbDatabase* pDatabase)
{
    // A null database stands for the host's working database; when there is none either, the
    // imperial factor is the answer.
    if (!pDatabase)
        pDatabase = tydbHostApplicationServices()->workingDatabase();
    if (pDatabase && pDatabase->measurement() != TyDb::kEnglish)
        return kMetricUnitFactor;
    return kImperialUnitFactor;
}

TyGeMatrix3d TyDbViewRepUtil::tyrnToBrnUnitConversionXfrom(const TyDbDatabase* pDatabase)
{
    // The inverse divides by the factor: in a metric database a length of 25 becomes 2.5.
    return TyGeMatrix3d::scaling(getUnitConversionFactor(pDatabase)).inverse();
}

TyGeMatrix3d TyDbViewRepUtil::viewModelSpaceToModelSpaceXform(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return TyGeMatrix3d::kIdentity;
    TyGeMatrix3d xform;
    if (TyDbImpViewRep::of(pView)->viewModelSpaceToModelSpaceXform(xform) != Tyrn::eOk)
        return TyGeMatrix3d::kIdentity;
    return xform;
}

TyGeMatrix3d TyDbViewRepUtil::modelSpaceToViewModelSpaceXform(const TyDbObjectId& viewId)
{
    return viewModelSpaceToModelSpaceXform(viewId).inverse();
}

// The eye must differ from the target and the up vector must not be parallel to the line between
// them, or a cross product below is zero and an axis has no direction.
TyGeMatrix3d TyDbViewRepUtil::viewSpaceToViewModelSpaceXform(const TyGePoint3d& eye, const TyGePoint3d& target,
                                                             const TyGeVector3d& upVector)
{
    TyGeVector3d zAxis = eye - target;
    TyGeVector3d right = upVector;
    // With z (0,0,1) and up (0,1,0) the turn by minus a quarter gives (1,0,0), the view's
    // right-hand side.
    right.rotateBy(-kQuarterTurn, zAxis);
    // The part of the turned up vector that is perpendicular to the viewing direction.
    TyGeVector3d xAxis = zAxis.crossProduct(right.crossProduct(zAxis));
    TyGeVector3d yAxis = zAxis.crossProduct(xAxis);
    // The cross products carry powers of the eye's distance in their lengths, so the axes are made
    // unit only here, once their directions are settled.
    zAxis.normalize();
    yAxis.normalize();
    xAxis.normalize();
    TyGeMatrix3d xform;
    xform.setCoordSystem(target, xAxis, yAxis, zAxis);
    return xform;
}

TyGeMatrix3d TyDbViewRepUtil::viewSpaceToViewModelSpaceXform(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return TyGeMatrix3d::kIdentity;
    TyGePoint3d eye(0.0, 0.0, 1.0);
    TyGePoint3d target = TyGePoint3d::kOrigin;
    TyGeVector3d upVector(0.0, 1.0, 0.0);
    // A view without an orientation object keeps the default camera.
    TyDbImpViewRep::of(pView)->camera(eye, target, upVector);
    // Eye and target are positions and are scaled to the database's units; the up vector is only a
    // direction and stays as it is. In a metric database a target of (1,2,3) becomes the origin
    // (10,20,30).
    const double factor = getUnitConversionFactor(pView->database());
    const TyGePoint3d scaledEye(eye.x * factor, eye.y * factor, eye.z * factor);
    const TyGePoint3d scaledTarget(target.x * factor, target.y * factor, target.z * factor);
    return viewSpaceToViewModelSpaceXform(scaledEye, scaledTarget, upVector);
}

TyGeMatrix3d TyDbViewRepUtil::viewModelSpaceToViewSpaceXform(const TyGePoint3d& eye, const TyGePoint3d& target,
                                                             const TyGeVector3d& upVector)
{
    return viewSpaceToViewModelSpaceXform(eye, target, upVector).inverse();
}

TyGeMatrix3d TyDbViewRepUtil::viewModelSpaceToViewSpaceXform(const TyDbObjectId& viewId)
{
    return viewSpaceToViewModelSpaceXform(viewId).inverse();
}

// Turns about the origin, then scales, then moves to the center. With center (5,5,0), a quarter
// turn and scale 2, the point (1,0,0) goes to (0,1,0), (0,2,0) and at last (5,7,0).
TyGeMatrix3d TyDbViewRepUtil::viewSpaceToPaperSpaceXform(const TyGePoint3d& center, double angle, double scale)
{
    return TyGeMatrix3d::translation(center - TyGePoint3d::kOrigin) * TyGeMatrix3d::scaling(scale)
        * TyGeMatrix3d::rotation(angle, TyGeVector3d::kZAxis);
}

TyGeMatrix3d TyDbViewRepUtil::modelSpaceToPaperSpaceXform(const TyDbObjectId& viewportId)
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return TyGeMatrix3d::kIdentity;
    TyGePoint3d origin;
    TyGeVector3d xAxis;
    TyGeVector3d yAxis;
    pViewport->getUcs(origin, xAxis, yAxis);
    const TyGeVector3d zAxis = xAxis.crossProduct(yAxis);
    const TyGeMatrix3d worldToUcs = TyGeMatrix3d().setCoordSystem(origin, xAxis, yAxis, zAxis).inverse();

    const TyGePoint3d center = pViewport->centerPoint();
    const TyGePoint2d viewCenter = pViewport->viewCenter();
    const double scale = pViewport->customScale();
    // Chosen so that the view center lands on the viewport's center after scaling. With center
    // (100,50), view center (10,5) and scale 2 the anchor is (80,40), and (10,5) doubled plus the
    // anchor is (100,50) again.
    const TyGePoint3d anchor(center.x - viewCenter.x * scale, center.y - viewCenter.y * scale, center.z);

    // The twist turns the display from the geometry library's reference direction of the
    // system's plane, not from its x axis.
    double ucsAngle = xAxis.angleTo(zAxis.perpVector(), zAxis);
    // An angle a rounding error short of a full turn means no turn, so it is taken as zero.
    if (ucsAngle - kFullTurn > -kFullTurnTolerance && ucsAngle - kFullTurn < kFullTurnTolerance)
        ucsAngle = 0.0;
    return viewSpaceToPaperSpaceXform(anchor, pViewport->twistAngle() - ucsAngle, scale) * worldToUcs;
}

TyGeMatrix3d TyDbViewRepUtil::paperSpaceToModelSpaceXform(const TyDbObjectId& viewportId)
{
    return modelSpaceToPaperSpaceXform(viewportId).inverse();
}

TyGeMatrix3d TyDbViewRepUtil::viewModelSpaceToPaperSpaceXform(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return TyGeMatrix3d::kIdentity;
    TyGeMatrix3d xform;
    if (TyDbImpViewRep::of(pView)->viewModelSpaceToPaperSpaceXform(xform) != Tyrn::eOk)
        return TyGeMatrix3d::kIdentity;
    return xform;
}

TyGeMatrix3d TyDbViewRepUtil::paperSpaceToViewModelSpaceXform(const TyDbObjectId& viewId)
{
    return viewModelSpaceToPaperSpaceXform(viewId).inverse();
}

Tyrn::ErrorStatus TyDbViewRepUtil::getPointOutofView(const TyDbObjectId& viewId, TyGePoint3d& outPoint)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    TyDbObjectPointer<TyDbViewBorder> pBorder(pView->viewBorderId(), TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    TyGePoint3d minCorner;
    TyGePoint3d corner = TyGePoint3d::kOrigin;
    // A border without a readable size does not fail the call: the paper origin serves as its
    // corner.
    if (pBorder->getSize(minCorner, corner) != Tyrn::eOk)
        corner = TyGePoint3d::kOrigin;
    // Read from the right: paper space to view model space, to view space, then to engine units.
    const TyGeMatrix3d paperToView = tyrnToBrnUnitConversionXfrom(viewId.database())
        * viewSpaceToViewModelSpaceXform(viewId).inverse() * viewModelSpaceToPaperSpaceXform(viewId).inverse();
    corner.transformBy(paperToView);
    // The offset is added after the conversion, so it does not vary with the view's scale: a
    // corner at (12,8) gives (17,13,0).
    outPoint.set(corner.x + kOutOfViewOffset, corner.y + kOutOfViewOffset, 0.0);
    return Tyrn::eOk;
}
