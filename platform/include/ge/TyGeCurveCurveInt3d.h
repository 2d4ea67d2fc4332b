#pragma once
// The points where two 3D curves meet. Both curves are cut into short chords, chords that pass
// near each other give starting guesses, and each guess is refined on the curves themselves;
// a point counts when the curves come within the point tolerance there. An unbounded line is
// taken over the stretch that faces the other curve; two unbounded lines meet where they cross.
// Curves that overlap along a stretch answer only the isolated points found on it.
#include "TyHostExport.h"
#include "ge/TyGeContext.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeTol.h"

#include <vector>

class TyGeCurve3d;

class TYHOST_EXPORT TyGeCurveCurveInt3d {
public:
    TyGeCurveCurveInt3d(const TyGeCurve3d& curve1, const TyGeCurve3d& curve2, const TyGeTol& tol = TyGeContext::gTol);

    int numIntPoints() const { return int(mPoints.size()); }
    // The point on the first curve; its parameters on both curves (on an unbounded line taken
    // over a stretch, the stretch's from 0 to 1).
    TyGePoint3d intPoint(int index) const { return mPoints[index].point; }
    void getIntParams(int index, double& param1, double& param2) const;

    struct Intersection {
        TyGePoint3d point;
        double param1;
        double param2;
    };

private:
    std::vector<Intersection> mPoints;
};
