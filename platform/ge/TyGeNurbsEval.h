#pragma once
// De Boor's algorithm on homogeneous points, shared by the 2D and 3D NURBS curves, and the
// validity rules of their definition data.
#include "ge/TyGeKnotVector.h"
#include "pal/TyArray.h"

#include <algorithm>
#include <cmath>

namespace TyGeNurbsEval {

// True when the data makes a curve of at most `maxDegree` (see TyGeNurbCurve3d::set).
template <class Point, int Dim>
bool isValidDefinition(int degree, int maxDegree, const TyGeKnotVector& knots, const TyArray<Point>& points,
                       const TyArray<double>& weights)
{
    if (degree < 1 || degree > maxDegree)
        return false;
    int n = points.length();
    if (n < degree + 1 || knots.length() != n + degree + 1 || !knots.isNonDecreasing())
        return false;
    if (!(knots[degree] < knots[n]))
        return false;
    if (!weights.isEmpty() && weights.length() != n)
        return false;
    for (double w : weights)
        if (!(w > 0.0) || !std::isfinite(w))
            return false;
    for (const Point& p : points)
        for (int k = 0; k < Dim; ++k)
            if (!std::isfinite(p[k]))
                return false;
    return true;
}

// The point of parameter `u` (clamped to the interval) of a valid definition; the origin for
// an empty one.
template <class Point, int Dim, int MaxDegree>
Point evaluate(int degree, const TyGeKnotVector& knots, const TyArray<Point>& points,
               const TyArray<double>& weights, double u)
{
    int n = points.length();
    if (n == 0 || degree < 1)
        return Point();
    u = std::clamp(u, knots[degree], knots[n]);
    // The span k with knots[k] <= u < knots[k + 1], the last non-empty one at the end.
    const double* pKnots = knots.asArrayPtr();
    int span = int(std::upper_bound(pKnots + degree, pKnots + n, u) - pKnots) - 1;
    span = std::clamp(span, degree, n - 1);

    double h[MaxDegree + 1][Dim + 1];
    for (int j = 0; j <= degree; ++j) {
        int i = span - degree + j;
        double w = weights.isEmpty() ? 1.0 : weights[i];
        for (int k = 0; k < Dim; ++k)
            h[j][k] = points[i][k] * w;
        h[j][Dim] = w;
    }
    for (int r = 1; r <= degree; ++r) {
        for (int j = degree; j >= r; --j) {
            int i = span - degree + j;
            double denominator = knots[i + degree - r + 1] - knots[i];
            double alpha = denominator > 0.0 ? (u - knots[i]) / denominator : 0.0;
            for (int k = 0; k <= Dim; ++k)
                h[j][k] = (1.0 - alpha) * h[j - 1][k] + alpha * h[j][k];
        }
    }
    Point result;
    for (int k = 0; k < Dim; ++k)
        result[k] = h[degree][k] / h[degree][Dim];
    return result;
}

}
