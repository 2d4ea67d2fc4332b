#pragma once
// The base of the geometry library's 2D curves: a point of the plane for every parameter of an
// interval, with the queries every curve answers.
#include "TyHostExport.h"
#include "ge/TyGeArrays.h"
#include "ge/TyGeEntity2d.h"
#include "ge/TyGeInterval.h"
#include "ge/TyGePoint2d.h"

class TYHOST_EXPORT TyGeCurve2d : public TyGeEntity2d {
public:
    ~TyGeCurve2d() override;

    bool isKindOf(TyGe::EntityId kind) const override;

    virtual void getInterval(TyGeInterval& interval) const = 0;
    virtual TyGePoint2d evalPoint(double param) const = 0;
    // The end points of a curve whose interval is bounded on that side.
    bool hasStartPoint(TyGePoint2d& point) const;
    bool hasEndPoint(TyGePoint2d& point) const;
    // Closed when the interval is bounded and the two ends meet within the point tolerance.
    virtual bool isClosed(const TyGeTol& tol = TyGeContext::gTol) const;

protected:
    TyGeCurve2d() = default;
    TyGeCurve2d(const TyGeCurve2d&) = default;
    TyGeCurve2d& operator=(const TyGeCurve2d&) = default;
};
