/*
 * Keeps an ellipse or elliptical arc as a centre, a unit normal, a major axis vector, a radius
 * ratio and two angles, and edits, transforms, converts and files it. The minor axis is not stored
 * but derived from the normal, the major axis and the ratio. The set method and both readers put
 * their values through one validity check before they store them. The readers gather the base part
 * and the fields in locals first, so a failed read leaves the ellipse's own fields as they were.
 * The angles are geometric, and getGeCurve turns them into the curve's parameters.
 */
#include "db/TyDbEllipse.h"

#include "TyDbCurveFiling.h"
#include "TyDbCurveFrame.h"
#include "ge/TyGeEllipArc3d.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <numbers>

TYRX_DXF_DEFINE_MEMBERS(TyDbEllipse, TyDbCurve, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"ELLIPSE", u"TyDb");

namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr int kMajorAxisGroup = 11;
constexpr int kRatioGroup = 40;
constexpr int kStartAngleGroup = 41;
constexpr int kEndAngleGroup = 42;
constexpr int kNormalGroup = 210;

// Both comparisons are false for NaN, so it is refused too. A ratio of 1 is a circle; a larger one
// would make the minor axis the longer of the two.
bool isValidRatio(double ratio)
{
    return ratio > 0.0 && ratio <= 1.0;
}

bool isFinite(const TyGeVector3d& vector)
{
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

// Zero vectors are refused before the perpendicularity test, which means nothing without a
// direction. The angles need only be finite: their order and turn are free, so a start of 5 with
// an end of 1 passes.
bool isValidEllipse(const TyGeVector3d& normal, const TyGeVector3d& majorAxis, double ratio, double startAngle,
                    double endAngle)
{
    if (!isFinite(normal) || !isFinite(majorAxis) || normal.isZeroLength() || majorAxis.isZeroLength())
        return false;
    if (!normal.isPerpendicularTo(majorAxis))
        return false;
    return isValidRatio(ratio) && std::isfinite(startAngle) && std::isfinite(endAngle);
}

// The parameter of a geometric angle, on the same turn as the angle.
double paramOfAngle(double angle, double ratio)
{
    // With a major radius of 1 the point at parameter t is (cos t, ratio * sin t), so tan t =
    // sin(angle) / (ratio * cos(angle)). For a ratio of 0.5 and an angle of pi/4 this gives
    // atan2(0.707, 0.354), about 1.107.
    const double param = std::atan2(std::sin(angle), ratio * std::cos(angle));
    // atan2 answers between -pi and pi, so whole turns are added back. An angle of 3*pi/2 gives
    // -pi/2, the difference is one turn, and the result is 3*pi/2. Angle and parameter share a
    // quadrant, so the rounding cannot pick the wrong turn.
    return param + kFullTurn * std::round((angle - param) / kFullTurn);
}

}

// The length of mMajorAxis is the major radius, and mNormal has unit length. The defaults describe
// a full circle of radius 1 in a plane parallel to XY.
struct TyDbEllipse::Imp {
    TyGePoint3d mCenter;
    TyGeVector3d mNormal = TyGeVector3d::kZAxis;
    TyGeVector3d mMajorAxis = TyGeVector3d::kXAxis;
    double mRadiusRatio = 1.0;
    double mStartAngle = 0.0;
    double mEndAngle = kFullTurn;
};

TyDbEllipse::TyDbEllipse() : mpImp(new Imp) {}

TyDbEllipse::~TyDbEllipse()
{
    delete mpImp;
}

// The check comes before assertWriteEnabled, so refused input changes nothing. The normal may have
// any nonzero length, since it is normalised when stored.
Tyrn::ErrorStatus TyDbEllipse::set(const TyGePoint3d& center, const TyGeVector3d& unitNormal,
                                   const TyGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle)
{
    if (!isValidEllipse(unitNormal, majorAxis, radiusRatio, startAngle, endAngle))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mCenter = center;
    mpImp->mNormal = unitNormal.normal();
    mpImp->mMajorAxis = majorAxis;
    mpImp->mRadiusRatio = radiusRatio;
    mpImp->mStartAngle = startAngle;
    mpImp->mEndAngle = endAngle;
    return Tyrn::eOk;
}

TyGePoint3d TyDbEllipse::center() const
{
    assertReadEnabled();
    return mpImp->mCenter;
}

Tyrn::ErrorStatus TyDbEllipse::setCenter(const TyGePoint3d& center)
{
    assertWriteEnabled();
    mpImp->mCenter = center;
    return Tyrn::eOk;
}

TyGeVector3d TyDbEllipse::normal() const
{
    assertReadEnabled();
    return mpImp->mNormal;
}

TyGeVector3d TyDbEllipse::majorAxis() const
{
    assertReadEnabled();
    return mpImp->mMajorAxis;
}

TyGeVector3d TyDbEllipse::minorAxis() const
{
    assertReadEnabled();
    // The normal is a unit vector perpendicular to the major axis, so the cross product has the
    // major axis's length. Normal Z, major axis (4,0,0) and ratio 0.5 give (0,4,0) * 0.5 =
    // (0,2,0).
    return mpImp->mNormal.crossProduct(mpImp->mMajorAxis) * mpImp->mRadiusRatio;
}

double TyDbEllipse::radiusRatio() const
{
    assertReadEnabled();
    return mpImp->mRadiusRatio;
}

Tyrn::ErrorStatus TyDbEllipse::setRadiusRatio(double ratio)
{
    if (!isValidRatio(ratio))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mRadiusRatio = ratio;
    return Tyrn::eOk;
}

double TyDbEllipse::startAngle() const
{
    assertReadEnabled();
    return mpImp->mStartAngle;
}

double TyDbEllipse::endAngle() const
{
    assertReadEnabled();
    return mpImp->mEndAngle;
}

Tyrn::ErrorStatus TyDbEllipse::setStartAngle(double angle)
{
    assertWriteEnabled();
    mpImp->mStartAngle = angle;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbEllipse::setEndAngle(double angle)
{
    assertWriteEnabled();
    mpImp->mEndAngle = angle;
    return Tyrn::eOk;
}

// The tolerance lets a sweep that misses a full turn only by rounding still count as closed.
bool TyDbEllipse::isClosed() const
{
    assertReadEnabled();
    return tydbSweepAngle(mpImp->mStartAngle, mpImp->mEndAngle) >= kFullTurn - TyGeContext::gTol.equalVector();
}

// The curve is allocated here and no pointer to it is kept, so the caller has to delete it. The
// tolerance is not used, as the elliptical arc represents the shape directly.
Tyrn::ErrorStatus TyDbEllipse::getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol&) const
{
    assertReadEnabled();
    // The division below needs a major axis of nonzero length, which isValidEllipse demands.
    const double majorRadius = mpImp->mMajorAxis.length();
    const TyGeVector3d majorDirection = mpImp->mMajorAxis / majorRadius;
    const TyGeVector3d minorDirection = mpImp->mNormal.crossProduct(majorDirection);
    const double startParam = paramOfAngle(mpImp->mStartAngle, mpImp->mRadiusRatio);
    const double sweptEnd = tydbSweptEndAngle(mpImp->mStartAngle, mpImp->mEndAngle);
    // A closed ellipse gets exactly one turn from its start parameter, so that rounding in the
    // angle conversion leaves no gap between the ends.
    const double endParam = isClosed() ? startParam + kFullTurn : paramOfAngle(sweptEnd, mpImp->mRadiusRatio);
    pCurve = new TyGeEllipArc3d(mpImp->mCenter, majorDirection, minorDirection, majorRadius,
                                majorRadius * mpImp->mRadiusRatio, startParam, endParam);
    return Tyrn::eOk;
}

// The matrix keeps angles (it is a similarity), so the angles stay; the normal is taken so that
// the ellipse still turns counterclockwise from the major axis to the minor one.
Tyrn::ErrorStatus TyDbEllipse::subTransformBy(const TyGeMatrix3d& transform)
{
    // The factor is filled by the test but not needed afterwards: the mapped major axis carries
    // the scale and the ratio is unchanged. Scaling by 3 takes major axis (2,0,0) to (6,0,0), and
    // with ratio 0.5 the minor radius goes from 1 to 3.
    double factor = 0.0;
    if (!tydbIsSimilarity(transform, factor))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    const TyGeVector3d majorDirection = mpImp->mMajorAxis.normal();
    mpImp->mNormal = tydbMappedNormal(transform, majorDirection, mpImp->mNormal.crossProduct(majorDirection));
    mpImp->mMajorAxis = tydbMapVector(transform, mpImp->mMajorAxis);
    mpImp->mCenter.transformBy(transform);
    return Tyrn::eOk;
}

// The order of these writes is the format: dwgInFields reads the same fields in the same sequence,
// so the two must change together.
Tyrn::ErrorStatus TyDbEllipse::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDwgOutClassVersion(pFiler);
    pFiler->writePoint3d(mpImp->mCenter);
    pFiler->writeVector3d(mpImp->mNormal);
    pFiler->writeVector3d(mpImp->mMajorAxis);
    pFiler->writeDouble(mpImp->mRadiusRatio);
    tydbDwgOutAngles(pFiler, mpImp->mStartAngle, mpImp->mEndAngle);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbEllipse::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    TyGePoint3d center;
    TyGeVector3d normal;
    TyGeVector3d majorAxis;
    double ratio = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    pFiler->readPoint3d(&center);
    pFiler->readVector3d(&normal);
    pFiler->readVector3d(&majorAxis);
    pFiler->readDouble(&ratio);
    tydbDwgInAngles(pFiler, startAngle, endAngle);
    // The filer's status is tested before the values, because after a failed read the locals may
    // still hold their zeros and the caller would get eInvalidInput instead of the real error.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!isValidEllipse(normal, majorAxis, ratio, startAngle, endAngle))
        return Tyrn::eInvalidInput;
    // Nothing is stored before this point. From here on there is no failing return, so the base
    // part and the ellipse's fields change together.
    storeHostPart(hostPart);
    mpImp->mCenter = center;
    mpImp->mNormal = tydbUnitNormal(normal);
    mpImp->mMajorAxis = majorAxis;
    mpImp->mRadiusRatio = ratio;
    mpImp->mStartAngle = startAngle;
    mpImp->mEndAngle = endAngle;
    return Tyrn::eOk;
}

// The major axis goes before the normal here, the reverse of the DWG order. dxfInFields asks for
// the groups in this same order.
Tyrn::ErrorStatus TyDbEllipse::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, u"TyDbEllipse");
    pFiler->writePoint3d(TyDb::kDxfXCoord, mpImp->mCenter);
    pFiler->writeVector3d(kMajorAxisGroup, mpImp->mMajorAxis);
    pFiler->writeVector3d(kNormalGroup, mpImp->mNormal);
    pFiler->writeDouble(kRatioGroup, mpImp->mRadiusRatio);
    tydbDxfOutAngles(pFiler, kStartAngleGroup, kEndAngleGroup, mpImp->mStartAngle, mpImp->mEndAngle);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbEllipse::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, u"TyDbEllipse"); es != Tyrn::eOk)
        return es;
    TyGePoint3d center;
    TyGeVector3d majorAxis;
    TyGeVector3d normal;
    double ratio = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, TyDb::kDxfXCoord, center); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInVector(pFiler, kMajorAxisGroup, majorAxis); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInVector(pFiler, kNormalGroup, normal); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kRatioGroup, ratio); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInAngles(pFiler, kStartAngleGroup, kEndAngleGroup, startAngle, endAngle);
        es != Tyrn::eOk)
        return es;
    if (!isValidEllipse(normal, majorAxis, ratio, startAngle, endAngle))
        return Tyrn::eInvalidInput;
    storeHostPart(hostPart);
    mpImp->mCenter = center;
    // The check accepts a normal of any nonzero length, while minorAxis and getGeCurve rely on
    // unit length, so it is normalised on the way in.
    mpImp->mNormal = tydbUnitNormal(normal);
    mpImp->mMajorAxis = majorAxis;
    mpImp->mRadiusRatio = ratio;
    mpImp->mStartAngle = startAngle;
    mpImp->mEndAngle = endAngle;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbEllipse::copyFrom(const TyRxObject* pOther)
{
    // The base copy goes first because the cast below is dereferenced untested and relies on an
    // object of an unrelated class having been refused already. The values are then copied, not
    // the pointer, so each ellipse keeps its own Imp.
    if (const Tyrn::ErrorStatus es = TyDbCurve::copyFrom(pOther); es != Tyrn::eOk)
        return es;
    *mpImp = *TyDbEllipse::cast(pOther)->mpImp;
    return Tyrn::eOk;
}
