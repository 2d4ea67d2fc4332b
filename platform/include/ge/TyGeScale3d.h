/*
 * Holds three independent signed factors that start at 1, so a default scale changes nothing.
 * Products combine factor by factor, and comparisons apply the vector tolerance to each factor in
 * turn.
 */
#pragma once
// Scale factors along the three coordinate axes, as block references and matrices carry them.
#include "TyHostExport.h"
#include "ge/TyGeContext.h"

#include <cmath>

class TYHOST_EXPORT TyGeScale3d {
public:
    constexpr TyGeScale3d() = default;
    // Explicit, so a plain number never turns into a scale unasked.
    constexpr explicit TyGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
    constexpr TyGeScale3d(double xFactor, double yFactor, double zFactor) : sx(xFactor), sy(yFactor), sz(zFactor) {}

    static const TyGeScale3d kIdentity;

    TyGeScale3d& set(double xFactor, double yFactor, double zFactor) { sx = xFactor; sy = yFactor; sz = zFactor; return *this; }
    bool isProportional(const TyGeTol& tol = TyGeContext::gTol) const
    {
        // Only neighbouring factors are compared, so sx and sz may differ by up to two tolerances.
        // Signs count: (1, 1, -1) is not proportional.
        return std::fabs(sx - sy) <= tol.equalVector() && std::fabs(sy - sz) <= tol.equalVector();
    }
    bool isEqualTo(const TyGeScale3d& s, const TyGeTol& tol = TyGeContext::gTol) const
    {
        return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector()
            && std::fabs(sz - s.sz) <= tol.equalVector();
    }

    // Mirrorings cancel: (2, 1, -1) times (3, 1, -1) is (6, 1, 1).
    TyGeScale3d operator*(const TyGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
    TyGeScale3d operator*(double factor) const { return {sx * factor, sy * factor, sz * factor}; }
    bool operator==(const TyGeScale3d& s) const { return isEqualTo(s); }
    bool operator!=(const TyGeScale3d& s) const { return !isEqualTo(s); }
    double operator[](int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
    // Writes through to the factor; an index other than 0 or 1 reaches sz.
    double& operator[](int i) { return i == 0 ? sx : (i == 1 ? sy : sz); }

    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
};
