// The drawing view's viewport, scale and border: the viewport that shows the view's geometry on
// the sheet, looking along the view's camera at the view's scale, and the border that frames it.
#include "viewrep/TyDbImpViewRep.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeContext.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePlane.h"
#include "ge/TyGeVector2d.h"
#include "md/ShareDB.h"
#include "output/TyDbViewRepBodyManager.h"
#include "output/TyDbViewRepImage.h"
#include "output/TyDbViewRepLogical.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyDbViewRepUtilViewState.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;
// Used for the view direction and for telling empty extents; the other geometric comparisons in
// updateViewport use the host's default tolerance.
constexpr double kLocalTolerance = 1e-6;
constexpr double kAngleTolerance = 1e-6;
// The view block reference stands at the base point minus this offset in x and y.
constexpr double kBlockOffset = 10000.0;

TyGeTol localTolerance()
{
    // Both limits are set because the same object compares points, the extents, and vectors, the
    // view direction.
    TyGeTol tol;
    tol.setEqualPoint(kLocalTolerance);
    tol.setEqualVector(kLocalTolerance);
    return tol;
}

// The initial values are themselves the fallback camera, so changing them changes how a view with
// an unreadable camera is oriented.
struct Camera {
    TyGePoint3d eye{0.0, 0.0, 1.0};
    TyGePoint3d target = TyGePoint3d::kOrigin;
    TyGeVector3d upVector{0.0, 1.0, 0.0};
};

// The view's camera; the one looking down from +z when it cannot be read.
Camera cameraOf(const TyDbImpViewRep& imp)
{
    Camera camera;
    // Reading into a second camera keeps a failed read that has filled some of the arguments from
    // mixing with the fallback.
    Camera stored;
    if (imp.camera(stored.eye, stored.target, stored.upVector) == Tyrn::eOk)
        camera = stored;
    return camera;
}

// The twist that turns x onto the host's perpendicular of z, a full turn counting as none.
double twistOf(const TyGeVector3d& xAxis, const TyGeVector3d& zAxis)
{
    // The angle about a reference vector runs from 0 up to a full turn, so rounding can turn a
    // zero twist into nearly 2 pi. A result of 6.2831850 is within 1e-6 of 6.2831853 and becomes
    // 0.
    const double twist = xAxis.angleTo(zAxis.perpVector(), zAxis);
    return std::fabs(twist - kFullTurn) < kAngleTolerance ? 0.0 : twist;
}

// The viewport may hold the same twist one full turn higher: a current 6.2831853 matches a wanted
// 0. The opposite case needs no test, because twistOf has already folded a near full turn to 0.
bool isSameTwist(double current, double twist)
{
    return std::fabs(current - twist) < kAngleTolerance || std::fabs(current - (twist + kFullTurn)) < kAngleTolerance;
}

// The border of a view without geometry: 50 mm square.
constexpr double kEmptyViewBorderSizeMetric = 50.0;
// The same 50 mm in inches: 50 / 25.4.
constexpr double kEmptyViewBorderSizeImperial = 1.968503937007874;
// The dashed linetype of a border is drawn at a quarter of its pattern.
constexpr double kBorderLinetypeScale = 0.25;
// The host's render mode of 2D wireframe.
constexpr int kWireframeRenderMode = 0;

// Without a database the imperial size is used.
double emptyViewBorderSize(const TyDbDatabase* pDatabase)
{
    return pDatabase && pDatabase->measurement() == TyDb::kMetric ? kEmptyViewBorderSizeMetric
                                                                    : kEmptyViewBorderSizeImperial;
}

// A scale the view's sizes can be divided by.
bool isUsableScale(double scale)
{
    // Zero, NaN or infinity would spread through height / scale and mScale / previousScale into
    // the stored geometry.
    return std::isfinite(scale) && scale != 0.0;
}

// Runs the setter when `same` is false and makes its status the current one.
template <class Setter>
void setUnlessSame(bool same, Tyrn::ErrorStatus& status, const Setter& setter)
{
    // A skipped setter leaves the earlier status standing, so after a chain of calls the status is
    // that of the last setter that ran.
    if (!same)
        status = setter();
}

}

// Adds a new viewport to the block of the given layout and hands back its id. The id is written
// only after the append succeeds, so on failure the caller's value is unchanged.
Tyrn::ErrorStatus TyDbImpViewRep::generateViewport(const TyDbObjectId& layoutId, TyDbObjectId& viewportId)
{
    if (layoutId.isNull())
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return pLayout.openStatus();
    const TyDbObjectId blockId = pLayout->getBlockTableRecordId();
    // The layout is needed just for its block id and is closed before that block is opened for
    // write.
    pLayout.close();
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    TyDbObjectPointer<TyDbViewport> pViewport;
    // Until the append the pointer owns the new viewport, so an early return deletes it.
    pViewport.create();
    TyDbObjectId newViewportId;
    if (const Tyrn::ErrorStatus es = pBlock->appendTyDbEntity(newViewportId, pViewport); es != Tyrn::eOk)
        return es;
    viewportId = newViewportId;
    TyDbObjectId visualStyleId;
    // The visual style is optional: when no style is found for the render mode the viewport keeps
    // its own, and the call still succeeds.
    if (ShareDB::mapRenderModeToVisualStyle(pBlock->database(), kWireframeRenderMode, visualStyleId) == Tyrn::eOk
        && pViewport->visualStyle() != visualStyleId)
        pViewport->setVisualStyle(visualStyleId);
    return Tyrn::eOk;
}

// Succeeds even without a readable camera, since cameraOf then supplies the fallback.
// updateViewport takes the axes of the viewport's UCS, view direction and twist from this
// transform.
Tyrn::ErrorStatus TyDbImpViewRep::computeViewOrientTransform(TyGeMatrix3d& xform) const
{
    const Camera camera = cameraOf(*this);
    xform = TyDbViewRepUtil::viewSpaceToViewModelSpaceXform(camera.eye, camera.target, camera.upVector);
    return Tyrn::eOk;
}

// Maps view model space into the camera's space. The axes come from the orientation transform but
// the origin is the eye; inverting that coordinate system sends the eye to (0, 0, 0).
Tyrn::ErrorStatus TyDbImpViewRep::computeViewTransform(TyGeMatrix3d& xform) const
{
    const Camera camera = cameraOf(*this);
    const TyGeMatrix3d orient =
        TyDbViewRepUtil::viewSpaceToViewModelSpaceXform(camera.eye, camera.target, camera.upVector);
    TyGePoint3d origin;
    TyGeVector3d xAxis;
    TyGeVector3d yAxis;
    TyGeVector3d zAxis;
    orient.getCoordSystem(origin, xAxis, yAxis, zAxis);
    xform = TyGeMatrix3d().setCoordSystem(camera.eye, xAxis, yAxis, zAxis).inverse();
    return Tyrn::eOk;
}

// Gives the point the viewport looks at, where the view block actually stands. With factor 1,
// target (0, 0, 0) and base point (100, 50, 0) it is (-9900, -9950, 0). The unit factor applies to
// the camera target alone, and z gets no block offset.
TyGePoint3d TyDbImpViewRep::getTargetPoint(const TyGePoint3d& basePoint) const
{
    const double factor = TyDbViewRepUtil::getUnitConversionFactor(mpOwner->database());
    const TyGePoint3d target = cameraOf(*this).target;
    return {target.x * factor + basePoint.x - kBlockOffset, target.y * factor + basePoint.y - kBlockOffset,
            target.z * factor + basePoint.z};
}

void TyDbImpViewRep::getViewportTransformation(const TyDbViewport* pViewport, TyGeMatrix3d& xform)
{
    TyGePoint3d origin;
    TyGeVector3d xAxis;
    TyGeVector3d yAxis;
    pViewport->getUcs(origin, xAxis, yAxis);
    // The viewport returns just the x and y axes of its UCS, so z is rebuilt as their cross
    // product.
    xform.setCoordSystem(origin, xAxis, yAxis, xAxis.crossProduct(yAxis));
}

// Brings the viewport in line with the camera, scale and extents, setting just the properties that
// differ. The extents are in unscaled view units. At scale 0.5, extents of 200 by 100 and a border
// offset of 10 give a width of 110, a height of 60 and a view height of 60 / 0.5 = 120.
Tyrn::ErrorStatus TyDbImpViewRep::updateViewport(const TyGePoint3d& basePoint, const TyGePoint3d& minPoint,
                                                 const TyGePoint3d& maxPoint)
{
    const double scale = mScale;
    if (!isUsableScale(scale))
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForWrite);
    if (pViewport.openStatus() != Tyrn::eOk)
        return pViewport.openStatus();
    TyDbViewport* pPort = pViewport.object();
    const TyGeTol local = localTolerance();

    const TyGePoint3d target = getTargetPoint(basePoint);
    TyGeMatrix3d orient;
    Tyrn::ErrorStatus status = computeViewOrientTransform(orient);
    TyGePoint3d origin;
    TyGeVector3d xAxis;
    TyGeVector3d yAxis;
    TyGeVector3d zAxis;
    orient.getCoordSystem(origin, xAxis, yAxis, zAxis);
    // Unit axes are needed because the direction is compared with the viewport's as a vector,
    // where a difference in length would count as a change.
    xAxis.normalize();
    yAxis.normalize();
    zAxis.normalize();

    TyGeMatrix3d currentUcs;
    getViewportTransformation(pPort, currentUcs);
    // The UCS origin is the target point, so a changed base point alone is enough to make the UCS
    // differ and be set again. updateSketchConstraintGroups later takes its plane from this UCS.
    const TyGeMatrix3d ucs = TyGeMatrix3d().setCoordSystem(target, xAxis, yAxis, zAxis);
    setUnlessSame(ucs.isEqualTo(currentUcs), status, [&] { return pPort->setUcs(target, xAxis, yAxis); });
    setUnlessSame(pPort->viewDirection().isEqualTo(zAxis, local), status,
                  [&] { return pPort->setViewDirection(zAxis); });
    const double twist = twistOf(xAxis, zAxis);
    setUnlessSame(isSameTwist(pPort->twistAngle(), twist), status, [&] { return pPort->setTwistAngle(twist); });

    // The offset is added after scaling, so the margin around the geometry has the same size on
    // the sheet at every scale.
    const double offset = TyDbViewRepUtil::getViewBorderOffset(layoutId());
    const double height = std::fabs(maxPoint.y - minPoint.y) * scale + offset;
    const double width = std::fabs(maxPoint.x - minPoint.x) * scale + offset;
    setUnlessSame(pPort->height() == height, status, [&] { return pPort->setHeight(height); });
    setUnlessSame(pPort->width() == width, status, [&] { return pPort->setWidth(width); });
    // Height on the sheet divided by view height is the viewport's zoom, so this quotient is what
    // makes it show the view at its scale.
    setUnlessSame(pPort->viewHeight() == height / scale, status, [&] { return pPort->setViewHeight(height / scale); });
    setUnlessSame(pPort->viewTarget().isEqualTo(target), status, [&] { return pPort->setViewTarget(target); });

    // A view without geometry keeps its place, unless its source is a cloud design.
    if (!minPoint.isEqualTo(maxPoint, local) || sourceType() == TyDbViewRep::kLumbraSource) {
        const TyGePoint2d center((minPoint.x + maxPoint.x) / 2.0, (minPoint.y + maxPoint.y) / 2.0);
        setUnlessSame(pPort->viewCenter().isEqualTo(center), status, [&] { return pPort->setViewCenter(center); });
        // The centre of the extents, scaled and moved by the base point. Centre (40, 20) at scale
        // 0.5 with base point (100, 50, 0) lands at (120, 60, 0).
        const TyGePoint3d onSheet(scale * center.x + basePoint.x, scale * center.y + basePoint.y, basePoint.z);
        setUnlessSame(pPort->centerPoint().isEqualTo(onSheet), status,
                      [&] { return pPort->setCenterPoint(onSheet); });
    }

    // The frame of a view's viewport is never seen nor moved by the user.
    pPort->setVisibility(TyDb::kInvisible);
    // These settings are applied on each update without a comparison and do not affect the
    // returned status.
    pPort->setLocked();
    pPort->setUcsIconInvisible();
    pPort->setGridOff();
    return status;
}

// Moves the sketch constraints and the projected geometry onto the plane of the viewport's UCS. It
// has to follow updateViewport, which sets that UCS; run earlier, it would work with the previous
// plane.
Tyrn::ErrorStatus TyDbImpViewRep::updateSketchConstraintGroups()
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForWrite);
    if (pViewport.openStatus() != Tyrn::eOk)
        return pViewport.openStatus();
    if (!mpSketchManager)
        return Tyrn::eNoGeometry;
    TyGePoint3d origin;
    TyGeVector3d xAxis;
    TyGeVector3d yAxis;
    pViewport->getUcs(origin, xAxis, yAxis);
    const TyGePlane plane(origin, xAxis.crossProduct(yAxis));
    mpSketchManager->updateConstraintGroupWorkPlanes(plane);
    // The projected holders get the same plane as the constraint groups, so that constraints and
    // the geometry they refer to stay in one plane.
    _bodyManager()->transformProjectedHolders(plane);
    return Tyrn::eOk;
}

// Scales the border about the viewport's centre after the view's scale has changed; mScale must
// already hold the new value. Going from 0.5 to 1.0 gives a factor of 2, so a border 110 wide
// becomes 220 wide and stays centred.
Tyrn::ErrorStatus TyDbImpViewRep::updateViewportScale(double previousScale)
{
    if (!isUsableScale(previousScale) || !isUsableScale(mScale))
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return pViewport.openStatus();
    const TyGePoint3d center = pViewport->centerPoint();
    pViewport.close();
    TyDbObjectPointer<TyDbViewBorder> pBorder(mViewBorderId, TyDb::kForWrite);
    if (pBorder.openStatus() != Tyrn::eOk)
        return pBorder.openStatus();
    const Tyrn::ErrorStatus status = pBorder->transformBy(TyGeMatrix3d::scaling(mScale / previousScale, center));
    // The transform changes the border's outline; the scale it keeps is taken over from the view
    // separately.
    TyDbImpViewBorder::of(pBorder)->setScaleFromViewRep(this);
    pBorder.close();
    // The view's owner is its action body; the view is open here, so it is not looked up by id.
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pActionBody(mpOwner->ownerId(), TyDb::kForWrite);
    // An action body that cannot be opened is passed over, and the result remains that of the
    // border's transform.
    if (pActionBody.openStatus() == Tyrn::eOk)
        pActionBody->setDirtyFlag(TyDbAssocViewRepActionBody::kViewScaleDirty);
    return status;
}

// Fits the border to the viewport's rectangle on the sheet, creating it if the view has none. The
// viewport must be up to date, since centre and size are read from it.
Tyrn::ErrorStatus TyDbImpViewRep::updateViewBorder()
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForWrite);
    if (pViewport.openStatus() != Tyrn::eOk)
        return pViewport.openStatus();
    const TyGePoint3d center = pViewport->centerPoint();
    double height = pViewport->height();
    double width = pViewport->width();
    // A logical tree without a first body means there is nothing to frame, so the fixed size
    // replaces the viewport's; without any tree the viewport's size stands. Around centre (120,
    // 60) the metric size gives corners (95, 35) and (145, 85).
    if (mpLogical && !mpLogical->getBodyInstanceRepByIndex(0))
        height = width = emptyViewBorderSize(mpOwner->database());
    const TyGePoint3d corner1(center.x - width / 2.0, center.y - height / 2.0, 0.0);
    const TyGePoint3d corner2(center.x + width / 2.0, center.y + height / 2.0, 0.0);
    // Owner and colour are read while the viewport is still open, because createViewBorder needs
    // them after it is closed.
    const TyDbObjectId layoutBlockId = pViewport->ownerId();
    const int16_t colorIndex = pViewport->colorIndex();
    // The border reads the viewport when it is given it.
    pViewport.close();
    if (mViewBorderId.isNull())
        return createViewBorder(viewportId(), layoutBlockId, colorIndex, corner1, corner2);

    TyDbObjectPointer<TyDbViewBorder> pBorder(mViewBorderId, TyDb::kForWrite);
    if (pBorder.openStatus() != Tyrn::eOk)
        return pBorder.openStatus();
    if (const Tyrn::ErrorStatus es = pBorder->setSize(corner1, corner2); es != Tyrn::eOk)
        return es;
    TyDbImpViewBorder::of(pBorder)->setScaleFromViewRep(this);
    pBorder.close();
    // Free sketches can reach beyond the viewport's rectangle, so with them the border is worked
    // out again and a shaded image is moved along.
    if (mpSketchManager && !mpSketchManager->getSketchObjects<TyRxFreeSketch>().isEmpty())
        recalculateViewBorderAndAdjustImageViewImage(true);
    return Tyrn::eOk;
}

// Builds the border completely before appending it to the layout's block, and records its id in
// the view only when the append succeeds.
Tyrn::ErrorStatus TyDbImpViewRep::createViewBorder(const TyDbObjectId& viewportId, const TyDbObjectId& layoutBlockId,
                                                   int16_t colorIndex, const TyGePoint3d& corner1,
                                                   const TyGePoint3d& corner2)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pLayoutBlock(layoutBlockId, TyDb::kForWrite);
    if (pLayoutBlock.openStatus() != Tyrn::eOk)
        return pLayoutBlock.openStatus();
    TyDbObjectPointer<TyDbViewBorder> pBorder;
    pBorder.create();
    pBorder->setSize(corner1, corner2);
    pBorder->setColorIndex(colorIndex);
    pBorder->setViewportId(viewportId);
    TyDbImpViewBorder::of(pBorder)->setScaleFromViewRep(this);
    // Without a dashed linetype the border keeps its default linetype, and the reduced pattern
    // scale is not applied either.
    if (const TyDbObjectId linetypeId = getDashedLTypeId(); !linetypeId.isNull()) {
        pBorder->setLinetype(linetypeId);
        pBorder->setLinetypeScale(kBorderLinetypeScale);
    }
    // A border the layout refuses is deleted with its pointer: the view stays without one.
    TyDbObjectId borderId;
    if (const Tyrn::ErrorStatus es = pLayoutBlock->appendTyDbEntity(borderId, pBorder); es != Tyrn::eOk)
        return es;
    // Write access is asserted here, just before the member changes; a refused append has left the
    // view's data as it was.
    assertWrite();
    mViewBorderId = borderId;
    pBorder->setLayer(mpOwner->database()->clayer());
    return Tyrn::eOk;
}

// Recalculates the border and shifts the shaded image by as much as the viewport's view centre
// moved, so that image and edges stay aligned. If the centre goes from (40, 20) to (42, 20) at
// scale 0.5, the image moves by (-1, 0) on the sheet.
Tyrn::ErrorStatus TyDbImpViewRep::recalculateViewBorderAndAdjustImageViewImage(bool adjustImage)
{
    TyGePoint2d centerBefore;
    // The centre has to be taken before recalculateBorder, which can change it; afterwards there
    // would be no shift to measure.
    const bool centerKnown = viewportViewCenter(centerBefore);
    TyDbObjectPointer<TyDbViewBorder> pBorder(mViewBorderId, TyDb::kForWrite);
    if (pBorder.openStatus() != Tyrn::eOk)
        return pBorder.openStatus();
    const Tyrn::ErrorStatus status = pBorder->recalculateBorder();
    const double scale = pBorder->scale();
    // The scale is read before this close, and the border is closed before the viewport is read
    // again.
    pBorder.close();
    TyGePoint2d centerAfter;
    if (!adjustImage || !centerKnown || !viewportViewCenter(centerAfter))
        return status;
    const TyGeVector2d shift = (centerBefore - centerAfter) * scale;
    // Only a shaded view with an image entity has something to move; otherwise the border's status
    // is the whole result.
    if (shift.isZeroLength() || !isShaded() || mImageEntityId.isNull())
        return status;
    TyDbObjectPointer<TyDbViewRepImage> pImage(mImageEntityId, TyDb::kForWrite);
    if (pImage.openStatus() == Tyrn::eOk)
        pImage->setCenterPoint(pImage->centerPoint() + TyGeVector3d(shift.x, shift.y, 0.0));
    return status;
}
