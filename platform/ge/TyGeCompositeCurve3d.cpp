/*
 * Joins bounded curves into one curve where curve i covers the parameters from i to i + 1,
 * whatever its own interval is. locate turns a chain parameter into a curve and that curve's own
 * parameter, and length does the same for each piece of its range. The composite owns its curves:
 * setCurveList stores copies, adoptCurveList takes over the caller's objects, and clear deletes
 * them.
 */
#include "ge/TyGeCompositeCurve3d.h"

#include "ge/TyGeMatrix3d.h"

#include <algorithm>
#include <cmath>

namespace {

// The chain needs a finite interval from each curve, as paramAt scales a fraction by the
// interval's length.
bool isChainable(const TyGeCurve3d* pCurve)
{
    if (!pCurve)
        return false;
    TyGeInterval interval;
    pCurve->getInterval(interval);
    return interval.isBounded();
}

// A curve's own parameter at fraction `s` of its interval.
double paramAt(const TyGeCurve3d& curve, double s)
{
    TyGeInterval interval;
    curve.getInterval(interval);
    return interval.lowerBound() + interval.length() * s;
}

}

TyGeCompositeCurve3d::TyGeCompositeCurve3d(const TyGeCompositeCurve3d& other) : TyGeCurve3d(other)
{
    mCurves.setPhysicalLength(other.mCurves.length());
    for (const TyGeCurve3d* pCurve : other.mCurves)
        mCurves.append(static_cast<TyGeCurve3d*>(pCurve->copy()));
}

TyGeCompositeCurve3d& TyGeCompositeCurve3d::operator=(const TyGeCompositeCurve3d& other)
{
    if (this == &other)
        return *this;
    // Copying first and swapping afterwards leaves the old curves in the temporary, whose
    // destructor deletes them.
    TyGeCompositeCurve3d copied(other);
    std::swap(mCurves, copied.mCurves);
    return *this;
}

TyGeCompositeCurve3d::~TyGeCompositeCurve3d()
{
    clear();
}

bool TyGeCompositeCurve3d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kCompositeCrv3d || TyGeCurve3d::isKindOf(kind);
}

TyGeEntity3d* TyGeCompositeCurve3d::copy() const
{
    return new TyGeCompositeCurve3d(*this);
}

TyGeEntity3d& TyGeCompositeCurve3d::transformBy(const TyGeMatrix3d& m)
{
    for (TyGeCurve3d* pCurve : mCurves)
        pCurve->transformBy(m);
    return *this;
}

void TyGeCompositeCurve3d::getInterval(TyGeInterval& interval) const
{
    interval.set(0.0, mCurves.length());
}

const TyGeCurve3d* TyGeCompositeCurve3d::locate(double param, double& localParam) const
{
    // Needs a non-empty chain, which evalPoint checks before calling.
    int n = mCurves.length();
    double t = std::clamp(param, 0.0, double(n));
    // The upper limit matters at the very end: with 3 curves, parameter 3 gives index 2 and
    // fraction 1, the end of the last curve. Parameter 1.25 gives index 1 and fraction 0.25, and a
    // joint such as 1 belongs to the curve that starts there.
    int i = std::min(int(std::floor(t)), n - 1);
    localParam = paramAt(*mCurves[i], t - i);
    return mCurves[i];
}

TyGePoint3d TyGeCompositeCurve3d::evalPoint(double param) const
{
    if (mCurves.isEmpty())
        return TyGePoint3d::kOrigin;
    double localParam = 0.0;
    const TyGeCurve3d* pCurve = locate(param, localParam);
    return pCurve->evalPoint(localParam);
}

double TyGeCompositeCurve3d::length(double fromParam, double toParam, double tolerance) const
{
    int n = mCurves.length();
    double a = std::clamp(std::min(fromParam, toParam), 0.0, double(n));
    double b = std::clamp(std::max(fromParam, toParam), 0.0, double(n));
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        // Cuts the range down to the part within curve i. From 0.5 to 2.25, the first curve adds
        // its second half, the next its whole length and the third its first quarter.
        double from = std::max(a, double(i));
        double to = std::min(b, double(i + 1));
        if (to > from)
            total += mCurves[i]->length(paramAt(*mCurves[i], from - i), paramAt(*mCurves[i], to - i), tolerance);
    }
    return total;
}

TyGeBoundBlock3d TyGeCompositeCurve3d::orthoBoundBlock() const
{
    if (mCurves.isEmpty())
        return TyGeBoundBlock3d();
    // Starts from a real box, so that a default one does not take part in the union.
    TyGeBoundBlock3d box = mCurves.first()->orthoBoundBlock();
    for (const TyGeCurve3d* pCurve : mCurves)
        box.extend(pCurve->orthoBoundBlock());
    return box;
}

bool TyGeCompositeCurve3d::setCurveList(const TyArray<const TyGeCurve3d*>& curves)
{
    // Checked before clear, so a refused list leaves the present chain as it was. An empty list
    // passes and empties the chain.
    if (!std::all_of(curves.begin(), curves.end(), isChainable))
        return false;
    clear();
    mCurves.setPhysicalLength(curves.length());
    for (const TyGeCurve3d* pCurve : curves)
        mCurves.append(static_cast<TyGeCurve3d*>(pCurve->copy()));
    return true;
}

bool TyGeCompositeCurve3d::adoptCurveList(TyArray<TyGeCurve3d*>& curves)
{
    if (!std::all_of(curves.begin(), curves.end(), isChainable))
        return false;
    clear();
    // The caller's array comes back empty because clear ran first. On a false return the curves
    // stay in that array and still belong to the caller.
    std::swap(mCurves, curves);
    return true;
}

void TyGeCompositeCurve3d::clear()
{
    for (TyGeCurve3d* pCurve : mCurves)
        delete pCurve;
    mCurves.removeAll();
}
