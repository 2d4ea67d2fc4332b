/*
 * Keeps a NURBS curve definition in one Imp value and answers geometry questions by building a
 * library curve from it on demand, with nothing cached. setNurbsData and the two readers fill a
 * separate Imp, ask isValid about it and then assign it over the live one, so a refused definition
 * leaves the entity as it was. copyFrom and subTransformBy change the definition directly, without
 * that check. The binary and the text writer each set a field order that the matching reader
 * repeats step by step, so the two sides have to change together.
 */
#include "db/TyDbSpline.h"

#include "TyDbCurveFiling.h"
#include "db/TyDb3dPolyline.h"
#include "ge/TyGeKnotVector.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePlane.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <memory>

TYRX_DXF_DEFINE_MEMBERS(TyDbSpline, TyDbCurve, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"SPLINE", u"TyDb");

namespace {

// The writer and the readers share these group codes: a changed number moves both sides at once
// and no longer fits text written before.
constexpr int kDegreeGroup = 71;
constexpr int kRationalGroup = 290;
constexpr int kClosedGroup = 291;
constexpr int kPeriodicGroup = 292;
constexpr int kKnotTolGroup = 42;
constexpr int kControlPointTolGroup = 43;
constexpr int kControlPointCountGroup = 90;
constexpr int kKnotCountGroup = 91;
constexpr int kWeightCountGroup = 92;
constexpr int kControlPointGroup = 10;
constexpr int kKnotGroup = 40;
constexpr int kWeightGroup = 41;
// A text file has no byte count to check a stored count against; this bounds the loops.
constexpr int32_t kMaxDxfCount = 1 << 24;

}

// The whole state of a spline, copied and replaced as one value so that its arrays cannot get out
// of step. The default state, without points, knots or weights, is a legal empty spline.
struct TyDbSpline::Imp {
    int mDegree = 0;
    bool mRational = false;
    // Carried as it was given: makeCurve passes mPeriodic to the library but not this flag.
    bool mClosed = false;
    bool mPeriodic = false;
    TyGePoint3dArray mControlPoints;
    TyGeDoubleArray mKnots;
    // Read by makeCurve when mRational is set; setNurbsData leaves it empty otherwise.
    TyGeDoubleArray mWeights;
    double mControlPointTol = 0.0;
    // Zero means that no tolerance was given, and makeCurve then takes the global one.
    double mKnotTol = 0.0;

    bool isEmpty() const { return mControlPoints.isEmpty(); }
    // The NURBS curve of the definition; false for a definition the geometry library refuses.
    bool makeCurve(TyGeNurbCurve3d& curve) const;
    // Whether the definition is empty or one the geometry library takes, with valid weights.
    bool isValid() const;
};

bool TyDbSpline::Imp::makeCurve(TyGeNurbCurve3d& curve) const
{
    // A stored tolerance of 0.0 is replaced here and not in the field, so getNurbsData and the
    // writers still give back the 0.0.
    const TyGeKnotVector knots(mKnots, mKnotTol > 0.0 ? mKnotTol : tydbGlobalKnotTolerance());
    // An empty weight array is how a curve that is not rational is handed to the library.
    return curve.set(mDegree, knots, mControlPoints, mRational ? mWeights : TyGeDoubleArray(), mPeriodic);
}

bool TyDbSpline::Imp::isValid() const
{
    // Without control points there must be no knots or weights either. An empty spline passes, so
    // that one written to a file can be read back; setNurbsData turns it away by a test of its
    // own.
    if (isEmpty())
        return mKnots.isEmpty() && mWeights.isEmpty();
    // Written as a negated comparison so that NaN is refused too: NaN >= 0.0 is false, while a
    // plain test for < 0.0 would let it through.
    if (!(mControlPointTol >= 0.0) || !(mKnotTol >= 0.0))
        return false;
    // A rational curve needs one weight for each control point: 4 points with 3 weights are
    // refused before the library sees them.
    if (mRational) {
        if (mWeights.length() != mControlPoints.length())
            return false;
        for (double weight : mWeights) {
            // Zero, negative numbers and NaN fail the first test; positive infinity passes it and
            // is caught by the second.
            if (!(weight > 0.0) || !std::isfinite(weight))
                return false;
        }
    }
    // Degree, knot count and knot order are left to the library: the curve is built just to learn
    // whether it is taken, and then dropped. Every check therefore costs one curve construction.
    TyGeNurbCurve3d curve;
    return makeCurve(curve);
}

// The value makeCurve falls back on when a spline stores no positive knot tolerance.
double tydbGlobalKnotTolerance()
{
    return TyGeKnotVector::kDefaultTolerance;
}

TyDbSpline::TyDbSpline() : mpImp(new Imp) {}

// A constructor has no status to return, so data that setNurbsData refuses leaves the new spline
// empty; a caller can tell by isNull.
TyDbSpline::TyDbSpline(int degree, bool rational, bool closed, bool periodic, const TyGePoint3dArray& controlPoints,
                       const TyGeDoubleArray& knots, const TyGeDoubleArray& weights, double controlPointTol,
                       double knotTol)
    : mpImp(new Imp)
{
    setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPointTol, knotTol);
}

TyDbSpline::~TyDbSpline()
{
    delete mpImp;
}

// Replaces the whole definition or nothing. The arrays are copied into a local Imp first, so the
// caller keeps its own, and eInvalidInput comes back before the entity has been touched.
Tyrn::ErrorStatus TyDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const TyGePoint3dArray& controlPoints, const TyGeDoubleArray& knots,
                                           const TyGeDoubleArray& weights, double controlPointTol, double knotTol)
{
    Imp definition;
    definition.mDegree = degree;
    definition.mRational = rational;
    definition.mClosed = closed;
    definition.mPeriodic = periodic;
    definition.mControlPoints = controlPoints;
    definition.mKnots = knots;
    // Weights passed along with rational set to false are dropped here rather than stored, so they
    // are not checked, filed or returned later.
    definition.mWeights = rational ? weights : TyGeDoubleArray();
    definition.mControlPointTol = controlPointTol;
    definition.mKnotTol = knotTol;
    // The emptiness test stands apart because isValid accepts an empty definition, which is fine
    // for a file but not for a caller setting data.
    if (definition.isEmpty() || !definition.isValid())
        return Tyrn::eInvalidInput;
    // Comes after the checks, so that a refused call does not reach the write assertion.
    assertWriteEnabled();
    *mpImp = definition;
    return Tyrn::eOk;
}

// Copies the definition out as it is stored. An empty spline gives eOk with empty arrays, where
// getGeCurve would answer eNotApplicable.
Tyrn::ErrorStatus TyDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                           TyGePoint3dArray& controlPoints, TyGeDoubleArray& knots,
                                           TyGeDoubleArray& weights, double& controlPointTol, double& knotTol) const
{
    assertReadEnabled();
    degree = mpImp->mDegree;
    rational = mpImp->mRational;
    closed = mpImp->mClosed;
    periodic = mpImp->mPeriodic;
    controlPoints = mpImp->mControlPoints;
    knots = mpImp->mKnots;
    weights = mpImp->mWeights;
    controlPointTol = mpImp->mControlPointTol;
    knotTol = mpImp->mKnotTol;
    return Tyrn::eOk;
}

int TyDbSpline::degree() const
{
    assertReadEnabled();
    return mpImp->mDegree;
}

bool TyDbSpline::isRational() const
{
    assertReadEnabled();
    return mpImp->mRational;
}

bool TyDbSpline::isPeriodic() const
{
    assertReadEnabled();
    return mpImp->mPeriodic;
}

int TyDbSpline::numControlPoints() const
{
    assertReadEnabled();
    return mpImp->mControlPoints.length();
}

namespace {

// The normal of the first three points that span a plane; false when all lie on one line.
bool spanningNormal(const TyGePoint3dArray& points, TyGeVector3d& normal)
{
    // The caller must pass at least one point, since points[0] is read unchecked; getPlane returns
    // early for an empty array.
    const double tol = TyGeContext::gTol.equalPoint();
    const TyGePoint3d& origin = points[0];
    int second = -1;
    for (int i = 1; i < points.length(); ++i) {
        // The first point farther than the tolerance from the origin fixes a direction. Points
        // that coincide with the origin are passed over, as they would give a cross product of
        // zero.
        if (second < 0) {
            if (points[i].distanceTo(origin) > tol)
                second = i;
            continue;
        }
        const TyGeVector3d cross = (points[second] - origin).crossProduct(points[i] - origin);
        // The length of the cross product is the length of the base line times the distance of the
        // point from it, so the tolerance is scaled by the base line. With a base line of 10 and a
        // point 0.001 off it, the product is 0.01 and is compared with 10 * tol, which amounts to
        // comparing 0.001 with tol.
        if (cross.length() > tol * (points[second] - origin).length()) {
            normal = cross.normal();
            return true;
        }
    }
    // The normal is set even when false is returned: Z when all points coincide, otherwise some
    // direction perpendicular to the line, so that the plane still contains the points.
    normal = second < 0 ? TyGeVector3d(0.0, 0.0, 1.0) : (points[second] - origin).perpVector().normal();
    return false;
}

}

// Judges the control points and not samples of the curve: with positive weights a NURBS curve
// stays within the hull of its control points, so flat control points mean a flat curve. The plane
// goes through the first control point and is set for a curve that is not planar as well.
Tyrn::ErrorStatus TyDbSpline::getPlane(TyGePlane& plane, TyDb::Planarity& planarity) const
{
    assertReadEnabled();
    const TyGePoint3dArray& points = mpImp->mControlPoints;
    if (points.isEmpty())
        return Tyrn::eNotApplicable;
    TyGeVector3d normal;
    const bool spans = spanningNormal(points, normal);
    plane.set(points[0], normal);
    // Covers a single point and coinciding points as well as a true line. Many planes would fit
    // such a curve, and the one returned is just one of them.
    if (!spans) {
        planarity = TyDb::kLinear;
        return Tyrn::eOk;
    }
    planarity = TyDb::kPlanar;
    for (const TyGePoint3d& point : points) {
        // The normal has unit length, so the dot product is the signed distance from the plane.
        // With normal (0, 0, 1) and a first point at z = 2, a point at z = 2.5 gives 0.5 and makes
        // the curve non-planar.
        if (std::fabs((point - points[0]).dotProduct(normal)) > TyGeContext::gTol.equalPoint())
            planarity = TyDb::kNonPlanar;
    }
    return Tyrn::eOk;
}

bool TyDbSpline::isNull() const
{
    assertReadEnabled();
    return mpImp->isEmpty();
}

bool TyDbSpline::isClosed() const
{
    assertReadEnabled();
    return mpImp->mClosed;
}

// On success the caller owns the new curve; on failure pCurve is null. An empty spline is reported
// as eNotApplicable.
Tyrn::ErrorStatus TyDbSpline::getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol&) const
{
    assertReadEnabled();
    pCurve = nullptr;
    if (mpImp->isEmpty())
        return Tyrn::eNotApplicable;
    // Held by a smart pointer so that the curve is freed when makeCurve refuses the definition;
    // release then hands it to the caller.
    auto pNurbs = std::make_unique<TyGeNurbCurve3d>();
    if (!mpImp->makeCurve(*pNurbs))
        return Tyrn::eNotApplicable;
    pCurve = pNurbs.release();
    return Tyrn::eOk;
}

// Gives the caller a new 3D polyline to own, or null with a status: eInvalidInput for arguments
// below 1 or a sampling the library declines, eNotApplicable for a spline that has no curve.
Tyrn::ErrorStatus TyDbSpline::toPolyline(TyDbCurve*& pCurve, int precision, bool, int limit) const
{
    assertReadEnabled();
    pCurve = nullptr;
    if (precision < 1 || limit < 1)
        return Tyrn::eInvalidInput;
    TyGeNurbCurve3d nurbs;
    if (mpImp->isEmpty() || !mpImp->makeCurve(nurbs))
        return Tyrn::eNotApplicable;
    TyGePoint3dArray points;
    if (!nurbs.toPolyline(points, precision, limit))
        return Tyrn::eInvalidInput;
    auto pPolyline = std::make_unique<TyDb3dPolyline>(TyDb::k3dSimplePoly, points, false);
    pPolyline->setPropertiesFrom(this);
    pCurve = pPolyline.release();
    return Tyrn::eOk;
}

// An affine transform of a NURBS curve equals the curve of its transformed control points, so
// knots and weights stay as they are. The stored tolerances are not scaled.
Tyrn::ErrorStatus TyDbSpline::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    for (TyGePoint3d& point : mpImp->mControlPoints)
        point.transformBy(transform);
    return Tyrn::eOk;
}

// Writes the base class part, the class version, the scalars, and then three arrays, each led by
// its count. dwgInFields reads in this very order, and nothing in the data names a field, so a
// value added on one side alone would shift all that follow it.
Tyrn::ErrorStatus TyDbSpline::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    const Imp& fields = *mpImp;
    tydbDwgOutClassVersion(pFiler);
    // The degree takes 16 bits in the file though the field is an int; dwgInFields reads it back
    // through an int16_t.
    pFiler->writeInt16(int16_t(fields.mDegree));
    pFiler->writeBool(fields.mRational);
    pFiler->writeBool(fields.mClosed);
    pFiler->writeBool(fields.mPeriodic);
    pFiler->writeDouble(fields.mControlPointTol);
    pFiler->writeDouble(fields.mKnotTol);
    pFiler->writeInt32(int32_t(fields.mControlPoints.length()));
    for (const TyGePoint3d& point : fields.mControlPoints)
        pFiler->writePoint3d(point);
    pFiler->writeInt32(int32_t(fields.mKnots.length()));
    for (double knot : fields.mKnots)
        pFiler->writeDouble(knot);
    // The count is written even when it is 0, because the reader expects one for every curve,
    // rational or not.
    pFiler->writeInt32(int32_t(fields.mWeights.length()));
    for (double weight : fields.mWeights)
        pFiler->writeDouble(weight);
    // The single writes are not checked; the filer's status is asked once, at the end.
    return pFiler->filerStatus();
}

namespace {

// Appends to the caller's array, so the array has to come in empty, and it keeps the values read
// so far when a read fails. dwgInFields passes arrays of a local Imp that it drops on failure.
Tyrn::ErrorStatus readDoubles(TyDbDwgFiler* pFiler, TyGeDoubleArray& values)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, sizeof(double), count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        double value = 0.0;
        if (const Tyrn::ErrorStatus es = pFiler->readDouble(&value); es != Tyrn::eOk)
            return es;
        values.append(value);
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus readPoints(TyDbDwgFiler* pFiler, TyGePoint3dArray& points)
{
    int32_t count = 0;
    // The size of one element goes along with the count: three doubles, 24 bytes, for a point.
    if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, 3 * sizeof(double), count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        TyGePoint3d point;
        if (const Tyrn::ErrorStatus es = pFiler->readPoint3d(&point); es != Tyrn::eOk)
            return es;
        points.append(point);
    }
    return Tyrn::eOk;
}

}

// Reads everything into locals and changes the entity in the last steps, so data that ends early
// or is invalid leaves the spline, its base part included, as it was.
Tyrn::ErrorStatus TyDbSpline::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    Imp read;
    int16_t degree = 0;
    pFiler->readInt16(&degree);
    pFiler->readBool(&read.mRational);
    pFiler->readBool(&read.mClosed);
    pFiler->readBool(&read.mPeriodic);
    pFiler->readDouble(&read.mControlPointTol);
    pFiler->readDouble(&read.mKnotTol);
    // One check covers the six reads above, before any of their values is used.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    read.mDegree = degree;
    if (const Tyrn::ErrorStatus es = readPoints(pFiler, read.mControlPoints); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDoubles(pFiler, read.mKnots); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDoubles(pFiler, read.mWeights); es != Tyrn::eOk)
        return es;
    // Values that were read without error can still make no curve, such as knots that do not fit
    // the degree, so the same check as in setNurbsData runs before the commit.
    if (!read.isValid())
        return Tyrn::eInvalidInput;
    // Nothing from here on returns an error, so the base part and the definition change together.
    storeHostPart(hostPart);
    *mpImp = std::move(read);
    return Tyrn::eOk;
}

// The text form follows its own order: the knot tolerance comes before the control point
// tolerance, the reverse of the binary form. dxfInFields expects this order.
Tyrn::ErrorStatus TyDbSpline::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    const Imp& fields = *mpImp;
    tydbDxfOutClassVersion(pFiler, u"TyDbSpline");
    pFiler->writeInt16(kDegreeGroup, int16_t(fields.mDegree));
    pFiler->writeBool(kRationalGroup, fields.mRational);
    pFiler->writeBool(kClosedGroup, fields.mClosed);
    pFiler->writeBool(kPeriodicGroup, fields.mPeriodic);
    pFiler->writeDouble(kKnotTolGroup, fields.mKnotTol);
    pFiler->writeDouble(kControlPointTolGroup, fields.mControlPointTol);
    pFiler->writeInt32(kControlPointCountGroup, int32_t(fields.mControlPoints.length()));
    for (const TyGePoint3d& point : fields.mControlPoints)
        pFiler->writePoint3d(kControlPointGroup, point);
    pFiler->writeInt32(kKnotCountGroup, int32_t(fields.mKnots.length()));
    for (double knot : fields.mKnots)
        pFiler->writeDouble(kKnotGroup, knot);
    pFiler->writeInt32(kWeightCountGroup, int32_t(fields.mWeights.length()));
    for (double weight : fields.mWeights)
        pFiler->writeDouble(kWeightGroup, weight);
    return pFiler->filerStatus();
}

namespace {

// The count arrives under one group and each value under another, both chosen by the caller, so
// knots and weights share this loop. A count may go up to kMaxDxfCount, 16,777,216. Like
// readDoubles, it needs an empty array to start with.
Tyrn::ErrorStatus readDxfDoubles(TyDbDxfFiler* pFiler, int countGroup, int valueGroup, TyGeDoubleArray& values)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInCount(pFiler, countGroup, kMaxDxfCount, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        double value = 0.0;
        if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, valueGroup, value); es != Tyrn::eOk)
            return es;
        values.append(value);
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus readDxfPoints(TyDbDxfFiler* pFiler, TyGePoint3dArray& points)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInCount(pFiler, kControlPointCountGroup, kMaxDxfCount, count);
        es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        TyGePoint3d point;
        if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kControlPointGroup, point); es != Tyrn::eOk)
            return es;
        points.append(point);
    }
    return Tyrn::eOk;
}

}

// Works as dwgInFields does, reading into locals and committing last, but checks every step, since
// each item has its own expected group.
Tyrn::ErrorStatus TyDbSpline::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, u"TyDbSpline"); es != Tyrn::eOk)
        return es;
    Imp read;
    int16_t degree = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kDegreeGroup, degree); es != Tyrn::eOk)
        return es;
    read.mDegree = degree;
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kRationalGroup, read.mRational); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kClosedGroup, read.mClosed); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kPeriodicGroup, read.mPeriodic); es != Tyrn::eOk)
        return es;
    // Knot tolerance first, as dxfOutFields writes it.
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kKnotTolGroup, read.mKnotTol); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kControlPointTolGroup, read.mControlPointTol);
        es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDxfPoints(pFiler, read.mControlPoints); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDxfDoubles(pFiler, kKnotCountGroup, kKnotGroup, read.mKnots);
        es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDxfDoubles(pFiler, kWeightCountGroup, kWeightGroup, read.mWeights);
        es != Tyrn::eOk)
        return es;
    if (!read.isValid())
        return Tyrn::eInvalidInput;
    // The first change to the entity; all the error returns lie above.
    storeHostPart(hostPart);
    *mpImp = std::move(read);
    return Tyrn::eOk;
}

// The base class goes first, and if it fails the definition is not touched. The source's
// definition is then assigned whole, arrays and tolerances included.
Tyrn::ErrorStatus TyDbSpline::copyFrom(const TyRxObject* pOther)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::copyFrom(pOther); es != Tyrn::eOk)
        return es;
    *mpImp = *TyDbSpline::cast(pOther)->mpImp;
    return Tyrn::eOk;
}
