#pragma once
// Points and vectors moved by a matrix: the one arithmetic of TyGePoint3d::transformBy and
// TyGeVector3d::transformBy, inline for the library's curves and loops that move several points
// or vectors at once and must move each as it moves itself. A coordinate of the image is worked
// out as row[0] * x + row[1] * y + row[2] * z (+ row[3] for a point), in that order, whether
// alone, two rows side by side (a matrix laid out by columns) or two points side by side: a
// matrix moves a point or a vector to the same bits whichever way it is called. (A NaN among
// the inputs gives NaN in the same places, of the sign of whichever NaN operand the processor
// passes on.)
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGeMovedCurveBoxes.h"
#include "ge/TyGePoint3d.h"

namespace TyGePointMath {

using Pair = double __attribute__((vector_size(16)));
using Row = double[4];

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

// The row's linear part applied to (x, y, z), for one coordinate (T double) or for two side by
// side (T Pair).
template <class T> inline T linearRow(const Row& row, T x, T y, T z)
{
    return row[0] * x + row[1] * y + row[2] * z;
}

template <class T> inline T pointRow(const Row& row, T x, T y, T z)
{
    return linearRow(row, x, y, z) + row[3];
}

// The image (x, y, z) of homogeneous weight w placed in p. A perspective matrix divides by w;
// w of 0 maps to infinity, which no caller can use, so the unprojected coordinates are kept then.
inline void placeImage(TyGePoint3d& p, double x, double y, double z, double w)
{
    if (w != 1.0 && w != 0.0) {
        p.set(x / w, y / w, z / w);
        return;
    }
    p.set(x, y, z);
}

inline void movePoint(const TyGeMatrixColumns& c, TyGePoint3d& p)
{
    const Pair x = {p.x, p.x};
    const Pair y = {p.y, p.y};
    const Pair z = {p.z, p.z};
    const Pair txy = pairOf(c.upper[0]) * x + pairOf(c.upper[1]) * y + pairOf(c.upper[2]) * z + pairOf(c.upper[3]);
    const Pair tzw = pairOf(c.lower[0]) * x + pairOf(c.lower[1]) * y + pairOf(c.lower[2]) * z + pairOf(c.lower[3]);
    placeImage(p, txy[0], txy[1], tzw[0], tzw[1]);
}

inline void movePoint(const TyGeMatrix3d& m, TyGePoint3d& p)
{
    const auto& e = m.entry;
    placeImage(p, pointRow(e[0], p.x, p.y, p.z), pointRow(e[1], p.x, p.y, p.z), pointRow(e[2], p.x, p.y, p.z),
               pointRow(e[3], p.x, p.y, p.z));
}

// Two points moved in one pass, a's coordinates in the first lane and b's in the second.
inline void movePoints(const TyGeMatrix3d& m, TyGePoint3d& a, TyGePoint3d& b)
{
    const auto& e = m.entry;
    const Pair x = {a.x, b.x};
    const Pair y = {a.y, b.y};
    const Pair z = {a.z, b.z};
    const Pair tx = pointRow(e[0], x, y, z);
    const Pair ty = pointRow(e[1], x, y, z);
    const Pair tz = pointRow(e[2], x, y, z);
    const Pair w = pointRow(e[3], x, y, z);
    // Both of weight 1, as under every matrix without perspective: the images as they stand.
    const auto weightOne = w == Pair{1.0, 1.0};
    if (weightOne[0] & weightOne[1]) {
        a.set(tx[0], ty[0], tz[0]);
        b.set(tx[1], ty[1], tz[1]);
        return;
    }
    placeImage(a, tx[0], ty[0], tz[0], w[0]);
    placeImage(b, tx[1], ty[1], tz[1], w[1]);
}

inline void moveVector(const TyGeMatrix3d& m, TyGeVector3d& v)
{
    const auto& e = m.entry;
    v.set(linearRow(e[0], v.x, v.y, v.z), linearRow(e[1], v.x, v.y, v.z), linearRow(e[2], v.x, v.y, v.z));
}

// Two vectors moved in one pass, as movePoints moves two points.
inline void moveVectors(const TyGeMatrix3d& m, TyGeVector3d& a, TyGeVector3d& b)
{
    const auto& e = m.entry;
    const Pair x = {a.x, b.x};
    const Pair y = {a.y, b.y};
    const Pair z = {a.z, b.z};
    const Pair tx = linearRow(e[0], x, y, z);
    const Pair ty = linearRow(e[1], x, y, z);
    const Pair tz = linearRow(e[2], x, y, z);
    a.set(tx[0], ty[0], tz[0]);
    b.set(tx[1], ty[1], tz[1]);
}

}
