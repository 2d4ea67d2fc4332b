#pragma once
// The host's drawing of the model-documentation symbols (section lines and detail boundaries)
// and the geometry of their bulged segments, shared by both draw contexts.
//
// A segment from p0 to p1 carries a bulge b: straight when |b| < 1e-6, otherwise an arc of
// included angle 4 atan(b), counterclockwise about z from p0 to p1 for b > 0, clockwise for
// b < 0. With the chord c = p1 - p0 of length L and its left normal n (c turned a quarter
// counterclockwise, unit length), the arc's midpoint is (p0 + p1) / 2 - n b L / 2, its radius
// L (1 + b^2) / (4 |b|), and its centre lies from the midpoint along n, by the radius, for a
// positive bulge (against n for a negative one). All geometry lies in the xy plane.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"

class TyGeCurve3d;

class TYHOST_EXPORT TyDbDezirOzoSymbolDrawContext {
public:
    // Below this a bulge is straight.
    static constexpr double kStraightBulge = 1e-6;

    // The segment as a new geometry curve the caller owns: a line segment or a circular arc;
    // null for coincident points.
    static TyGeCurve3d* getCurve(const TyGePoint3d& p0, const TyGePoint3d& p1, double bulge);
    // The arc of a bulged segment: its centre, radius, the angles of p0 and p1 about the centre
    // (from the x axis, counterclockwise) and whether it runs counterclockwise from p0 to p1.
    // False, outputs untouched, for a straight segment or coincident points.
    static bool getArcData(double bulge, const TyGePoint3d& p0, const TyGePoint3d& p1, TyGePoint3d& center,
                           double& radius, double& startAngle, double& endAngle, bool& isCounterClockwise);
    // The midpoint of the segment's arc (of the chord for a straight one); eInvalidInput for
    // coincident points.
    static Tyrn::ErrorStatus getArcMidPoint(double bulge, const TyGePoint3d& p0, const TyGePoint3d& p1,
                                            TyGePoint3d& midPoint);
    // The bulge of the arc from start through mid to end; eInvalidInput, bulge untouched, when
    // the three points are on one line or two of them coincide.
    static Tyrn::ErrorStatus getNewBulge(const TyGePoint3d& start, const TyGePoint3d& mid, const TyGePoint3d& end,
                                         double& bulge);
};
