#pragma once
// An axis-aligned box of the geometry library: the extents of entities. A box made without
// corners is the default block, both corners at the origin.
#include "TyHostExport.h"
#include "ge/TyGeEntity3d.h"
#include "ge/TyGePoint3d.h"

class TYHOST_EXPORT TyGeBoundBlock3d : public TyGeEntity3d {
public:
    TyGeBoundBlock3d() = default;
    // The box spanned by two opposite corners, in any order.
    TyGeBoundBlock3d(const TyGePoint3d& corner1, const TyGePoint3d& corner2);

    TyGe::EntityId type() const override { return TyGe::kBoundBlock3d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity3d* copy() const override;
    // The box of the eight transformed corners.
    TyGeEntity3d& transformBy(const TyGeMatrix3d& m) override;

    void getMinMaxPoints(TyGePoint3d& minPoint, TyGePoint3d& maxPoint) const;
    const TyGePoint3d& minPoint() const { return mMin; }
    const TyGePoint3d& maxPoint() const { return mMax; }
    TyGeBoundBlock3d& set(const TyGePoint3d& corner1, const TyGePoint3d& corner2);
    // Grows the box, per coordinate, so that it holds `point` / the other box.
    TyGeBoundBlock3d& extend(const TyGePoint3d& point);
    TyGeBoundBlock3d& extend(const TyGeBoundBlock3d& block);
    bool contains(const TyGePoint3d& point) const;

private:
    TyGePoint3d mMin;
    TyGePoint3d mMax;
};
