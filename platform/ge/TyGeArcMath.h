#pragma once
// Shared arithmetic of the library's arcs: folding an angle pair into one turn at most, and the
// exact box of a trigonometric arc.
#include "ge/TyGeBoundBlock3d.h"
#include "ge/TyGeContext.h"
#include "ge/TyGeVector3d.h"

#include <cmath>
#include <numbers>

namespace TyGeArcMath {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The vector made of unit length; one that is so already (as every axis read back from a stream
// is) is taken as it stands, which spares the square root.
inline TyGeVector3d unit(const TyGeVector3d& v)
{
    constexpr double kUnitLengthSqrdTolerance = 1e-15;
    if (std::fabs(v.lengthSqrd() - 1.0) <= kUnitLengthSqrdTolerance)
        return v;
    return v.normal();
}

// Moves `endAngle` by whole turns so that it lies above `startAngle` by at most one turn; an
// equal pair stays a point, not a full turn. A pair whole turns apart within the tolerance is a
// full turn: start + 2 pi rounds to an end a hair beyond one turn for many starts, and folding
// that hair away would leave a point of what was a whole circle.
inline void foldAngles(double startAngle, double& endAngle)
{
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle))
        return;
    double sweep = endAngle - startAngle;
    if (sweep >= 0.0 && sweep <= kTwoPi)
        return;
    sweep = std::fmod(sweep, kTwoPi);
    if (sweep < 0.0)
        sweep += kTwoPi;
    if (sweep <= TyGeContext::gTol.equalVector())
        sweep = kTwoPi;
    endAngle = startAngle + sweep;
}

// The remainder of fmod(x, 2 pi), bit for bit, without the call for an x within a turn of
// zero: fmod gives such an x as it stands, and it is exact, as is the one subtraction of a turn
// from a y between one and two turns (the two lie within a factor of two of each other).
inline double remainderOfTurns(double x)
{
    if (std::fabs(x) < kTwoPi)
        return x;
    if (x >= kTwoPi && x < 2.0 * kTwoPi)
        return x - kTwoPi;
    return std::fmod(x, kTwoPi);
}

// The box of center + cos t * u + sin t * v for t from `startAngle` to `endAngle`: the ends,
// and per coordinate the two angles where that coordinate turns, when they lie in the sweep.
inline TyGeBoundBlock3d trigArcBox(const TyGePoint3d& center, const TyGeVector3d& u, const TyGeVector3d& v,
                                   double startAngle, double endAngle)
{
    auto at = [&](double t) { return center + u * std::cos(t) + v * std::sin(t); };
    TyGeBoundBlock3d box(at(startAngle), at(endAngle));
    for (int k = 0; k < 3; ++k) {
        double turn = std::atan2(v[k], u[k]);
        for (double extreme : {turn, turn + std::numbers::pi}) {
            double t = startAngle + remainderOfTurns(remainderOfTurns(extreme - startAngle) + kTwoPi);
            if (t <= endAngle)
                box.extend(at(t));
        }
    }
    return box;
}

}
