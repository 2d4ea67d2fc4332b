/*
 * Keeps an axis-aligned box as its least and greatest corner. Setting it sorts the two given
 * corners coordinate by coordinate, extending it only moves the corners outwards, and transforming
 * it builds a new box around the moved corners.
 */
#include "ge/TyGeBoundBlock3d.h"

#include "ge/TyGeMatrix3d.h"

#include <algorithm>

TyGeBoundBlock3d::TyGeBoundBlock3d(const TyGePoint3d& corner1, const TyGePoint3d& corner2)
{
    set(corner1, corner2);
}

bool TyGeBoundBlock3d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kBoundBlock3d || TyGeEntity3d::isKindOf(kind);
}

TyGeEntity3d* TyGeBoundBlock3d::copy() const
{
    return new TyGeBoundBlock3d(*this);
}

TyGeEntity3d& TyGeBoundBlock3d::transformBy(const TyGeMatrix3d& m)
{
    // Built apart from this block, because all eight corners are read from the old extremes. The
    // result encloses the moved box and may be larger: a unit square turned by 45 degrees becomes
    // about 1.414 wide, and turning it back gives 2, not 1.
    TyGeBoundBlock3d result;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the counter choose between least and greatest: corner 5 is greatest x,
        // least y, greatest z.
        TyGePoint3d p((corner & 1) ? mMax.x : mMin.x, (corner & 2) ? mMax.y : mMin.y, (corner & 4) ? mMax.z : mMin.z);
        p.transformBy(m);
        if (corner == 0)
            result.set(p, p);
        else
            result.extend(p);
    }
    *this = result;
    return *this;
}

void TyGeBoundBlock3d::getMinMaxPoints(TyGePoint3d& minPoint, TyGePoint3d& maxPoint) const
{
    minPoint = mMin;
    maxPoint = mMax;
}

TyGeBoundBlock3d& TyGeBoundBlock3d::set(const TyGePoint3d& corner1, const TyGePoint3d& corner2)
{
    for (int k = 0; k < 3; ++k) {
        // Corners (3,0,5) and (1,2,4) give (1,0,4) and (3,2,5).
        mMin[k] = std::min(corner1[k], corner2[k]);
        mMax[k] = std::max(corner1[k], corner2[k]);
    }
    return *this;
}

TyGeBoundBlock3d& TyGeBoundBlock3d::extend(const TyGePoint3d& point)
{
    for (int k = 0; k < 3; ++k) {
        mMin[k] = std::min(mMin[k], point[k]);
        mMax[k] = std::max(mMax[k], point[k]);
    }
    return *this;
}

TyGeBoundBlock3d& TyGeBoundBlock3d::extend(const TyGeBoundBlock3d& block)
{
    // Two opposite corners are enough, since each coordinate's extremes lie in them.
    return extend(block.mMin).extend(block.mMax);
}

bool TyGeBoundBlock3d::contains(const TyGePoint3d& point) const
{
    for (int k = 0; k < 3; ++k)
        if (point[k] < mMin[k] || point[k] > mMax[k])
            return false;
    return true;
}
