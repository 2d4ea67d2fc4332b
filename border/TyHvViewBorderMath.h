#pragma once
// The plane geometry of a view border: its rectangle, the angles of its direction and of a
// viewport's axes, and the matrices a border can follow.
#include "db/TyDbPolyline.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

// Makes the outline the closed rectangle of the two corners (z dropped): vertex 0 at the first
// corner, vertex 1 at (second x, first y), vertex 2 at the second, vertex 3 at (first x,
// second y). An outline without vertices gets four, straight and without width.
void tyhvSetRectangle(TyDbPolyline& outline, const TyGePoint3d& corner1, const TyGePoint3d& corner2);
// The angle from `from` to `to` turning about `axis`, in [0, 2 pi); an angle within 1e-6 of a
// full turn reads 0.
double tyhvAngleAbout(const TyGeVector3d& from, const TyGeVector3d& to, const TyGeVector3d& axis);
// The angle from the x axis to the vector about z, as above.
double tyhvAngleAboutZ(const TyGeVector3d& vector);
// Whether the matrix is affine and its linear part a rotation or mirror times one factor.
bool tyhvIsUniformlyScaledOrtho(const TyGeMatrix3d& transform);
// The image of a vector under the linear part of the matrix.
TyGeVector3d tyhvMapVector(const TyGeMatrix3d& transform, const TyGeVector3d& vector);
