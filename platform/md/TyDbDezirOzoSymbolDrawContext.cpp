/*
 * Converts between bulge values and arcs in the xy plane. A positive bulge runs counterclockwise
 * from the first point to the second and bows to the right of the chord; a negative one mirrors
 * this. getCurve builds on getArcData, while getNewBulge goes the other way, from three points to
 * a bulge. The z coordinates of the inputs do not enter the arc calculations.
 */
#include "md/TyDbDezirOzoSymbolDrawContext.h"

#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeVector3d.h"

#include <cmath>
#include <numbers>

namespace {

// Serves as a length limit for chords and, in getNewBulge, as a limit on a cross product.
constexpr double kCoincident = 1e-10;

struct Chord {
    TyGePoint3d mMid;
    TyGeVector3d mLeftNormal;
    double mLength = 0.0;
};

// The chord of a segment in the xy plane; false for coincident points.
bool chordOf(const TyGePoint3d& p0, const TyGePoint3d& p1, Chord& chord)
{
    const TyGeVector3d c(p1.x - p0.x, p1.y - p0.y, 0.0);
    chord.mLength = c.length();
    // On failure only mLength has been set, so callers must not use the midpoint or normal.
    if (chord.mLength <= kCoincident)
        return false;
    chord.mMid.set((p0.x + p1.x) / 2, (p0.y + p1.y) / 2, 0.0);
    chord.mLeftNormal.set(-c.y / chord.mLength, c.x / chord.mLength, 0.0);
    return true;
}

double angleAbout(const TyGePoint3d& center, const TyGePoint3d& point)
{
    return std::atan2(point.y - center.y, point.x - center.x);
}

// The counterclockwise sweep from one angle to another, in [0, 2 pi).
double sweepBetween(double from, double to)
{
    // fmod keeps the sign of its first argument, so a negative remainder is moved up by one turn.
    double sweep = std::fmod(to - from, 2 * std::numbers::pi);
    return sweep < 0 ? sweep + 2 * std::numbers::pi : sweep;
}

}

// Returns null for coincident points, a line segment for a nearly zero bulge and otherwise an arc.
// The caller owns the result.
TyGeCurve3d* TyDbDezirOzoSymbolDrawContext::getCurve(const TyGePoint3d& p0, const TyGePoint3d& p1, double bulge)
{
    Chord chord;
    if (!chordOf(p0, p1, chord))
        return nullptr;
    TyGePoint3d center;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool counterClockwise = true;
    if (!getArcData(bulge, p0, p1, center, radius, startAngle, endAngle, counterClockwise))
        return new TyGeLineSeg3d(p0, p1);
    // The arc is built counterclockwise about +Z, so a clockwise one is described from its other
    // end.
    if (!counterClockwise)
        std::swap(startAngle, endAngle);
    // atan2 jumps at pi; angles pi and 0 become pi and 2 pi, the lower half circle.
    if (endAngle < startAngle)
        endAngle += 2 * std::numbers::pi;
    return new TyGeCircArc3d(center, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, radius, startAngle, endAngle);
}

bool TyDbDezirOzoSymbolDrawContext::getArcData(double bulge, const TyGePoint3d& p0, const TyGePoint3d& p1,
                                               TyGePoint3d& center, double& radius, double& startAngle,
                                               double& endAngle, bool& isCounterClockwise)
{
    Chord chord;
    if (std::fabs(bulge) < kStraightBulge || !chordOf(p0, p1, chord))
        return false;
    // From (0,0) to (2,0) with bulge 1, the radius is 1, the arc's midpoint (1,-1) and the centre
    // (1,0).
    const double arcRadius = chord.mLength * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    const TyGePoint3d arcMid = chord.mMid - chord.mLeftNormal * (bulge * chord.mLength / 2);
    center = arcMid + chord.mLeftNormal * (bulge > 0 ? arcRadius : -arcRadius);
    radius = arcRadius;
    startAngle = angleAbout(center, p0);
    endAngle = angleAbout(center, p1);
    isCounterClockwise = bulge > 0;
    return true;
}

Tyrn::ErrorStatus TyDbDezirOzoSymbolDrawContext::getArcMidPoint(double bulge, const TyGePoint3d& p0,
                                                                const TyGePoint3d& p1, TyGePoint3d& midPoint)
{
    Chord chord;
    if (!chordOf(p0, p1, chord))
        return Tyrn::eInvalidInput;
    const double sagitta = std::fabs(bulge) < kStraightBulge ? 0.0 : bulge * chord.mLength / 2;
    midPoint = chord.mMid - chord.mLeftNormal * sagitta;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDezirOzoSymbolDrawContext::getNewBulge(const TyGePoint3d& start, const TyGePoint3d& mid,
                                                             const TyGePoint3d& end, double& bulge)
{
    const double ax = mid.x - start.x;
    const double ay = mid.y - start.y;
    const double bx = end.x - start.x;
    const double by = end.y - start.y;
    // Twice the signed area of the triangle: near zero for collinear or repeated points, which
    // define no circle.
    const double turn = ax * by - ay * bx;
    if (std::fabs(turn) <= kCoincident)
        return Tyrn::eInvalidInput;
    // The circle through the three points, centred relative to the start.
    const double d = 2 * turn;
    const double a2 = ax * ax + ay * ay;
    const double b2 = bx * bx + by * by;
    const TyGePoint3d center(start.x + (by * a2 - ay * b2) / d, start.y + (ax * b2 - bx * a2) / d, 0.0);
    const double from = angleAbout(center, start);
    const double to = angleAbout(center, end);
    // Start, mid and end turn left along an arc that runs counterclockwise.
    const bool counterClockwise = turn > 0;
    const double sweep = counterClockwise ? sweepBetween(from, to) : -sweepBetween(to, from);
    // The bulge is the tangent of a quarter of the sweep: (0,0), (1,-1), (2,0) sweep pi and give
    // 1.
    bulge = std::tan(sweep / 4);
    return Tyrn::eOk;
}
