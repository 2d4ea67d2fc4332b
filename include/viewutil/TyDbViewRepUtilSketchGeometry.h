#pragma once
// TyDbViewRepUtil's geometry of section and detail symbols for the sketches, the view action and
// the sibling modules: evaluating a view sketch block's own network, the side a section view
// looks to, the line a section view is kept on, the two points that define a detail boundary
// given as curves, and the first section line and detail boundary placed beside a view.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyArray.h"
#include "viewrep/TyDbViewRepStandard.h"
#include "viewrep/TyHvViewEnums.h"

class TyDbViewSketchBlockTableRecordEvaluationCallback;
class TyGeCurve3d;

namespace TyDbViewRepUtil {

// Evaluates the network of the callback's sketch block on its own: takes it out of the drawing's
// top-level network, marks every constraint group in it changed, evaluates it with the callback
// and hands it back to the top-level network. eNotApplicable for a null callback; the status of
// taking the network out when that fails; eOk otherwise, also when the block has no network.
TYHV_EXPORT Tyrn::ErrorStatus evaluateViewSketchBlockTableRecord(
    TyDbViewSketchBlockTableRecordEvaluationCallback* pCallback);

// Whether a section view whose section line turns at `pivot` from `p` towards `r` looks to the
// left: r lies counter-clockwise of p as seen from the pivot (x and y only; exactly opposite
// directions do not) for third-angle projection, clockwise for first-angle projection.
TYHV_EXPORT bool isSectionViewDirectionLeft(const TyGePoint3d& p, const TyGePoint3d& pivot, const TyGePoint3d& r,
                                            TyDbViewRepStandard::ProjectionType projectionType);

// Of the two lines through `q` perpendicular in the x-y plane to `u` and to `w` (each turned a
// quarter turn clockwise), the one nearer to `p`; the first on a tie. `firstLine` tells which.
TYHV_EXPORT void getSectionViewConstraintToLine(const TyGePoint3d& p, const TyGePoint3d& q, const TyGeVector3d& u,
                                                const TyGeVector3d& w, bool& firstLine, TyGeLine3d& line);

// The centre and a defining point of a detail boundary given as curves: two or more sides of a
// rectangle (the middle of the first start and the second end, and that start), a circle or
// circular arc (its centre and start), or a closed spline of five control points (the middle of
// control points 0 and 2, and point 0). `points` is emptied first; false for anything else or
// when the centre coincides with the defining point.
TYHV_EXPORT bool getBoundaryPointsFromCurve(const TyArray<TyGeCurve3d*>& curves, TyArray<TyGePoint3d>& points,
                                            tybr::ViewEnums::EDetailViewFenceType& fenceType);

// A detail boundary just outside the view, centred on the point beside its border (engine units)
// through the point one unit further in x and y: both are appended. The status of finding that
// point.
TYHV_EXPORT Tyrn::ErrorStatus getDetailBoundaryPointsOutofView(const TyDbObjectId& viewId,
                                                               TyArray<TyGePoint3d>& points);
// A section line just outside the view: a new segment of one unit along x from the point beside
// its border, appended; the caller owns it. The status of finding that point.
TYHV_EXPORT Tyrn::ErrorStatus getSectionLineOutofView(const TyDbObjectId& viewId, TyArray<TyGeCurve3d*>& curves);

}
