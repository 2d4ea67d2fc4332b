/*
 * Sets rectangle outlines, measures turning angles and tests matrices for view borders, without
 * any shared state. Angles come from atan2 and are folded into one full turn, and the matrix test
 * compares the lengths and mutual angles of the matrix's columns.
 */
#include "TyHvViewBorderMath.h"

#include "ge/TyGeContext.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr double kAngleTolerance = 1e-6;

TyGeVector3d column(const TyGeMatrix3d& matrix, int index)
{
    return {matrix(0, index), matrix(1, index), matrix(2, index)};
}

}

void tyhvSetRectangle(TyDbPolyline& outline, const TyGePoint3d& corner1, const TyGePoint3d& corner2)
{
    const TyGePoint2d corners[4] = {
        {corner1.x, corner1.y}, {corner2.x, corner1.y}, {corner2.x, corner2.y}, {corner1.x, corner2.y}};
    // Taken once before the loop, since the first added vertex would already change the answer.
    const bool empty = outline.numVerts() == 0;
    for (unsigned int i = 0; i < 4; ++i) {
        if (empty)
            outline.addVertexAt(i, corners[i], 0.0, -1.0, -1.0);
        else
            outline.setPointAt(i, corners[i]);
    }
    outline.setClosed(true);
}

double tyhvAngleAbout(const TyGeVector3d& from, const TyGeVector3d& to, const TyGeVector3d& axis)
{
    // The lengths of both vectors cancel in atan2, but the axis scales just one argument and so
    // must be normalized. From x to -y about z gives atan2(-1, 0), or -pi/2, which becomes 3 pi/2
    // below.
    double angle = std::atan2(from.crossProduct(to).dotProduct(axis.normal()), from.dotProduct(to));
    if (angle < 0.0)
        angle += kFullTurn;
    return std::fabs(angle - kFullTurn) < kAngleTolerance ? 0.0 : angle;
}

double tyhvAngleAboutZ(const TyGeVector3d& vector)
{
    return tyhvAngleAbout(TyGeVector3d::kXAxis, vector, TyGeVector3d::kZAxis);
}

bool tyhvIsUniformlyScaledOrtho(const TyGeMatrix3d& transform)
{
    const double tolerance = TyGeContext::gTol.equalVector();
    if (std::fabs(transform(3, 0)) > tolerance || std::fabs(transform(3, 1)) > tolerance
        || std::fabs(transform(3, 2)) > tolerance || std::fabs(transform(3, 3) - 1.0) > tolerance)
        return false;
    const TyGeVector3d columns[3] = {column(transform, 0), column(transform, 1), column(transform, 2)};
    const double scale = columns[0].length();
    // Rejects a collapsed or non-finite first column before it serves as the reference for the
    // others.
    if (!std::isfinite(scale) || scale <= tolerance)
        return false;
    for (int i = 0; i < 3; ++i) {
        // Lengths grow with the scale and dot products with its square, so the tolerances grow
        // alike and the test is equally strict at any size.
        if (std::fabs(columns[i].length() - scale) > tolerance * scale)
            return false;
        if (std::fabs(columns[i].dotProduct(columns[(i + 1) % 3])) > tolerance * scale * scale)
            return false;
    }
    return true;
}

TyGeVector3d tyhvMapVector(const TyGeMatrix3d& transform, const TyGeVector3d& vector)
{
    TyGeVector3d mapped = vector;
    return mapped.transformBy(transform);
}
