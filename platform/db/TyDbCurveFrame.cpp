/*
 * Derives a reference frame from a normal alone and builds on it the angle and matrix arithmetic
 * for circular and elliptical curves. Because nothing but the normal fixes the x axis, an angle
 * can be stored without its axis and still be understood; choosing the axis differently would turn
 * existing arcs.
 */
#include "TyDbCurveFrame.h"

#include "ge/TyGeContext.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;

TyGeVector3d column(const TyGeMatrix3d& matrix, int index)
{
    return {matrix(0, index), matrix(1, index), matrix(2, index)};
}

bool isAffine(const TyGeMatrix3d& matrix, double tolerance)
{
    return std::fabs(matrix(3, 0)) <= tolerance && std::fabs(matrix(3, 1)) <= tolerance
        && std::fabs(matrix(3, 2)) <= tolerance && std::fabs(matrix(3, 3) - 1.0) <= tolerance;
}

}

TyGeVector3d tydbFrameXAxis(const TyGeVector3d& normal)
{
    return normal.perpVector().normal();
}

double tydbFrameAngle(const TyGePoint3d& center, const TyGeVector3d& normal, const TyGePoint3d& point)
{
    const TyGeVector3d xAxis = tydbFrameXAxis(normal);
    // The normal must be of unit length, or this axis would be stretched and the angle skewed.
    const TyGeVector3d yAxis = normal.crossProduct(xAxis);
    const TyGeVector3d offset = point - center;
    return std::atan2(offset.dotProduct(yAxis), offset.dotProduct(xAxis));
}

double tydbSweptEndAngle(double startAngle, double endAngle)
{
    // From start 0, an end of -pi/2 gives -1 turns and becomes 3 pi/2, an end of 5 pi/2 gives 1
    // and becomes pi/2, and an end of 0 gives -1 and becomes 2 pi.
    const double turns = std::ceil((endAngle - startAngle) / kFullTurn) - 1.0;
    double swept = endAngle - turns * kFullTurn;
    // An end whole turns from the start within the tolerance is a full turn, as an equal pair
    // is: for many starts, start + 2 pi rounds to a hair more than a turn, and the turn taken
    // off for that hair would leave an arc of no length.
    if (swept - startAngle <= TyGeContext::gTol.equalVector())
        swept += kFullTurn;
    return swept;
}

double tydbSweepAngle(double startAngle, double endAngle)
{
    return tydbSweptEndAngle(startAngle, endAngle) - startAngle;
}

TyGeVector3d tydbUnitNormal(const TyGeVector3d& normal)
{
    return normal.isUnitLength() ? normal : normal.normal();
}

bool tydbIsSimilarity(const TyGeMatrix3d& transform, double& factor)
{
    const double tolerance = TyGeContext::gTol.equalVector();
    if (!isAffine(transform, tolerance))
        return false;
    const TyGeVector3d columns[3] = {column(transform, 0), column(transform, 1), column(transform, 2)};
    const double scale = columns[0].length();
    // A zero matrix would pass the relative tests below, so it is refused here.
    if (scale <= tolerance)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(columns[i].length() - scale) > tolerance * scale)
            return false;
        const TyGeVector3d& next = columns[(i + 1) % 3];
        // Lengths are compared relative to the scale and dot products to its square, so the test
        // is equally strict at any size. Handedness is not tested, which lets mirrors through.
        if (std::fabs(columns[i].dotProduct(next)) > tolerance * scale * scale)
            return false;
    }
    factor = scale;
    return true;
}

TyGeVector3d tydbMapVector(const TyGeMatrix3d& transform, const TyGeVector3d& vector)
{
    // Works on a copy, as transformBy changes the vector it is called on.
    TyGeVector3d mapped = vector;
    return mapped.transformBy(transform);
}

TyGeVector3d tydbMappedNormal(const TyGeMatrix3d& transform, const TyGeVector3d& xAxis, const TyGeVector3d& yAxis)
{
    // Mirrored through the XY plane, axes X and Y stay put and the result stays +Z, whereas
    // mapping the normal itself would give -Z and reverse the angles.
    return tydbMapVector(transform, xAxis).crossProduct(tydbMapVector(transform, yAxis)).normal();
}
