// The border following its view: the frame fitted around the view's geometry, offset from it,
// moved, turned and scaled with the viewport kept in step.
#include "border/TyDbImpViewBorder.h"

#include "TyHvViewBorderMath.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbExtents.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeContext.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilImages.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyHvScaleList.h"

#include <cmath>

namespace {

// Turns and scale changes smaller than these count as none, so a plain move skips the refitting in
// transformBy and the change of the viewport's axes.
constexpr double kAngleTolerance = 1e-6;
constexpr double kScaleTolerance = 1e-6;

// The infinite line of one frame edge, moved off the frame.
struct EdgeLine {
    TyGePoint2d point;
    TyGeVector2d direction;
};

// Where two edge lines meet; the first line's point when they are parallel.
TyGePoint2d intersection(const EdgeLine& a, const EdgeLine& b)
{
    // The cross product of the directions is zero for parallel lines. For a line through (0, -1)
    // along (1, 0) and one through (11, 0) along (0, 1) it is 1, `between` is (11, 1), t is 11,
    // and they meet at (11, -1).
    const double denominator = a.direction.x * b.direction.y - a.direction.y * b.direction.x;
    if (std::fabs(denominator) <= TyGeContext::gTol.equalVector())
        return a.point;
    const TyGeVector2d between = b.point - a.point;
    const double t = (between.x * b.direction.y - between.y * b.direction.x) / denominator;
    return a.point + a.direction * t;
}

}

// Moves each edge along its outward normal and puts the corners where neighbouring edges meet
// again, which also works for a turned frame. A frame from (0, 0) to (10, 6) with distance 1
// becomes (-1, -1) to (11, 7); a negative distance shrinks it. The vertices must run
// counter-clockwise, or outward and inward change places.
Tyrn::ErrorStatus TyDbImpViewBorder::offsetOutline(double distance)
{
    if (!hasFrame())
        return Tyrn::eNotApplicable;
    // The direction an edge takes when it has no length: +x, +y, -x, -y round the frame.
    const TyGeVector2d defaults[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // All four lines are worked out before a vertex is written, because each edge needs the old
    // position of the corner it shares with the next.
    EdgeLine lines[4];
    for (unsigned int i = 0; i < 4; ++i) {
        TyGePoint2d from;
        TyGePoint2d to;
        mOutline.getPointAt(i, from);
        mOutline.getPointAt((i + 1) % 4, to);
        TyGeVector2d direction = to - from;
        // A unit direction makes `distance` a true length. The default lets a frame collapsed to a
        // line or a point still be offset into a rectangle.
        direction = direction.length() > TyGeContext::gTol.equalPoint() ? direction / direction.length() : defaults[i];
        // The direction turned a quarter turn clockwise points out of a counter-clockwise frame.
        const TyGeVector2d outward(direction.y, -direction.x);
        lines[i] = {from + outward * distance, direction};
    }
    // Corner i is where edge i meets the edge before it, so the vertices keep their numbering.
    const TyGePoint2d corners[4] = {intersection(lines[0], lines[3]), intersection(lines[0], lines[1]),
                                    intersection(lines[1], lines[2]), intersection(lines[2], lines[3])};
    mpOwner->assertWriteEnabled();
    for (unsigned int i = 0; i < 4; ++i)
        mOutline.setPointAt(i, corners[i]);
    return Tyrn::eOk;
}

// Goes from the viewport to its view and on to the sketch block reference, and adds the box of the
// geometry in paper space to `extents`. The exact form also moves mPosition, which is why the
// method is not const.
Tyrn::ErrorStatus TyDbImpViewBorder::computeViewExtents(const TyGeMatrix3d& transform, bool exact,
                                                        TyDbExtents& extents)
{
    TyDbObjectId viewId;
    if (const Tyrn::ErrorStatus es = TyDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(mViewportId, viewId);
        es != Tyrn::eOk)
        return es;
    // The view may be open for write, as it is while it is edited: it is read as it is.
    accessTyDbObjectForRead<TyDbViewRep> pView(viewId);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    TyDbObjectPointer<TyDbBlockReference> pSketchReference(TyDbImpViewRep::of(pView)->blockReference(),
                                                          TyDb::kForRead);
    if (pSketchReference.openStatus() != Tyrn::eOk)
        return pSketchReference.openStatus();
    // The matrix on the right applies first: model space to paper, then the caller's transform.
    // transformBy needs the latter because the viewport is still in its old place when it asks for
    // the extents.
    const TyGeMatrix3d toPaper = transform * TyDbViewRepUtil::modelSpaceToPaperSpaceXform(mViewportId);
    if (exact) {
        // The view's own geometry is centred in its view block reference, nested in the sketch
        // block; the position follows it.
        TyGePoint3d center = mPosition;
        TyDbViewRepUtil::getViewBlockCurveExtents(pSketchReference->blockTableRecord(), viewId,
                                                  toPaper * pSketchReference->blockTransform(), extents, &center);
        mPosition.set(center.x, center.y, 0.0);
        return Tyrn::eOk;
    }
    TyDbExtents box;
    // A reference without extents is no error: eOk is returned and `extents` stays as it was, so
    // callers test isEmpty() as well.
    if (pSketchReference->getGeomExtents(box) == Tyrn::eOk) {
        box.transformBy(toPaper);
        extents.addExt(box);
    }
    return Tyrn::eOk;
}

// Brings the viewport in line with a frame and direction that have already been changed;
// `transform` is the change they went through. A border outside a database, or one without a
// frame, leaves the viewport alone.
void TyDbImpViewBorder::updateViewport(const TyGeMatrix3d& transform)
{
    if (!mpOwner->database() || !hasFrame())
        return;
    TyDbObjectPointer<TyDbViewport> pViewport(mViewportId, TyDb::kForWrite);
    if (pViewport.openStatus() != Tyrn::eOk)
        return;
    const double rotation = tyhvAngleAboutZ(tyhvMapVector(transform, TyGeVector3d::kXAxis));
    const bool rotated = std::fabs(rotation) >= kAngleTolerance;
    if (rotated)
        pViewport->setOff();
    const double scale = mDirection.length();
    const TyGePoint3d placed = pViewport->centerPoint();
    const TyGePoint2d viewCenter = pViewport->viewCenter();
    const double customScale = pViewport->customScale();
    // The paper point where view coordinates (0, 0) fall. With centre (100, 50), view centre (20,
    // 10) and custom scale 0.5 it is (90, 45). It is carried along by the transform, and the new
    // view centre is measured from it, so the model stays in place under the frame.
    TyGePoint3d origin(placed.x - viewCenter.x * customScale, placed.y - viewCenter.y * customScale, placed.z);
    origin.transformBy(transform);
    const TyGePoint2d center = centerPoint(false);
    const TyGePoint2d newViewCenter((center.x - origin.x) / scale, (center.y - origin.y) / scale);
    // A frame turned with its corners keeps its size for the viewport.
    const double width = std::fabs(vertex(2).x - vertex(0).x);
    const double height = std::fabs(vertex(2).y - vertex(0).y);
    if (rotated) {
        TyGePoint3d ucsOrigin;
        TyGeVector3d xAxis;
        TyGeVector3d yAxis;
        pViewport->getUcs(ucsOrigin, xAxis, yAxis);
        const TyGeVector3d viewDirection = pViewport->viewDirection();
        // The axes turn against the frame's rotation, about the view direction, and the twist
        // angle is then measured from the turned x axis.
        xAxis.rotateBy(-rotation, viewDirection);
        yAxis.rotateBy(-rotation, viewDirection);
        pViewport->setUcs(ucsOrigin, xAxis, yAxis);
        pViewport->setTwistAngle(tyhvAngleAbout(xAxis, viewDirection.perpVector(), viewDirection));
    }
    pViewport->setHeight(height);
    pViewport->setWidth(width);
    // The ratio of height to view height is the viewport's scale: a frame 50 high at scale 0.5
    // shows 100 units of the model.
    pViewport->setViewHeight(height / scale);
    pViewport->setCenterPoint(TyGePoint3d(center.x, center.y, 0.0));
    pViewport->setViewCenter(newViewCenter);
}

// Refits the frame to the exact extents, which renews the position too. A failure to get them is
// returned, but only after the viewport has been matched to the frame that was kept.
Tyrn::ErrorStatus TyDbImpViewBorder::recalculateBorder()
{
    mpOwner->assertWriteEnabled();
    TyDbExtents extents;
    const Tyrn::ErrorStatus es = computeViewExtents(TyGeMatrix3d::kIdentity, true, extents);
    // Without a rectangle of its geometry the frame is kept as it stands: offsetting it again
    // would grow it at every recalculation.
    if (es == Tyrn::eOk && !extents.isEmpty()) {
        setSize(extents.minPoint(), extents.maxPoint());
        // Half the offset goes on each side, so an offset of 4 makes a frame 10 wide 14 wide.
        offsetOutline(borderOffset() * 0.5);
    }
    updateViewport(TyGeMatrix3d::kIdentity);
    return es;
}

// Keeps the id only while its factor matches `scale`. Otherwise the scale list is asked for an id
// with the new factor; an id that cannot be read, or the lack of a database to search, clears it,
// which means a custom scale.
void TyDbImpViewBorder::remapStandardScale(double scale)
{
    if (mStandardScaleId.isNull())
        return;
    double factor = 0.0;
    if (TyHvScaleList::getScale(factor, mStandardScaleId) != Tyrn::eOk) {
        mStandardScaleId.setNull();
        return;
    }
    if (std::fabs(factor - scale) < kScaleTolerance)
        return;
    // A drag copy has no database of its own, so the working one is searched instead.
    TyDbDatabase* pDb = mpOwner->database() ? mpOwner->database()
                                            : tydbHostApplicationServices()->workingDatabase();
    if (!pDb) {
        mStandardScaleId.setNull();
        return;
    }
    TyHvScaleList scales;
    scales.init(pDb, nullptr, nullptr);
    mStandardScaleId = scales.findScaleId(scale, pDb);
}

// Both refusals come before the first change, so a non-uniform scale or a mirroring leaves the
// border untouched. Otherwise the direction, position and frame change first and the viewport
// follows last.
Tyrn::ErrorStatus TyDbImpViewBorder::transformBy(const TyGeMatrix3d& transform)
{
    if (!tyhvIsUniformlyScaledOrtho(transform))
        return Tyrn::eCannotScaleNonUniformly;
    if (transform.det() < 0.0)
        return Tyrn::eNotApplicable;
    mpOwner->assertWriteEnabled();
    // Taken once, so that exactly the margin removed below is put back at the end.
    const double offset = borderOffset();
    const bool inDatabase = mpOwner->database() != nullptr;
    mAccumulatedTransform.preMultBy(transform);
    const double rotationBefore = tyhvAngleAboutZ(mDirection);
    mDirection.transformBy(transform);
    mPosition.transformBy(transform);
    mPosition.z = 0.0;
    // The scale is known to be uniform here, so the length of one mapped axis gives the factor.
    const double factor = tyhvMapVector(transform, TyGeVector3d::kXAxis).length();
    const bool rotated = std::fabs(rotationBefore - tyhvAngleAboutZ(mDirection)) >= kAngleTolerance;
    const bool scaled = std::fabs(factor - 1.0) >= kScaleTolerance;
    // The margin comes off so that it is not scaled with the view. With offset 4 and factor 2, a
    // frame 14 wide goes to 10, then 20, then 24; scaling it whole would give 28.
    if (rotated || scaled)
        offsetOutline(-offset * 0.5);
    if (scaled)
        remapStandardScale(mDirection.length());
    // Measured before the outline turns, for use below when the view has no geometry to fit
    // around.
    const double width = std::fabs(vertex(2).x - vertex(0).x);
    const double height = std::fabs(vertex(2).y - vertex(0).y);
    if (const Tyrn::ErrorStatus es = mOutline.transformBy(transform); es != Tyrn::eOk)
        return es;
    if (rotated) {
        // After a turn the outline stands at an angle, so setSize fits a new frame to the turned
        // geometry. If the extents cannot be had, the turned outline stays.
        TyDbExtents extents;
        if (computeViewExtents(transform, inDatabase, extents) == Tyrn::eOk) {
            TyGePoint3d low = extents.minPoint();
            TyGePoint3d high = extents.maxPoint();
            if (extents.isEmpty()) {
                const TyGePoint2d center = centerPoint(false);
                low.set(center.x - width / 2.0, center.y - height / 2.0, 0.0);
                high.set(center.x + width / 2.0, center.y + height / 2.0, 0.0);
            }
            TyDbExtents outlineBox;
            if (!inDatabase && mOutline.getGeomExtents(outlineBox) == Tyrn::eOk) {
                // A drag copy has only the box of the whole reference, which is cut down to its
                // overlap with the box of the turned outline.
                low.set(std::fmax(low.x, outlineBox.minPoint().x), std::fmax(low.y, outlineBox.minPoint().y), 0.0);
                high.set(std::fmin(high.x, outlineBox.maxPoint().x), std::fmin(high.y, outlineBox.maxPoint().y), 0.0);
            }
            setSize(low, high);
        }
    }
    if (rotated || scaled)
        offsetOutline(offset * 0.5);
    if (!inDatabase)
        return Tyrn::eOk;
    // updateViewport writes to the viewport and only reads the border, so the border is held for
    // read meanwhile. The caller gets it back open for write; if the downgrade fails, the viewport
    // is not updated.
    if (const Tyrn::ErrorStatus es = mpOwner->downgradeOpen(); es != Tyrn::eOk)
        return es;
    updateViewport(transform);
    return mpOwner->upgradeOpen();
}
