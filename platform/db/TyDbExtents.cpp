/*
 * Keeps an axis-aligned box as two corners that can grow by points or boxes and be transformed.
 * There is no flag for an empty box: corners out of order on at least one axis mean empty.
 */
#include "db/TyDbExtents.h"

#include "ge/TyGeMatrix3d.h"

#include <algorithm>

namespace {

TyGePoint3d lowerCorner(const TyGePoint3d& a, const TyGePoint3d& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

TyGePoint3d upperCorner(const TyGePoint3d& a, const TyGePoint3d& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

bool isOrdered(const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint)
{
    return minPoint.x <= maxPoint.x && minPoint.y <= maxPoint.y && minPoint.z <= maxPoint.z;
}

}

// The corners start reversed, so the first point added becomes both of them.
TyDbExtents::TyDbExtents()
    : mMin(kEmptyCoordinate, kEmptyCoordinate, kEmptyCoordinate),
      mMax(-kEmptyCoordinate, -kEmptyCoordinate, -kEmptyCoordinate)
{
}

TyDbExtents::TyDbExtents(const TyGePoint3d& corner1, const TyGePoint3d& corner2)
    : mMin(lowerCorner(corner1, corner2)), mMax(upperCorner(corner1, corner2))
{
}

bool TyDbExtents::isEmpty() const
{
    return !isOrdered(mMin, mMax);
}

Tyrn::ErrorStatus TyDbExtents::set(const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint)
{
    // Equal coordinates pass, so a single point is a valid box. Unlike the constructor, this does
    // not sort the corners, and a refusal leaves the box unchanged.
    if (!isOrdered(minPoint, maxPoint))
        return Tyrn::eInvalidExtents;
    mMin = minPoint;
    mMax = maxPoint;
    return Tyrn::eOk;
}

void TyDbExtents::addPoint(const TyGePoint3d& point)
{
    mMin = lowerCorner(mMin, point);
    mMax = upperCorner(mMax, point);
}

void TyDbExtents::addExt(const TyDbExtents& other)
{
    if (other.isEmpty())
        return;
    mMin = lowerCorner(mMin, other.mMin);
    mMax = upperCorner(mMax, other.mMax);
}

void TyDbExtents::transformBy(const TyGeMatrix3d& transform)
{
    // Moving the reversed corners as if they were points would make an empty box look filled.
    if (isEmpty())
        return;
    TyDbExtents moved;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the counter pick x, y and z: corner 5 is maximum x, minimum y,
        // maximum z. All eight are needed, since a rotation can make any of them the outermost.
        TyGePoint3d point((corner & 1) ? mMax.x : mMin.x, (corner & 2) ? mMax.y : mMin.y,
                          (corner & 4) ? mMax.z : mMin.z);
        moved.addPoint(point.transformBy(transform));
    }
    *this = moved;
}
