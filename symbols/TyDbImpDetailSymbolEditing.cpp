// The editing of a detail boundary: its geometry from a curve and as curves, its definition
// entity, extents, snaps, transforms, grips and their moves, and its size from pick points.
#include "TyDbImpDetailSymbol.h"

#include "TyDbSymbolAssocEvaluationCallback.h"
#include "TyDbViewSymbolGripMode.h"
#include "TyHvSymbolInteraction.h"
#include "TyHvSymbolSnaps.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbExtents.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePolyline3d.h"
#include "md/TyDbDetailViewStyle.h"
#include "rx/TyRxService.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyGripViewSymbolAppData.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The smallest diameter, width or height that a grip move treats as a real size; its square is the
// limit below which two segments count as parallel.
constexpr double kSizeTolerance = 1e-6;
constexpr int kInsertionSnap = 7;

// The grip modes a single detail grip's move goes by before the shared ones.
constexpr int kMoveLabelMode = 107;
constexpr int kMovePointOnlyMode = 108;
constexpr int kCircularBoundaryMode = 114;
constexpr int kCircularBoundaryOfferMode = 115;
constexpr int kRectangularBoundaryMode = 116;
constexpr int kRectangularBoundaryOfferMode = 117;
constexpr int kMoveCenterMode = 119;
constexpr int kResetIdentifierMode = 120;

// The grip indices of the centre and the identifier.
constexpr int32_t kCenterIndex = 4;
constexpr int32_t kIdentifierIndex = 5;
// Indices 0 to 3 are the edge points and 6 to 9 the rectangle's corners, so moveGripKeys can pick
// the kind of move from index ranges alone.
constexpr int32_t kFirstCornerIndex = 6;

// The unit axes of the edge points east, north, west and south (grip indices 0 to 3).
const TyGeVector3d kEdgeAxes[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
// The moves of the rectangle's edge-point grips: along the edge, counter-clockwise.
const TyGeVector3d kEdgeGripDirections[4] = {{0, 0.5, 0}, {-0.5, 0, 0}, {0, -0.5, 0}, {0.5, 0, 0}};
// What a corner's move does to width and height, for corners 6 to 9.
const double kCornerFactors[4][2] = {{-0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}};

// The parameter along a→b (0 at a, 1 at b) where it meets the segment c→d in the xy plane;
// none for parallel lines or a meeting outside either segment.
std::optional<double> meetingParameter(const TyGePoint3d& a, const TyGePoint3d& b, const TyGePoint3d& c,
                                       const TyGePoint3d& d)
{
    const TyGeVector3d r = b - a;
    const TyGeVector3d s = d - c;
    // This solves a + t*r = c + u*s with 2D cross products. For a (0,0), b (10,0), c (4,-1), d
    // (4,1) the denominator is 10*2 = 20, t = 4*2/20 = 0.4 and u = 10/20 = 0.5, so the segments
    // meet at (4,0).
    const double denominator = r.x * s.y - r.y * s.x;
    if (std::fabs(denominator) <= kSizeTolerance * kSizeTolerance)
        return std::nullopt;
    const TyGeVector3d q = c - a;
    const double t = (q.x * s.y - q.y * s.x) / denominator;
    const double u = (q.x * r.y - q.y * r.x) / denominator;
    // Both ends count as a meeting, so a line through a corner is still found.
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return std::nullopt;
    return t;
}

// Where a→b first meets the closed polygon of the corners, edges in corner order, degenerate
// edges passed over.
std::optional<double> firstMeeting(const TyGePoint3d& a, const TyGePoint3d& b, const TyGePoint3d (&corners)[4])
{
    // The first edge in corner order that is met wins, not the smallest parameter. The callers
    // pass a segment with one end at the polygon's centre, which leaves a convex outline at one
    // place only, so both give the same point.
    for (int i = 0; i < 4; ++i) {
        const TyGePoint3d& start = corners[i];
        const TyGePoint3d& end = corners[(i + 1) % 4];
        // A rectangle with no width or no height has coinciding corners, and the edge between them
        // has no direction to intersect.
        if (start.isEqualTo(end))
            continue;
        if (const std::optional<double> t = meetingParameter(a, b, start, end))
            return t;
    }
    return std::nullopt;
}

void appendPolygonSnaps(int osnapMode, const TyGePoint3d (&corners)[4], const TyGePoint3d& pickPoint,
                        const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                        TyGePoint3dArray& snapPoints)
{
    // The modulo pairs the last corner with the first, which adds the closing edge.
    for (int i = 0; i < 4; ++i)
        tyhvAppendSegmentSnaps(osnapMode, corners[i], corners[(i + 1) % 4], pickPoint, lastPoint, viewTransform,
                               snapPoints);
}

}

// Takes the centre and a point on the boundary, in that order, and sets the size only; the
// symbol's own centre stays as it is. With centre (10,10) and edge (13,6) a rectangle becomes 6 by
// 8, and a circle gets the diameter 10 from the distance 5.
Tyrn::ErrorStatus TyDbImpDetailSymbol::setPickPoints(const TyGePoint3dArray& points)
{
    if (points.length() != 2)
        return Tyrn::eInvalidInput;
    const TyGePoint3d& center = points[0];
    const TyGePoint3d& edge = points[1];
    TyGeVector2d size(2 * (edge.x - center.x), 2 * (edge.y - center.y));
    // A circle keeps its diameter in x with y at zero; radius() takes half the larger of the two,
    // so this reads the same as a size with equal sides.
    if (mFields.mBoundaryType != kRectangular)
        size.set(2 * edge.distanceTo(center), 0.0);
    // Coinciding points are not an error: the previous size stays, and the fields are not opened
    // for writing.
    if (size.isZeroLength())
        return Tyrn::eOk;
    // The differences are signed by the side the edge point was picked on, while the stored size
    // must not be negative.
    writableFields().mSize.set(std::fabs(size.x), std::fabs(size.y));
    return Tyrn::eOk;
}

// Reads the centre and size back from one curve, which must be of the kind the current boundary
// type calls for. A curve of another kind changes neither, yet the call still answers eOk.
Tyrn::ErrorStatus TyDbImpDetailSymbol::setSymbolGeometry(const TyArray<TyDbObject*>& curves)
{
    if (curves.length() != 1)
        return Tyrn::eInvalidInput;
    // The branches below write mFields directly instead of through writableFields(), so write
    // access has to be checked here first.
    owner()->assertWriteEnabled();
    const TyDbCircle* pCircle = TyDbCircle::cast(curves.first());
    const TyDbPolyline* pPolyline = TyDbPolyline::cast(curves.first());
    if (mFields.mBoundaryType == kCircular && pCircle) {
        mFields.mOrigin = flat(pCircle->center());
        // A circle without a positive radius still gives its centre, but the former size is kept.
        if (pCircle->radius() > 0)
            mFields.mSize.set(2 * pCircle->radius(), 0.0);
    } else if (mFields.mBoundaryType == kRectangular && pPolyline && pPolyline->numVerts() >= 3) {
        // The first three vertices are enough: p0 and p2 are opposite corners, p0 to p1 is the
        // height and p1 to p2 the width, as in corners(). With (0,4), (0,0) and (6,0) the centre
        // is (3,2) and the size 6 by 4. A polyline that starts along a horizontal side would swap
        // width and height.
        TyGePoint3d p0, p1, p2;
        pPolyline->getPointAt(0, p0);
        pPolyline->getPointAt(1, p1);
        pPolyline->getPointAt(2, p2);
        mFields.mOrigin = flat(p0 + (p2 - p0) / 2.0);
        mFields.mSize.set(p2.distanceTo(p1), p1.distanceTo(p0));
    }
    // The default place of the identifier depends on the shape, so this has to come after the new
    // centre and size are stored.
    placeIdentifier();
    return Tyrn::eOk;
}

// Appends one newly allocated curve and keeps no pointer to it, so releasing it falls to the
// caller.
Tyrn::ErrorStatus TyDbImpDetailSymbol::getSymbolCurves(TyArray<TyGeCurve3d*>& curves) const
{
    if (mFields.mBoundaryType == kRectangular) {
        TyGePoint3d points[4];
        corners(mFields.mOrigin, 1.0, points);
        TyGePoint3dArray vertices;
        for (const TyGePoint3d& point : points)
            vertices.append(point);
        // The first corner is repeated because the polyline is closed by its points here, giving
        // five vertices for four sides.
        vertices.append(points[0]);
        curves.append(new TyGePolyline3d(vertices));
        return Tyrn::eOk;
    }
    if (mFields.mBoundaryType == kCircular) {
        curves.append(new TyGeCircArc3d(mFields.mOrigin, TyGeVector3d::kZAxis, radius()));
        return Tyrn::eOk;
    }
    return Tyrn::eNotImplementedYet;
}

// Hands addDefinitionEntity a callback that builds the entity for the current boundary type. The
// callback returns null when the type is neither circular nor rectangular.
Tyrn::ErrorStatus TyDbImpDetailSymbol::createDefinition(TyRxSymbolSketch* pSketch)
{
    return addDefinitionEntity(pSketch, [this]() -> TyDbEntity* {
        if (mFields.mBoundaryType == kCircular)
            return new TyDbCircle(mFields.mOrigin, TyGeVector3d::kZAxis, radius());
        if (mFields.mBoundaryType != kRectangular)
            return nullptr;
        auto* pPolyline = new TyDbPolyline;
        TyGePoint3d points[4];
        corners(mFields.mOrigin, 1.0, points);
        for (unsigned i = 0; i < 4; ++i)
            pPolyline->addVertexAt(i, {points[i].x, points[i].y}, 0.0, -1, -1);
        // Closing by the flag keeps the polyline at four vertices, one per corner, which is what
        // updateDefinition later rewrites by index.
        pPolyline->setClosed(true);
        return pPolyline;
    });
}

// Edits the existing definition entity in place and does not change its kind. After a change of
// boundary type the entity must first be made anew, otherwise the cast below fails and
// eNullObjectPointer is returned.
Tyrn::ErrorStatus TyDbImpDetailSymbol::updateDefinition()
{
    TyDbObjectPointer<TyDbEntity> pDefinition;
    TyDbEntity* pEdited = nullptr;
    if (const Tyrn::ErrorStatus es = openDefinitionToEdit(pDefinition, pEdited); es != Tyrn::eOk)
        return es;
    if (mFields.mBoundaryType == kRectangular) {
        TyDbPolyline* pPolyline = TyDbPolyline::cast(pEdited);
        if (!pPolyline)
            return Tyrn::eNullObjectPointer;
        TyGePoint3d points[4];
        corners(mFields.mOrigin, 1.0, points);
        // The vertex count is checked too, so a polyline with fewer than four vertices has only
        // its existing ones moved.
        for (unsigned i = 0; i < 4 && i < pPolyline->numVerts(); ++i)
            pPolyline->setPointAt(i, {points[i].x, points[i].y});
        // The vertices are 2D points in the polyline's own plane, so normal and elevation are
        // reset to make them mean paper x and y at height zero.
        pPolyline->setNormal(TyGeVector3d::kZAxis);
        pPolyline->setElevation(0.0);
    } else if (mFields.mBoundaryType == kCircular) {
        TyDbCircle* pCircle = TyDbCircle::cast(pEdited);
        if (!pCircle)
            return Tyrn::eNullObjectPointer;
        pCircle->setCenter(mFields.mOrigin);
        pCircle->setRadius(radius());
        pCircle->setNormal(TyGeVector3d::kZAxis);
    }
    // This must stay last: the geometry above is written in paper coordinates, and setting points
    // or a centre after the conversion would leave the sketch with unconverted values.
    paperSpaceToSketchSpace(pEdited);
    return Tyrn::eOk;
}

// Covers the boundary alone. The identifier and the model-edge border do not widen these extents;
// the border has its own modelEdgeBorderExtents.
Tyrn::ErrorStatus TyDbImpDetailSymbol::subGetGeomExtents(TyDbExtents& extents) const
{
    if (mFields.mBoundaryType == kRectangular) {
        TyGePoint3d points[4];
        corners(mFields.mOrigin, 1.0, points);
        // Starting from a box that holds just the first corner discards whatever the caller's
        // extents held before.
        extents = TyDbExtents(points[0], points[0]);
        for (const TyGePoint3d& point : points)
            extents.addPoint(point);
        return Tyrn::eOk;
    }
    if (mFields.mBoundaryType == kCircular)
        return TyDbCircle(mFields.mOrigin, TyGeVector3d::kZAxis, radius()).getGeomExtents(extents);
    return Tyrn::eInvalidExtents;
}

void TyDbImpDetailSymbol::appendRectangleSnaps(int osnapMode, const TyGePoint3d& pickPoint,
                                               const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                               TyGePoint3dArray& snapPoints) const
{
    TyGePoint3d boundary[4];
    corners(mFields.mOrigin, 1.0, boundary);
    appendPolygonSnaps(osnapMode, boundary, pickPoint, lastPoint, viewTransform, snapPoints);
    if (!snapsToModelEdgeBorder())
        return;
    const int32_t edge = mFields.mModelEdgeType;
    TyGePoint3d border[4];
    // The border is the boundary's rectangle drawn about the model-edge centre and enlarged by the
    // scale ratio.
    corners(mFields.mModelEdgeOrigin, scaleRatio(), border);
    appendPolygonSnaps(osnapMode, border, pickPoint, lastPoint, viewTransform, snapPoints);
    // With coinciding centres there is no direction for a connection line.
    if (edge != TyDbDetailViewStyle::kSmoothWithConnectionLine || mFields.mOrigin.isEqualTo(mFields.mModelEdgeOrigin))
        return;
    const TyGePoint3d& from = mFields.mOrigin;
    const TyGePoint3d& to = mFields.mModelEdgeOrigin;
    // Both parameters run along the same line from centre to centre, so they can be compared. With
    // centres 100 apart horizontally, width 20 and ratio 2, the boundary is left at 0.1 and the
    // border reached at 0.8, so the line spans 10 to 80.
    const std::optional<double> atBoundary = firstMeeting(from, to, boundary);
    const std::optional<double> atBorder = firstMeeting(from, to, border);
    // Overlapping rectangles have no connection line. With the centres only 25 apart in that
    // example the border is met at 0.2, before the boundary at 0.4. A centre lying inside the
    // other rectangle can leave one of the meetings out altogether.
    if (!atBoundary || !atBorder || *atBorder <= *atBoundary)
        return;
    tyhvAppendSegmentSnaps(osnapMode, from + (to - from) * *atBoundary, from + (to - from) * *atBorder, pickPoint,
                           lastPoint, viewTransform, snapPoints);
}

void TyDbImpDetailSymbol::appendCircleSnaps(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                            const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                            TyGePoint3dArray& snapPoints) const
{
    const double r = radius();
    if (r <= 0)
        return;
    // The circles' geometry ids are gathered here and dropped; subGetOsnapPoints does not fill its
    // caller's array either.
    TyArray<int> geomIds;
    TyDbCircle(mFields.mOrigin, TyGeVector3d::kZAxis, r)
        .getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints, geomIds);
    if (!snapsToModelEdgeBorder())
        return;
    const int32_t edge = mFields.mModelEdgeType;
    const double ratio = scaleRatio();
    TyDbCircle(mFields.mModelEdgeOrigin, TyGeVector3d::kZAxis, r * ratio)
        .getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints, geomIds);
    const double distance = mFields.mOrigin.distanceTo(mFields.mModelEdgeOrigin);
    // The line exists only while there is a gap between the circles. With radius 5 and ratio 2 the
    // centres must be more than 15 apart. As r is positive here, the test also keeps a zero
    // distance from reaching the division below.
    if (edge != TyDbDetailViewStyle::kSmoothWithConnectionLine || distance <= (ratio + 1) * r)
        return;
    const TyGeVector3d u = (mFields.mModelEdgeOrigin - mFields.mOrigin) / distance;
    // The line runs from rim to rim: for radius 5, ratio 2 and centres 40 apart it spans 5 to 30
    // along the direction u.
    tyhvAppendSegmentSnaps(osnapMode, mFields.mOrigin + u * r, mFields.mModelEdgeOrigin - u * (ratio * r), pickPoint,
                           lastPoint, viewTransform, snapPoints);
}

bool TyDbImpDetailSymbol::snapsToModelEdgeBorder() const
{
    const int32_t edge = mFields.mModelEdgeType;
    const bool hasBorder =
        edge == TyDbDetailViewStyle::kSmoothWithBorder || edge == TyDbDetailViewStyle::kSmoothWithConnectionLine;
    // While only the parent's border is dragged (kind 1) the model-edge border gives no snaps;
    // with kinds 0 and 2 it still does.
    return hasBorder && mDragKind != 1;
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::subGetOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark,
                                                         const TyGePoint3d& pickPoint, const TyGePoint3d& lastPoint,
                                                         const TyGeMatrix3d& viewTransform,
                                                         TyGePoint3dArray& snapPoints, TyArray<int>&) const
{
    // The insertion snap is the centre whatever the boundary type, so it is answered before the
    // shapes are told apart.
    if (osnapMode == kInsertionSnap) {
        snapPoints.append(mFields.mOrigin);
        return Tyrn::eOk;
    }
    if (mFields.mBoundaryType == kRectangular)
        appendRectangleSnaps(osnapMode, pickPoint, lastPoint, viewTransform, snapPoints);
    else if (mFields.mBoundaryType == kCircular)
        appendCircleSnaps(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints);
    // Finding no snap point is a normal result, not an error.
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::subTransformBy(const TyGeMatrix3d& transform)
{
    // The changes are passed as a callback so that transformSymbolBy can refuse an unsuitable
    // matrix before any field is altered.
    return transformSymbolBy(transform, [&] {
        const double factor = transform.scale();
        // transformBy changes the point it is called on, so a temporary copy is transformed and
        // only the flattened result is stored.
        mFields.mOrigin = flat(TyGePoint3d(mFields.mOrigin).transformBy(transform));
        // The offset is a vector from the centre, so a pure translation leaves it alone and the
        // identifier follows the centre.
        mFields.mIdentifierOffset.transformBy(transform);
        // Width and height take only the scale: a factor of 2 turns 6 by 4 into 12 by 8, while a
        // rotation leaves the 6 by 4 as it is.
        mFields.mSize.set(mFields.mSize.x * factor, mFields.mSize.y * factor);
    });
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::subGetGripPoints(TyDbGripDataPtrArray& grips, double, int,
                                                        const TyGeVector3d&, int)
{
    // A blocked interaction yields no grips but still succeeds.
    if (tyhvSymbolInteractionIsBlocked(owningViewRep()))
        return Tyrn::eOk;
    deleteGripData();
    std::vector<TyGePoint3d> used;
    auto grip = [&](const TyGePoint3d& point, TyHvSymbolGripKind kind, int32_t index, const TyGeVector3d& direction) {
        appendGripOnce(grips, used, point, kind, uint32_t(index), false, direction);
    };
    // The identifier is stored relative to the centre, so its position has to be summed here.
    grip(mFields.mOrigin + mFields.mIdentifierOffset, kDetailIdentifierGrip, kIdentifierIndex, TyGeVector3d());
    const TyGePoint3d& center = mFields.mOrigin;
    if (mFields.mBoundaryType == kCircular) {
        grip(center, kCircleCenterGrip, kCenterIndex, TyGeVector3d());
        // The index i picks the axis and also becomes the grip index, which moveEdgePoint later
        // uses to find the same axis again.
        for (int i = 0; i < 4; ++i)
            grip(center + kEdgeAxes[i] * radius(), kCircleQuadrantGrip, i, TyGeVector3d());
    } else if (mFields.mBoundaryType == kRectangular) {
        grip(center, kRectangleCenterGrip, kCenterIndex, TyGeVector3d());
        TyGePoint3d points[4];
        corners(center, 1.0, points);
        for (int i = 0; i < 4; ++i)
            grip(points[i], kRectangleCornerGrip, kFirstCornerIndex + i, TyGeVector3d());
        // The half sizes follow the order of kEdgeAxes: east, north, west, south. A 6 by 4
        // rectangle gives 3, 2, 3, 2.
        const double half[4] = {mFields.mSize.x / 2, mFields.mSize.y / 2, mFields.mSize.x / 2, mFields.mSize.y / 2};
        for (int i = 0; i < 4; ++i)
            grip(center + kEdgeAxes[i] * half[i], kRectangleEdgeMidpointGrip, i, kEdgeGripDirections[i]);
    }
    return Tyrn::eOk;
}

// A single grip is handled by the current grip mode; several grips, and modes not listed here, go
// to the base class. The shape and reset modes act without using the offset.
Tyrn::ErrorStatus TyDbImpDetailSymbol::subMoveGripPointsAt(const TyDbVoidPtrArray& appData,
                                                           const TyGeVector3d& offset, int bitflags)
{
    if (appData.length() != 1)
        return TyDbImpViewSymbol::subMoveGripPointsAt(appData, offset, bitflags);
    // A symbol with a null object id is not in a database, so its boundary type changes without
    // its definition entity being made again.
    const bool relink = !owner()->objectId().isNull();
    switch (currentSymbolGripMode()) {
    case kMoveLabelMode:
    case kMovePointOnlyMode:
        return moveGrips(appData, offset, bitflags);
    case kCircularBoundaryMode:
        setBoundaryType(kCircular, relink);
        return Tyrn::eOk;
    case kRectangularBoundaryMode:
        setBoundaryType(kRectangular, relink);
        return Tyrn::eOk;
    // The offer modes accept the move and change nothing.
    case kCircularBoundaryOfferMode:
    case kRectangularBoundaryOfferMode:
        return Tyrn::eOk;
    case kMoveCenterMode: {
        // The second member of the key is the grip's kind. moveGripKeys looks only at the index,
        // so zero will do.
        const Tyrn::ErrorStatus es = moveGripKeys({{kCenterIndex, 0}}, offset);
        if (es == Tyrn::eOk)
            reportChange();
        return es;
    }
    case kResetIdentifierMode:
        // The bit has to be cleared first, because placeIdentifier leaves an identifier alone
        // while it is marked as placed by the user.
        writableFields().mOverrideBits &= ~kIdentifierPlacedByUser;
        placeIdentifier();
        return Tyrn::eOk;
    default:
        return TyDbImpViewSymbol::subMoveGripPointsAt(appData, offset, bitflags);
    }
}

bool TyDbImpDetailSymbol::addGripKeys(TyHvGripKeySet& keys, const TyGripViewSymbolAppData& grip) const
{
    // The test relies on the detail grip kinds being consecutive, with the circle's centre first
    // and the identifier last. A new detail kind must fall within that range or it goes to the
    // base class.
    if (grip.mKind >= kCircleCenterGrip && grip.mKind <= kDetailIdentifierGrip) {
        keys.insert({int32_t(grip.mIndex), int32_t(grip.mKind)});
        return true;
    }
    return TyDbImpViewSymbol::addGripKeys(keys, grip);
}

// Resizes about a fixed centre. The caller must already have checked write access, since mFields
// is changed directly.
void TyDbImpDetailSymbol::moveEdgePoint(int index, const TyGeVector3d& offset)
{
    if (mFields.mBoundaryType == kCircular) {
        // The dragged quadrant point may leave its axis: only its new distance from the centre
        // counts. With radius 5, the east point moved by (0,12) lands at (5,12), 13 away, for a
        // diameter of 26.
        const TyGePoint3d moved = mFields.mOrigin + kEdgeAxes[index] * radius() + offset;
        const double diameter = 2 * moved.distanceTo(mFields.mOrigin);
        if (diameter >= kSizeTolerance)
            mFields.mSize.set(diameter, diameter);
        return;
    }
    if (mFields.mBoundaryType != kRectangular)
        return;
    // Only the part of the move along the outward axis counts, so sliding a point along its edge
    // changes nothing.
    const double t = kEdgeAxes[index].dotProduct(offset);
    double width = mFields.mSize.x;
    double height = mFields.mSize.y;
    // Even indices are east and west. The opposite edge moves as well, hence the factor 2: pulling
    // the east point of a width of 6 outward by 1 gives 8. Dragging it inward by 5 passes the
    // centre, and |6 - 10| = 4 becomes the width.
    if (index % 2 == 0)
        width = std::fabs(width + 2 * t);
    else
        height = std::fabs(height + 2 * t);
    // The move is dropped only when both sides vanish, so an edge drag may flatten the rectangle
    // to a line; moveCorner requires both sides to remain.
    if (width >= kSizeTolerance || height >= kSizeTolerance)
        mFields.mSize.set(width, height);
}

void TyDbImpDetailSymbol::moveCorner(int index, const TyGeVector3d& offset)
{
    const double* factors = kCornerFactors[index - kFirstCornerIndex];
    // The factors carry the signs of the corner's side, and 4 times 0.5 gives the doubling a fixed
    // centre needs. For corner 6, the upper left of a 6 by 4 rectangle, a move by (-1,1) gives 6 +
    // 2 = 8 and 4 + 2 = 6.
    const double width = std::fabs(mFields.mSize.x + 4 * factors[0] * offset.x);
    const double height = std::fabs(mFields.mSize.y - 4 * factors[1] * offset.y);
    if (width >= kSizeTolerance && height >= kSizeTolerance)
        mFields.mSize.set(width, height);
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::moveGripKeys(const TyHvGripKeySet& keys, const TyGeVector3d& offset)
{
    owner()->assertWriteEnabled();
    // Keys are applied one after another, so with several size grips each works on the size the
    // previous one left. Indices outside 0 to 9 are passed over.
    for (const TyHvGripKey& key : keys) {
        if (key.mIndex >= 0 && key.mIndex < kCenterIndex) {
            moveEdgePoint(key.mIndex, offset);
        } else if (key.mIndex == kCenterIndex) {
            mFields.mOrigin += offset;
        } else if (key.mIndex == kIdentifierIndex) {
            mFields.mIdentifierOffset += offset;
            // Marking the identifier as placed by the user keeps placeIdentifier, called after the
            // loop, from undoing this move.
            mFields.mOverrideBits |= kIdentifierPlacedByUser;
        } else if (key.mIndex >= kFirstCornerIndex && key.mIndex < kFirstCornerIndex + 4) {
            moveCorner(key.mIndex, offset);
        }
    }
    // Runs once after the loop, so an identifier the user has not placed is set for the final
    // centre and size.
    placeIdentifier();
    return Tyrn::eOk;
}
