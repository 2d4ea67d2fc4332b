#pragma once
// A chain of bounded 3D curves that it owns, run one after the other: parameter i + s (s from
// 0 to 1) is the point at fraction s of curve i's own interval, so the interval runs from 0 to
// the number of curves.
#include "TyHostExport.h"
#include "ge/TyGeCurve3d.h"

class TYHOST_EXPORT TyGeCompositeCurve3d : public TyGeCurve3d {
public:
    TyGeCompositeCurve3d() = default;
    TyGeCompositeCurve3d(const TyGeCompositeCurve3d& other);
    TyGeCompositeCurve3d& operator=(const TyGeCompositeCurve3d& other);
    ~TyGeCompositeCurve3d() override;

    TyGe::EntityId type() const override { return TyGe::kCompositeCrv3d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity3d* copy() const override;
    TyGeEntity3d& transformBy(const TyGeMatrix3d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint3d evalPoint(double param) const override;
    double length(double fromParam, double toParam, double tolerance = 1e-12) const override;
    TyGeBoundBlock3d orthoBoundBlock() const override;

    // Replaces the chain by copies of `curves`. Refused (false, chain unchanged) when a curve is
    // null or unbounded.
    bool setCurveList(const TyArray<const TyGeCurve3d*>& curves);
    // Replaces the chain by `curves` and takes them over, leaving `curves` empty; refused like
    // setCurveList, and then the caller keeps them.
    bool adoptCurveList(TyArray<TyGeCurve3d*>& curves);
    // The curves of the chain, owned by it.
    const TyArray<TyGeCurve3d*>& curveList() const { return mCurves; }
    int numCurves() const { return mCurves.length(); }

private:
    void clear();
    // The curve holding `param` and that curve's own parameter for it.
    const TyGeCurve3d* locate(double param, double& localParam) const;

    TyArray<TyGeCurve3d*> mCurves;
};
