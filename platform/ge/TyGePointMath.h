#pragma once
// A point moved by a matrix: the one arithmetic of TyGePoint3d::transformBy, inline for the
// library's loops that move many points and must move them as a point moves itself. The rows
// are worked out two at a time, each lane with the very operations, in the very order, of a
// row worked out alone: a matrix moves a point to the same bits whichever way it is called.
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"

namespace TyGePointMath {

using Pair = double __attribute__((vector_size(16)));

// The matrix by columns, rows 0 and 1 in one pair and rows 2 and 3 in the other.
struct Columns {
    explicit Columns(const TyGeMatrix3d& m)
    {
        const auto& e = m.entry;
        for (int col = 0; col < 4; ++col) {
            upper[col] = Pair{e[0][col], e[1][col]};
            lower[col] = Pair{e[2][col], e[3][col]};
        }
    }
    Pair upper[4];
    Pair lower[4];
};

inline void movePoint(const Columns& c, TyGePoint3d& p)
{
    const Pair x = {p.x, p.x};
    const Pair y = {p.y, p.y};
    const Pair z = {p.z, p.z};
    const Pair txy = c.upper[0] * x + c.upper[1] * y + c.upper[2] * z + c.upper[3];
    const Pair tzw = c.lower[0] * x + c.lower[1] * y + c.lower[2] * z + c.lower[3];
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
    movePoint(Columns(m), p);
}

}
