#pragma once
// The modeler's recognition of simple shapes in NURBS curves: a straight curve as a line
// segment, a curve in a plane that keeps one distance from a centre as a circle or an arc.
#include "TyHostExport.h"
#include "ge/TyGeContext.h"
#include "ge/TyGeTol.h"

class TyGeCircArc3d;
class TyGeLineSeg3d;
class TyGeNurbCurve3d;

namespace TyModeler::Geom {

// Whether every control point of the curve lies within the point tolerance (relative to the
// curve's length when that is larger: 1e-9 of it) of the segment from its start to its end, in
// order along it; then `line` is that segment. A closed or degenerate curve is no line.
TYHOST_EXPORT bool fitLine(const TyGeNurbCurve3d& curve, TyGeLineSeg3d& line, const TyGeTol& tol = TyGeContext::gTol);

// Whether the curve is a circle or a circular arc: the circle through its start, its middle
// and its end (through the points at a third and two thirds of its interval when it is closed)
// passes within the tolerance (as fitLine's, relative to the radius) of `precision` points per
// knot span (at least 2). With `makeArc` false only the test is made and `arc` is the full
// circle; with true `arc` runs from the curve's start to its end in the curve's direction (a
// full turn for a closed curve).
TYHOST_EXPORT bool fitCircleOrArc(const TyGeNurbCurve3d& curve, TyGeCircArc3d& arc, int precision, bool makeArc,
                                  const TyGeTol& tol = TyGeContext::gTol);

}
