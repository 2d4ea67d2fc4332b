#pragma once
// An axis-aligned box given by its minimum and maximum corners: the geometric extents of
// entities. The empty box has its minimum at (1e20, 1e20, 1e20) and its maximum at
// (-1e20, -1e20, -1e20), so that the first point or box added sets both corners.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"

class TyGeMatrix3d;

class TYHOST_EXPORT TyDbExtents {
public:
    // The empty box.
    TyDbExtents();
    // The box of the two corners, each coordinate ordered; never empty.
    TyDbExtents(const TyGePoint3d& corner1, const TyGePoint3d& corner2);

    const TyGePoint3d& minPoint() const { return mMin; }
    const TyGePoint3d& maxPoint() const { return mMax; }
    // Whether some coordinate of the minimum lies above that of the maximum (the empty box).
    bool isEmpty() const;

    // Takes both corners as they are. eInvalidExtents when a coordinate of minPoint is above
    // that of maxPoint; the box is then unchanged.
    Tyrn::ErrorStatus set(const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint);
    // Grows the box to hold the point.
    void addPoint(const TyGePoint3d& point);
    // Grows the box to hold the other box; an empty one changes nothing.
    void addExt(const TyDbExtents& other);
    // The box of the eight transformed corners; the empty box stays empty.
    void transformBy(const TyGeMatrix3d& transform);

    static constexpr double kEmptyCoordinate = 1e20;

private:
    TyGePoint3d mMin;
    TyGePoint3d mMax;
};
