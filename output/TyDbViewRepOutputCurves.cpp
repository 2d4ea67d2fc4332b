// The entities the output sink makes of the curves and points of a projection result, taken
// from the pools of the previous regeneration where a pooled entity of the class is left, and
// the box each segment adds to the view's extents.
#include "output/TyDbViewRepOutput.h"

#include "TyDbViewRepEntityPool.h"
#include "db/TyDb3dPolyline.h"
#include "db/TyDb3dPolylineVertex.h"
#include "db/TyDbArc.h"
#include "db/TyDbCircle.h"
#include "db/TyDbCurve.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbExtents.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSpline.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePolyline3d.h"
#include "ge/TyGeTol.h"
#include "output/TyHvViewEdgeType.h"
#include "pal/TyPal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

namespace {

constexpr double kFullTurn = 6.283185307179586;
constexpr double kSameAngleTolerance = 1e-10;
constexpr double kNearAngleTolerance = 1e-6;
constexpr double kShortestEllipse = 0.001;
constexpr double kLengthTolerance = 1e-12;
constexpr double kDegeneratePointTolerance = 1e-7;
constexpr double kDegenerateVectorTolerance = 1e-9;
constexpr double kClosedSplineTolerance = 1e-6;
constexpr double kEqualKnotTolerance = 1e-7;

// The matrix into the frame in which the arc entity measures the angles of an arc of that
// normal: its z axis the normal, its x axis the normal's perpendicular vector.
TyGeMatrix3d toArcFrame(const TyGeVector3d& normal)
{
    const TyGeVector3d z = normal.normal();
    const TyGeVector3d x = z.perpVector().normal();
    TyGeMatrix3d frame;
    frame.setCoordSystem(TyGePoint3d::kOrigin, x, z.crossProduct(x), z);
    return frame.inverse();
}

// A reused entity mostly holds the very geometry it is given again, from the third regeneration
// on. Each value is compared bit for bit with what the setter would store (a normal made unit
// where the setter makes it so) and set only when it differs: an entity left as it was is not
// written, so it is neither recorded for undo nor reported modified, and one that changed is
// written by the same setters as ever.
bool sameBits(double held, double given)
{
    return std::bit_cast<uint64_t>(held) == std::bit_cast<uint64_t>(given);
}

bool sameBits(const TyGePoint3d& held, const TyGePoint3d& given)
{
    return sameBits(held.x, given.x) && sameBits(held.y, given.y) && sameBits(held.z, given.z);
}

bool sameBits(const TyGeVector3d& held, const TyGeVector3d& given)
{
    return sameBits(held.x, given.x) && sameBits(held.y, given.y) && sameBits(held.z, given.z);
}

template <class T> bool sameBits(const TyArray<T>& held, const TyArray<T>& given)
{
    if (held.length() != given.length())
        return false;
    for (int i = 0; i < held.length(); ++i) {
        if (!sameBits(held[i], given[i]))
            return false;
    }
    return true;
}

double angleIn(const TyGeMatrix3d& toFrame, const TyGeVector3d& offset)
{
    TyGeVector3d local = offset;
    local.transformBy(toFrame);
    return std::atan2(local.y, local.x);
}

TyDbEntity* lineEntity(TyDbViewRepEntityPool& pools, const TyGePoint3d& start, const TyGePoint3d& end)
{
    auto pLine = pools.takeLine();
    if (!pLine)
        return new (std::nothrow) TyDbLine(start, end);
    if (!sameBits(pLine->startPoint(), start))
        pLine->setStartPoint(start);
    if (!sameBits(pLine->endPoint(), end))
        pLine->setEndPoint(end);
    return pLine.release();
}

Tyrn::ErrorStatus lineToEntity(TyDbViewRepEntityPool& pools, const TyGeCurve3d& curve, TyDbEntity*& pEntity)
{
    // The end points as the curve's own start and end point queries give them, from one interval.
    TyGeInterval interval;
    curve.getInterval(interval);
    if (!interval.isBounded())
        return Tyrn::eNotApplicable;
    pEntity = lineEntity(pools, curve.evalPoint(interval.lowerBound()), curve.evalPoint(interval.upperBound()));
    return pEntity ? Tyrn::eOk : Tyrn::eOutOfMemory;
}

// Gives a reused circle or arc the centre, normal and radius of the arc where they differ from
// what it holds; the setters store the normal made unit.
template <class T> void reframe(T* pEntity, const TyGeCircArc3d& arc)
{
    if (!sameBits(pEntity->center(), arc.center()))
        pEntity->setCenter(arc.center());
    if (!sameBits(pEntity->normal(), arc.normal().normal()))
        pEntity->setNormal(arc.normal());
    if (!sameBits(pEntity->radius(), arc.radius()))
        pEntity->setRadius(arc.radius());
}

TyDbEntity* circleEntity(TyDbViewRepEntityPool& pools, const TyGeCircArc3d& arc)
{
    auto pCircle = pools.takeCircle();
    if (!pCircle)
        return new (std::nothrow) TyDbCircle(arc.center(), arc.normal(), arc.radius());
    reframe(pCircle.get(), arc);
    return pCircle.release();
}

// The arc's angles are those of its end points, which the caller has found already.
TyDbEntity* arcEntity(TyDbViewRepEntityPool& pools, const TyGeMatrix3d& toFrame, const TyGeCircArc3d& arc,
                      const TyGePoint3d& start, const TyGePoint3d& end)
{
    const double startAngle = angleIn(toFrame, start - arc.center());
    const double endAngle = angleIn(toFrame, end - arc.center());
    auto pArc = pools.takeArc();
    if (!pArc)
        return new (std::nothrow) TyDbArc(arc.center(), arc.normal(), arc.radius(), startAngle, endAngle);
    reframe(pArc.get(), arc);
    if (!sameBits(pArc->startAngle(), startAngle))
        pArc->setStartAngle(startAngle);
    if (!sameBits(pArc->endAngle(), endAngle))
        pArc->setEndAngle(endAngle);
    return pArc.release();
}

// Gives a reused ellipse the values where it does not hold them all already; set stores the
// normal made unit and refuses a zero one, which is then never taken as held.
Tyrn::ErrorStatus reshapeEllipse(TyDbEllipse* pEllipse, const TyGeEllipArc3d& arc, const TyGeVector3d& majorAxis,
                                 double ratio, double startAngle, double endAngle)
{
    const TyGeVector3d normal = arc.normal();
    if (!normal.isZeroLength() && sameBits(pEllipse->center(), arc.center())
        && sameBits(pEllipse->normal(), normal.normal()) && sameBits(pEllipse->majorAxis(), majorAxis)
        && sameBits(pEllipse->radiusRatio(), ratio) && sameBits(pEllipse->startAngle(), startAngle)
        && sameBits(pEllipse->endAngle(), endAngle))
        return Tyrn::eOk;
    return pEllipse->set(arc.center(), normal, majorAxis, ratio, startAngle, endAngle);
}

Tyrn::ErrorStatus ellipticalArcToEntity(TyDbViewRepEntityPool& pools, const TyGeEllipArc3d& arc, TyDbEntity*& pEntity)
{
    const double ratio = arc.minorRadius() / arc.majorRadius();
    const double startAngle = std::atan2(ratio * std::sin(arc.startAng()), std::cos(arc.startAng()));
    double endAngle = std::atan2(ratio * std::sin(arc.endAng()), std::cos(arc.endAng()));
    if (arc.isClosed() && std::fabs(startAngle - endAngle) < kSameAngleTolerance)
        endAngle = startAngle + kFullTurn;
    if (std::fabs(startAngle - endAngle) < kNearAngleTolerance) {
        TyGeInterval interval;
        arc.getInterval(interval);
        if (arc.length(interval.lowerBound(), interval.upperBound(), kLengthTolerance) < kShortestEllipse)
            return Tyrn::eOk;
    }
    const TyGeVector3d majorAxis = arc.majorAxis() * arc.majorRadius();
    if (auto pPooled = pools.takeEllipse()) {
        // A refused shape leaves the ellipse in its pool, to be reused or erased.
        if (const Tyrn::ErrorStatus es = reshapeEllipse(pPooled.get(), arc, majorAxis, ratio, startAngle, endAngle);
            es != Tyrn::eOk)
            return es;
        pEntity = pPooled.release();
        return Tyrn::eOk;
    }
    auto pNew = std::unique_ptr<TyDbEllipse>(new (std::nothrow) TyDbEllipse);
    if (!pNew)
        return Tyrn::eOutOfMemory;
    if (const Tyrn::ErrorStatus es = pNew->set(arc.center(), arc.normal(), majorAxis, ratio, startAngle, endAngle);
        es != Tyrn::eOk)
        return es;
    pEntity = pNew.release();
    return Tyrn::eOk;
}

// Gives a reused polyline the points: its first vertices move to them, the ones beyond are
// erased, and points beyond its vertices get new vertices.
// Appends a vertex at the position. The polyline leaves a vertex it adds to its drawing open for
// write: it is closed here; one the polyline refuses is deleted.
void appendVertex(TyDb3dPolyline* pPolyline, const TyGePoint3d& position)
{
    auto pVertex = std::make_unique<TyDb3dPolylineVertex>(position);
    if (pPolyline->appendVertex(pVertex.get()) != Tyrn::eOk)
        return;
    TyDb3dPolylineVertex* pAppended = pVertex.release();
    if (pAppended->database())
        pAppended->close();
}

void reshapePolyline(TyDb3dPolyline* pPolyline, const TyGePoint3dArray& points, bool closed)
{
    pPolyline->setPolyType(TyDb::k3dSimplePoly);
    if (closed)
        pPolyline->makeClosed();
    else
        pPolyline->makeOpen();
    int placed = 0;
    const std::unique_ptr<TyDb3dPolylineVertexIterator> vertices(pPolyline->vertexIterator());
    for (; !vertices->done(); vertices->step()) {
        // Closed on every way out, a setter that throws included.
        TyDbObjectPointer<TyDb3dPolylineVertex> pVertex(vertices->objectId(), TyDb::kForWrite);
        if (pVertex.openStatus() != Tyrn::eOk)
            continue;
        if (placed < points.length())
            pVertex->setPosition(points[placed++]);
        else
            pVertex->erase();
    }
    for (; placed < points.length(); ++placed)
        appendVertex(pPolyline, points[placed]);
}

Tyrn::ErrorStatus polylineToEntity(TyDbViewRepEntityPool& pools, const TyGePolyline3d& polyline, TyDbEntity*& pEntity)
{
    const bool closed = polyline.isClosed();
    auto pPooled = pools.takePolyline();
    if (!pPooled) {
        pEntity = new (std::nothrow) TyDb3dPolyline(TyDb::k3dSimplePoly, polyline.fitPoints(), closed);
        return pEntity ? Tyrn::eOk : Tyrn::eOutOfMemory;
    }
    reshapePolyline(pPooled.get(), polyline.fitPoints(), closed);
    pEntity = pPooled.release();
    return Tyrn::eOk;
}

// The tolerance of the degenerate-curve test of projected splines.
TyGeTol degenerateTolerance()
{
    TyGeTol tol;
    tol.setEqualPoint(kDegeneratePointTolerance);
    tol.setEqualVector(kDegenerateVectorTolerance);
    return tol;
}

bool allKnotsEqual(const TyGeKnotVector& knots)
{
    if (knots.length() <= 1)
        return false;
    for (int i = 1; i < knots.length(); ++i) {
        if (std::fabs(knots[i] - knots[0]) > kEqualKnotTolerance)
            return false;
    }
    return true;
}

// The definition a spline entity is given of a projected NURBS curve.
struct SplineDefinition {
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    TyGePoint3dArray controlPoints;
    TyGeDoubleArray knots;
    TyGeDoubleArray weights;
};

// Whether the spline holds the definition setNurbsData would store of it, with the tolerances
// the sink gives; an empty one, which setNurbsData refuses, is never taken as held.
bool holdsDefinition(const TyDbSpline* pSpline, const SplineDefinition& given)
{
    SplineDefinition held;
    double controlPointTol = 0.0;
    double knotTol = 0.0;
    pSpline->getNurbsData(held.degree, held.rational, held.closed, held.periodic, held.controlPoints, held.knots,
                          held.weights, controlPointTol, knotTol);
    return !given.controlPoints.isEmpty() && held.degree == given.degree && held.rational == given.rational
        && held.closed == given.closed && held.periodic == given.periodic
        && sameBits(held.controlPoints, given.controlPoints) && sameBits(held.knots, given.knots)
        && sameBits(held.weights, given.rational ? given.weights : TyGeDoubleArray())
        && sameBits(controlPointTol, TyGeContext::gTol.equalPoint()) && sameBits(knotTol, tydbGlobalKnotTolerance());
}

Tyrn::ErrorStatus reshapeSpline(TyDbSpline* pSpline, const SplineDefinition& definition)
{
    if (holdsDefinition(pSpline, definition))
        return Tyrn::eOk;
    return pSpline->setNurbsData(definition.degree, definition.rational, definition.closed, definition.periodic,
                                 definition.controlPoints, definition.knots, definition.weights,
                                 TyGeContext::gTol.equalPoint(), tydbGlobalKnotTolerance());
}

Tyrn::ErrorStatus nurbsToEntity(TyDbViewRepEntityPool& pools, const TyGeNurbCurve3d& nurbs, TyDbEntity*& pEntity)
{
    SplineDefinition definition;
    TyGeKnotVector knotVector;
    nurbs.getDefinitionData(definition.degree, definition.rational, definition.periodic, knotVector,
                            definition.controlPoints, definition.weights);
    TyGeInterval interval;
    nurbs.getInterval(interval);
    definition.closed = !definition.controlPoints.isEmpty()
        && nurbs.evalPoint(interval.lowerBound()).distanceTo(nurbs.evalPoint(interval.upperBound()))
            < kClosedSplineTolerance;
    if (nurbs.isDegenerate(degenerateTolerance()) && allKnotsEqual(knotVector))
        return Tyrn::eOk;
    definition.knots.setPhysicalLength(knotVector.length());
    for (int i = 0; i < knotVector.length(); ++i)
        definition.knots.append(knotVector[i]);
    if (auto pPooled = pools.takeSpline()) {
        // A refused definition leaves the spline in its pool, to be reused or erased.
        if (const Tyrn::ErrorStatus es = reshapeSpline(pPooled.get(), definition); es != Tyrn::eOk)
            return es;
        pEntity = pPooled.release();
        return Tyrn::eOk;
    }
    auto pNew = std::unique_ptr<TyDbSpline>(new (std::nothrow) TyDbSpline(
        definition.degree, definition.rational, definition.closed, definition.periodic, definition.controlPoints,
        definition.knots, definition.weights, 0.0, tydbGlobalKnotTolerance()));
    if (!pNew)
        return Tyrn::eOutOfMemory;
    if (pNew->isNull())
        return Tyrn::eInvalidInput;
    pEntity = pNew.release();
    return Tyrn::eOk;
}

// The box of a NURBS copy through the spline entity's polyline approximation, which follows
// rational and cloud-design curves more faithfully than the control polygon does.
bool splineApproximationBox(const TyGeCurve3d& copy, TyGeBoundBlock3d& box)
{
    TyDbCurve* pConverted = nullptr;
    if (tydbConvertGelibCurveToTyDbCurve(copy, pConverted, nullptr, TyGeContext::gTol) != Tyrn::eOk)
        return false;
    const std::unique_ptr<TyDbCurve> converted(pConverted);
    const TyDbSpline* pSpline = TyDbSpline::cast(pConverted);
    if (!pSpline)
        return false;
    TyDbCurve* pPolyline = nullptr;
    if (pSpline->toPolyline(pPolyline, 5, false, 10000) != Tyrn::eOk)
        return false;
    const std::unique_ptr<TyDbCurve> polyline(pPolyline);
    TyDbExtents extents;
    if (polyline->getGeomExtents(extents) != Tyrn::eOk)
        return false;
    box.set(extents.minPoint(), extents.maxPoint());
    return true;
}

// The box of the curve's copy moved into the frame. A rational NURBS, or any NURBS of a
// cloud-design document, is boxed through the spline entity's approximation.
TyGeBoundBlock3d movedCopyBox(const TyGeCurve3d& curve, const TyGeMatrix3d& frameTransform)
{
    const std::unique_ptr<TyGeCurve3d> pFrameCopy(static_cast<TyGeCurve3d*>(curve.copy()));
    pFrameCopy->transformBy(frameTransform);
    const bool approximated = pFrameCopy->type() == TyGe::kNurbCurve3d
        && (tyIsLumbraDoc() || static_cast<const TyGeNurbCurve3d&>(*pFrameCopy).isRational());
    TyGeBoundBlock3d box;
    if (approximated && splineApproximationBox(*pFrameCopy, box))
        return box;
    return pFrameCopy->orthoBoundBlock();
}

}

Tyrn::ErrorStatus TyDbViewRepOutput::curveToEntity(const TyGeCurve3d& curve, TyDbEntity*& pEntity)
{
    pEntity = nullptr;
    switch (curve.type()) {
    case TyGe::kLine3d:
    case TyGe::kLineSeg3d:
        return lineToEntity(*mpPools, curve, pEntity);
    case TyGe::kCircArc3d:
        return circularArcToEntity(static_cast<const TyGeCircArc3d&>(curve), pEntity);
    case TyGe::kEllipArc3d:
        return ellipticalArcToEntity(*mpPools, static_cast<const TyGeEllipArc3d&>(curve), pEntity);
    case TyGe::kPolyline3d:
        return polylineToEntity(*mpPools, static_cast<const TyGePolyline3d&>(curve), pEntity);
    case TyGe::kNurbCurve3d:
        return nurbsToEntity(*mpPools, static_cast<const TyGeNurbCurve3d&>(curve), pEntity);
    default:
        return Tyrn::eOk;
    }
}

Tyrn::ErrorStatus TyDbViewRepOutput::circularArcToEntity(const TyGeCircArc3d& arc, TyDbEntity*& pEntity)
{
    // An arc is closed when its end points meet (the curve's own test, which finds the same
    // two points): each is worked out once, for the test and for the angles.
    const TyGePoint3d start = arc.startPoint();
    const TyGePoint3d end = arc.endPoint();
    if (start.isEqualTo(end)) {
        pEntity = circleEntity(*mpPools, arc);
        return pEntity ? Tyrn::eOk : Tyrn::eOutOfMemory;
    }
    const TyGeVector3d normal = arc.normal();
    if (!mArcFrame.made || mArcFrame.normal.x != normal.x || mArcFrame.normal.y != normal.y
        || mArcFrame.normal.z != normal.z) {
        mArcFrame.toFrame = toArcFrame(normal);
        mArcFrame.normal = normal;
        mArcFrame.made = true;
    }
    pEntity = arcEntity(*mpPools, mArcFrame.toFrame, arc, start, end);
    return pEntity ? Tyrn::eOk : Tyrn::eOutOfMemory;
}

TyDbPoint* TyDbViewRepOutput::pointToEntity(const TyGePoint3d& position)
{
    auto pPoint = mpPools->takePoint();
    if (!pPoint)
        return new (std::nothrow) TyDbPoint(position);
    if (!sameBits(pPoint->position(), position))
        pPoint->setPosition(position);
    return pPoint.release();
}

TyDbViewRepOutput::FrameBox TyDbViewRepOutput::curveBoxInFrame(const TyGeCurve3d& curve,
                                                                const TyGeMatrix3d& frameTransform)
{
    FrameBox box;
    const TyGe::EntityId type = curve.type();
    if (type == TyGe::kLineSeg3d) {
        mFrameBoxes.getMinMaxPoints(static_cast<const TyGeLineSeg3d&>(curve), box.minPoint, box.maxPoint);
        return box;
    }
    if (type == TyGe::kCircArc3d) {
        mFrameBoxes.getMinMaxPoints(static_cast<const TyGeCircArc3d&>(curve), box.minPoint, box.maxPoint);
        return box;
    }
    movedCopyBox(curve, frameTransform).getMinMaxPoints(box.minPoint, box.maxPoint);
    return box;
}

TyDbViewRepOutput::FrameBox TyDbViewRepOutput::pointBoxInFrame(const TyDbEntity* pEntity) const
{
    TyDbExtents extents;
    if (pEntity->getGeomExtents(extents) != Tyrn::eOk)
        return FrameBox();
    // The point entity is in block coordinates, already scaled to drawing units: the view
    // transform's translation has to be scaled likewise.
    TyGeMatrix3d toFrame = mViewTransform;
    toFrame.setTranslation(mViewTransform.translation() * mUnitFactor);
    extents.transformBy(toFrame);
    const TyGeBoundBlock3d box(extents.minPoint(), extents.maxPoint());
    return {box.minPoint(), box.maxPoint()};
}
