#pragma once
// The straight 3D curves of the geometry library: the unbounded line and the line segment,
// with their common base. A line's parameter t gives point + t * direction; a segment runs from
// its start (parameter 0) to its end (parameter 1).
#include "TyHostExport.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeVector3d.h"

class TYHOST_EXPORT TyGeLinearEnt3d : public TyGeCurve3d {
public:
    bool isKindOf(TyGe::EntityId kind) const override;

    virtual TyGePoint3d pointOnLine() const = 0;
    // Not normalised: a segment's direction runs from its start to its end.
    virtual TyGeVector3d direction() const = 0;
    // Distance from `point` to the nearest point of the entity.
    virtual double distanceTo(const TyGePoint3d& point) const = 0;

protected:
    TyGeLinearEnt3d() = default;
};

class TYHOST_EXPORT TyGeLine3d : public TyGeLinearEnt3d {
public:
    TyGeLine3d();   // the x axis
    TyGeLine3d(const TyGePoint3d& point, const TyGeVector3d& direction);

    TyGe::EntityId type() const override { return TyGe::kLine3d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity3d* copy() const override;
    TyGeEntity3d& transformBy(const TyGeMatrix3d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint3d evalPoint(double param) const override;
    bool isClosed(const TyGeTol& tol = TyGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tolerance = 1e-12) const override;
    TyGeBoundBlock3d orthoBoundBlock() const override;

    TyGePoint3d pointOnLine() const override { return mPoint; }
    TyGeVector3d direction() const override { return mDirection; }
    double distanceTo(const TyGePoint3d& point) const override;
    TyGeLine3d& set(const TyGePoint3d& point, const TyGeVector3d& direction);

private:
    TyGePoint3d mPoint;
    TyGeVector3d mDirection;
};

class TYHOST_EXPORT TyGeLineSeg3d : public TyGeLinearEnt3d {
public:
    TyGeLineSeg3d();   // from the origin to (1, 0, 0)
    TyGeLineSeg3d(const TyGePoint3d& start, const TyGePoint3d& end);

    TyGe::EntityId type() const override { return TyGe::kLineSeg3d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity3d* copy() const override;
    TyGeEntity3d& transformBy(const TyGeMatrix3d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint3d evalPoint(double param) const override;
    double length(double fromParam, double toParam, double tolerance = 1e-12) const override;
    TyGeBoundBlock3d orthoBoundBlock() const override;

    TyGePoint3d pointOnLine() const override { return mStart; }
    TyGeVector3d direction() const override { return mEnd - mStart; }
    bool isOn(const TyGePoint3d& point, const TyGeTol& tol = TyGeContext::gTol) const override;
    double distanceTo(const TyGePoint3d& point) const override;
    TyGeLineSeg3d& set(const TyGePoint3d& start, const TyGePoint3d& end);

    const TyGePoint3d& startPoint() const { return mStart; }
    const TyGePoint3d& endPoint() const { return mEnd; }
    TyGePoint3d midPoint() const;

private:
    TyGePoint3d mStart;
    TyGePoint3d mEnd;
};
