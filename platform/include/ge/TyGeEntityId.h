#pragma once
// The kinds of the geometry library's entities: what `type()` answers and `isKindOf` tests.
// The numbers are the host's and travel in exchange streams, so they never change.
#include <cstdint>

namespace TyGe {
enum EntityId : int32_t {
    kEntity2d = 0,
    kEntity3d = 1,
    kBoundBlock3d = 5,
    kCircArc2d = 10,
    kCircArc3d = 11,
    kCurve2d = 14,
    kCurve3d = 15,
    kEllipArc2d = 16,
    kEllipArc3d = 17,
    kLine2d = 18,
    kLine3d = 19,
    kLinearEnt2d = 20,
    kLinearEnt3d = 21,
    kLineSeg2d = 22,
    kLineSeg3d = 23,
    kPolyline2d = 34,
    kNurbCurve2d = 36,
    kPolyline3d = 40,
    kNurbCurve3d = 42,
    kCompositeCrv3d = 44,
};
}
