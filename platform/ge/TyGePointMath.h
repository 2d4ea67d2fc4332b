#pragma once
// A point moved by a matrix: the one arithmetic of TyGePoint3d::transformBy, inline for the
// library's loops that move many points and must move them as a point moves itself. The rows
// are worked out two at a time, each lane with the very operations, in the very order, of a
// row worked out alone: a matrix moves a point to the same bits whichever way it is called.
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGeMovedCurveBoxes.h"
#include "ge/TyGePoint3d.h"

namespace TyGePointMath {

using Pair = double __attribute__((vector_size(16)));

inline TyGeMatrixColumns columnsOf(const TyGeMatrix3d& m)
{
    const auto& e = m.entry;
    TyGeMatrixColumns c;
    for (int col = 0; col < 4; ++col) {
        c.upper[col][0] = e[0][col];
        c.upper[col][1] = e[1][col];
        c.lower[col][0] = e[2][col];
        c.lower[col][1] = e[3][col];
    }
    return c;
}

inline Pair pairOf(const double (&values)[2])
{
    Pair pair;
    __builtin_memcpy(&pair, values, sizeof pair);
    return pair;
}

inline void movePoint(const TyGeMatrixColumns& c, TyGePoint3d& p)
{
    const Pair x = {p.x, p.x};
    const Pair y = {p.y, p.y};
    const Pair z = {p.z, p.z};
    const Pair txy = pairOf(c.upper[0]) * x + pairOf(c.upper[1]) * y + pairOf(c.upper[2]) * z + pairOf(c.upper[3]);
    const Pair tzw = pairOf(c.lower[0]) * x + pairOf(c.lower[1]) * y + pairOf(c.lower[2]) * z + pairOf(c.lower[3]);
    const double w = tzw[1];
    // A perspective matrix divides by w; w of 0 maps to infinity, which no caller can use, so
    // the unprojected coordinates are kept then.
    if (w != 1.0 && w != 0.0) {
        p.set(txy[0] / w, txy[1] / w, tzw[0] / w);
        return;
    }
    p.set(txy[0], txy[1], tzw[0]);
}

inline void movePoint(const TyGeMatrix3d& m, TyGePoint3d& p)
{
    movePoint(columnsOf(m), p);
}

}
