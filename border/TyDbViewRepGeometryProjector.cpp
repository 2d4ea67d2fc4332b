/*
 * Projects points and curves at right angles onto the plane a drawing view looks at. The viewport
 * reads the camera from the view record and scales it to drawing units; the projector builds a
 * plane from it, through the target and facing the eye, and projects onto that. Nothing is cached:
 * each projection opens the view again and so follows its current camera. The viewport must
 * therefore hold the id of a view that can be opened, or the projection calls return the error.
 * Apart from the camera, the viewport answers with fixed values.
 */
#include "border/TyDbViewRepGeometryProjector.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePlane.h"
#include "ge/TyGePoint2d.h"
#include "modeler/TyModelerGeom.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <memory>

namespace {

// Returned when the projection gives nothing or something that isn't a curve.
constexpr Tyrn::ErrorStatus kNoProjectedCurve = Tyrn::ErrorStatus(153);
// Also what projectCurve returns for a null curve.
constexpr Tyrn::ErrorStatus kNoViewImplementation = Tyrn::ErrorStatus(506);

// The view keeps engine centimetres; drawings are in millimetres or inches.
constexpr double kCentimetresToMillimetres = 10.0;
// The inverse of 2.54, so 2.54 engine centimetres become one inch.
constexpr double kCentimetresToInches = 0.39370078740157477;

// A circle shrinks to an ellipse within this; other curves are projected more tightly.
constexpr double kCircularArcTolerance = 1e-4;
constexpr double kCurveTolerance = 1e-6;

// The NURBS fits: a quick test first, then the arc itself.
constexpr int kQuickFitPrecision = 8;
constexpr int kArcFitPrecision = 32;

double drawingUnitsPerCentimetre(const TyDbViewRep* pView)
{
    const TyDbDatabase* pDatabase = pView->database();
    if (!pDatabase)
        pDatabase = tydbHostApplicationServices()->workingDatabase();
    // Metric has to be stated by the database; any other measurement, or no database at all, gives
    // inches.
    if (pDatabase && pDatabase->measurement() == TyDb::kMetric)
        return kCentimetresToMillimetres;
    return kCentimetresToInches;
}

TyGeTol toleranceFor(const TyGeCurve3d& curve)
{
    // The type tested is that of the curve really projected, so a NURBS that was recognized as an
    // arc gets the looser arc tolerance.
    const double value = curve.type() == TyGe::kCircArc3d ? kCircularArcTolerance : kCurveTolerance;
    TyGeTol tol;
    tol.setEqualPoint(value);
    tol.setEqualVector(value);
    return tol;
}

// A NURBS curve that is a circle or arc, or else a straight segment, as that simpler curve;
// null when it is neither.
std::unique_ptr<TyGeCurve3d> fittedNurbs(const TyGeNurbCurve3d& nurbs)
{
    TyGeCircArc3d arc;
    // Tried before the line. The quick fit sorts out most other curves without the cost of the
    // precise one.
    if (TyModeler::Geom::fitCircleOrArc(nurbs, arc, kQuickFitPrecision, false)) {
        // Repeats the fit into the same arc at the higher precision. A curve that passes the quick
        // test but fails here is left as a NURBS, and no line is tried for it.
        if (TyModeler::Geom::fitCircleOrArc(nurbs, arc, kArcFitPrecision, true))
            return std::unique_ptr<TyGeCurve3d>(static_cast<TyGeCurve3d*>(arc.copy()));
        return nullptr;
    }
    TyGeLineSeg3d line;
    if (TyModeler::Geom::fitLine(nurbs, line))
        return std::make_unique<TyGeLineSeg3d>(line);
    return nullptr;
}

}

// ----- TyGiViewRepViewport

Tyrn::ErrorStatus TyGiViewRepViewport::camera(TyGePoint3d& location, TyGePoint3d& target,
                                              TyGeVector3d& upVector) const
{
    // Opened for each call, and closed again when the pointer leaves the scope.
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
    if (!pImp)
        return kNoViewImplementation;
    TyGePoint3d eye;
    TyGePoint3d at;
    TyGeVector3d up;
    // Read into locals first, so the caller's arguments stay unchanged on every error path.
    if (const Tyrn::ErrorStatus es = pImp->camera(eye, at, up); es != Tyrn::eOk)
        return es;
    const double scale = drawingUnitsPerCentimetre(pView);
    // Scales the distance from the origin: an eye at (0, 0, 2) becomes (0, 0, 20) in a metric
    // drawing.
    location = TyGePoint3d::kOrigin + eye.asVector() * scale;
    target = TyGePoint3d::kOrigin + at.asVector() * scale;
    // A direction, not a position, so it isn't scaled.
    upVector = up;
    return Tyrn::eOk;
}

// The four transforms leave the caller's matrix as it was passed in; don't read a result from
// them.
void TyGiViewRepViewport::getModelToEyeTransform(TyGeMatrix3d&) const {}
void TyGiViewRepViewport::getEyeToModelTransform(TyGeMatrix3d&) const {}
void TyGiViewRepViewport::getWorldToEyeTransform(TyGeMatrix3d&) const {}
void TyGiViewRepViewport::getEyeToWorldTransform(TyGeMatrix3d&) const {}

// Views are treated as parallel projections, in line with the orthogonal projection used below.
bool TyGiViewRepViewport::isPerspective() const
{
    return false;
}

bool TyGiViewRepViewport::doPerspective(TyGePoint3d&) const
{
    return false;
}

bool TyGiViewRepViewport::doInversePerspective(TyGePoint3d&) const
{
    return false;
}

void TyGiViewRepViewport::getNumPixelsInUnitSquare(const TyGePoint3d&, TyGePoint2d&, bool) const {}

// When the camera can't be read, `location` keeps the caller's value; the getters for target and
// up vector behave alike.
void TyGiViewRepViewport::getCameraLocation(TyGePoint3d& location) const
{
    TyGePoint3d eye;
    TyGePoint3d target;
    TyGeVector3d up;
    if (camera(eye, target, up) == Tyrn::eOk)
        location = eye;
}

void TyGiViewRepViewport::getCameraTarget(TyGePoint3d& target) const
{
    TyGePoint3d eye;
    TyGePoint3d at;
    TyGeVector3d up;
    if (camera(eye, at, up) == Tyrn::eOk)
        target = at;
}

void TyGiViewRepViewport::getCameraUpVector(TyGeVector3d& upVector) const
{
    TyGePoint3d eye;
    TyGePoint3d target;
    TyGeVector3d up;
    if (camera(eye, target, up) == Tyrn::eOk)
        upVector = up;
}

uint32_t TyGiViewRepViewport::viewportId() const
{
    return 1;
}

int16_t TyGiViewRepViewport::acadWindowId() const
{
    return 1;
}

void TyGiViewRepViewport::getViewportDcCorners(TyGePoint2d&, TyGePoint2d&) const {}

// False tells the caller that there is no clipping; the four arguments are not written.
bool TyGiViewRepViewport::getFrontAndBackClipValues(bool&, bool&, double&, double&) const
{
    return false;
}

double TyGiViewRepViewport::linetypeScaleMultiplier() const
{
    return 1.0;
}

double TyGiViewRepViewport::linetypeGenerationCriteria() const
{
    return 1.0;
}

bool TyGiViewRepViewport::layerVisible(const TyDbObjectId&) const
{
    return true;
}

// Points from the target towards the eye, the same sense as the normal in viewPlane.
TyGeVector3d TyGiViewRepViewport::viewDir() const
{
    TyGePoint3d eye;
    TyGePoint3d target;
    TyGeVector3d up;
    camera(eye, target, up);
    return (eye - target).normal();
}

const TyGiContextualAttributes* TyGiViewRepViewport::contextualAttributes() const
{
    return nullptr;
}

// ----- TyDbViewRepGeometryProjector

TYRX_DEFINE_CLASS_MEMBERS(TyDbViewRepGeometryProjector)

void TyDbViewRepGeometryProjector::rxInit()
{
    // Registers the factory function along with the class, so the runtime can create projectors by
    // class.
    tyrxInitClass(gpDesc, className(), TyDbGeometryProjector::className(), 0, 0, 0, createViewRepGeometryProjector,
                  nullptr, nullptr);
}

// Allocates a new object on each call, which the caller takes over.
TyRxObject* createViewRepGeometryProjector()
{
    return new TyDbViewRepGeometryProjector;
}

TyDbViewRepGeometryProjector::TyDbViewRepGeometryProjector() = default;

TyDbViewRepGeometryProjector::~TyDbViewRepGeometryProjector() = default;

// Points to a member, so the viewport lives no longer than the projector.
TyGiViewport* TyDbViewRepGeometryProjector::viewport()
{
    return &mViewport;
}

Tyrn::ErrorStatus TyDbViewRepGeometryProjector::viewPlane(TyGePlane& plane) const
{
    TyGePoint3d location;
    TyGePoint3d target;
    TyGeVector3d up;
    if (const Tyrn::ErrorStatus es = mViewport.camera(location, target, up); es != Tyrn::eOk)
        return es;
    const TyGeVector3d direction = location - target;
    // With eye and target at one place there is no direction to take as normal, so the plane is
    // refused and left unset.
    if (direction.isZeroLength())
        return Tyrn::eInvalidInput;
    plane.set(target, direction);
    return Tyrn::eOk;
}

// On success the caller owns the curve in `pProjected`; on every error it is null.
Tyrn::ErrorStatus TyDbViewRepGeometryProjector::projectCurve(const TyGeCurve3d* pCurve, bool bProject,
                                                             TyGeCurve3d*& pProjected)
{
    pProjected = nullptr;
    if (!pCurve)
        return kNoViewImplementation;
    // Only projection along the plane's normal is offered; a call that asks for anything else is
    // refused.
    if (!bProject)
        return Tyrn::eInvalidInput;
    TyGePlane plane;
    if (const Tyrn::ErrorStatus es = viewPlane(plane); es != Tyrn::eOk)
        return es;
    // Declared outside the test because `curve` may refer to it until the projection is done.
    std::unique_ptr<TyGeCurve3d> pFitted;
    if (pCurve->type() == TyGe::kNurbCurve3d)
        pFitted = fittedNurbs(static_cast<const TyGeNurbCurve3d&>(*pCurve));
    // Projecting the simpler curve lets a circle stored as NURBS be handled as a circle; without a
    // fit the original is used.
    const TyGeCurve3d& curve = pFitted ? *pFitted : *pCurve;
    std::unique_ptr<TyGeEntity3d> pResult(curve.orthoProject(plane, toleranceFor(curve)));
    // The projection returns a general entity, so its kind is checked before the cast. A rejected
    // result is freed by its smart pointer.
    if (!pResult || !pResult->isKindOf(TyGe::kCurve3d))
        return kNoProjectedCurve;
    pProjected = static_cast<TyGeCurve3d*>(pResult.release());
    return Tyrn::eOk;
}

bool TyDbViewRepGeometryProjector::isParameterPreserving() const
{
    return true;
}

Tyrn::ErrorStatus TyDbViewRepGeometryProjector::projectPoint(const TyGePoint3d& point, bool, TyGePoint3d& projected)
{
    TyGePlane plane;
    if (const Tyrn::ErrorStatus es = viewPlane(plane); es != Tyrn::eOk)
        return es;
    // The closest point on the plane is the orthogonal projection. With the eye at (0, 0, 20) and
    // the target at the origin, (3, 4, 5) becomes (3, 4, 0).
    projected = plane.closestPointTo(point);
    return Tyrn::eOk;
}

bool TyDbViewRepGeometryProjector::isPlanar() const
{
    return true;
}
