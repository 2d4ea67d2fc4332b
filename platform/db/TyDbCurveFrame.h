#pragma once
// The geometry the circle, arc and ellipse entities share: the frame their angles are measured
// in, how an end angle is reached from a start angle, and the matrices that keep a circle a
// circle (rigid motions, mirrors and uniform scalings).
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

// The x axis of the frame of a unit normal: the unit part of its perpendicular vector.
TyGeVector3d tydbFrameXAxis(const TyGeVector3d& normal);
// The angle of a point about the centre in the frame of the normal (atan2 of its frame y and x).
double tydbFrameAngle(const TyGePoint3d& center, const TyGeVector3d& normal, const TyGePoint3d& point);
// The end angle raised or lowered by whole turns into (start, start + 2 pi]: the end reached
// turning counterclockwise from the start, a full turn when both are equal or whole turns apart
// within the tolerance.
double tydbSweptEndAngle(double startAngle, double endAngle);
// The angle swept from the start to that end, in (0, 2 pi].
double tydbSweepAngle(double startAngle, double endAngle);
// A normal as read from a file, kept unit length without disturbing one that already is.
TyGeVector3d tydbUnitNormal(const TyGeVector3d& normal);

// Whether the matrix is an affine map whose linear part is a rotation or mirror times one
// factor; `factor` is then that factor (above 0).
bool tydbIsSimilarity(const TyGeMatrix3d& transform, double& factor);
// The image of a vector under the linear part of the matrix.
TyGeVector3d tydbMapVector(const TyGeMatrix3d& transform, const TyGeVector3d& vector);
// The unit normal of the plane of two unit axes after the matrix: the cross product of their
// images, so that the order of the axes is kept through a mirror.
TyGeVector3d tydbMappedNormal(const TyGeMatrix3d& transform, const TyGeVector3d& xAxis, const TyGeVector3d& yAxis);
