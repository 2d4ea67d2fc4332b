#include "TyHvSymbolSnaps.h"

#include "ge/TyGeMatrix3d.h"
#include "ge/TyGeVector3d.h"

#include <algorithm>

namespace {

constexpr int kEndSnap = 1;
constexpr int kMidSnap = 2;
constexpr int kPerpendicularSnap = 8;
constexpr int kNearestSnap = 10;

// The point of the line through a and b (parameter unbounded, or kept to the segment) closest
// to the line through `point` along `direction` (a zero direction: closest to the point).
TyGePoint3d closestOnLine(const TyGePoint3d& a, const TyGePoint3d& b, const TyGePoint3d& point,
                          const TyGeVector3d& direction, bool keepToSegment)
{
    const TyGeVector3d along = b - a;
    TyGeVector3d offset = point - a;
    TyGeVector3d axis = along;
    if (!direction.isZeroLength()) {
        // Seen along the direction: both the segment and the point projected onto the plane
        // across it.
        const TyGeVector3d view = TyGeVector3d(direction).normalize();
        axis = along - view * along.dotProduct(view);
        offset = offset - view * offset.dotProduct(view);
    }
    const double lengthSqrd = axis.dotProduct(axis);
    double t = lengthSqrd > 0 ? offset.dotProduct(axis) / lengthSqrd : 0.0;
    if (keepToSegment)
        t = std::clamp(t, 0.0, 1.0);
    return a + along * t;
}

}

void tyhvAppendSegmentSnaps(int osnapMode, const TyGePoint3d& a, const TyGePoint3d& b, const TyGePoint3d& pickPoint,
                            const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                            TyGePoint3dArray& snapPoints)
{
    switch (osnapMode) {
    case kEndSnap:
        snapPoints.append(a);
        snapPoints.append(b);
        return;
    case kMidSnap:
        snapPoints.append(TyGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2));
        return;
    case kPerpendicularSnap: {
        if (a.isEqualTo(b)) {
            snapPoints.append(a);
            return;
        }
        const TyGePoint3d foot = closestOnLine(a, b, lastPoint, TyGeVector3d(), false);
        if (!foot.isEqualTo(lastPoint))
            snapPoints.append(foot);
        return;
    }
    case kNearestSnap: {
        if (a.isEqualTo(b)) {
            snapPoints.append(a);
            return;
        }
        const TyGeVector3d view(viewTransform(2, 0), viewTransform(2, 1), viewTransform(2, 2));
        snapPoints.append(closestOnLine(a, b, pickPoint, view, true));
        return;
    }
    default:
        return;
    }
}
