#pragma once
// The straight 2D curves of the geometry library: the unbounded line and the line segment,
// with their common base. A line's parameter t gives point + t * direction; a segment runs from
// its start (parameter 0) to its end (parameter 1).
#include "TyHostExport.h"
#include "ge/TyGeCurve2d.h"
#include "ge/TyGeVector2d.h"

class TYHOST_EXPORT TyGeLinearEnt2d : public TyGeCurve2d {
public:
    bool isKindOf(TyGe::EntityId kind) const override;

    virtual TyGePoint2d pointOnLine() const = 0;
    // Not normalised: a segment's direction runs from its start to its end.
    virtual TyGeVector2d direction() const = 0;

protected:
    TyGeLinearEnt2d() = default;
};

class TYHOST_EXPORT TyGeLine2d : public TyGeLinearEnt2d {
public:
    TyGeLine2d();   // the x axis
    TyGeLine2d(const TyGePoint2d& point, const TyGeVector2d& direction);

    TyGe::EntityId type() const override { return TyGe::kLine2d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity2d* copy() const override;
    TyGeEntity2d& transformBy(const TyGeMatrix2d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint2d evalPoint(double param) const override;
    bool isClosed(const TyGeTol& tol = TyGeContext::gTol) const override;

    TyGePoint2d pointOnLine() const override { return mPoint; }
    TyGeVector2d direction() const override { return mDirection; }
    TyGeLine2d& set(const TyGePoint2d& point, const TyGeVector2d& direction);

private:
    TyGePoint2d mPoint;
    TyGeVector2d mDirection;
};

class TYHOST_EXPORT TyGeLineSeg2d : public TyGeLinearEnt2d {
public:
    TyGeLineSeg2d();   // from the origin to (1, 0)
    TyGeLineSeg2d(const TyGePoint2d& start, const TyGePoint2d& end);

    TyGe::EntityId type() const override { return TyGe::kLineSeg2d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity2d* copy() const override;
    TyGeEntity2d& transformBy(const TyGeMatrix2d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint2d evalPoint(double param) const override;

    TyGePoint2d pointOnLine() const override { return mStart; }
    TyGeVector2d direction() const override { return mEnd - mStart; }
    TyGeLineSeg2d& set(const TyGePoint2d& start, const TyGePoint2d& end);

    const TyGePoint2d& startPoint() const { return mStart; }
    const TyGePoint2d& endPoint() const { return mEnd; }

private:
    TyGePoint2d mStart;
    TyGePoint2d mEnd;
};
