/*
 * Runs rxInit for each curve entity, for the point, for both kinds of polyline vertex and for the
 * draw-order table, in one fixed sequence. TyDbCurve leads because the line, circle, arc and the
 * other curve entities derive from it.
 */
#include "TyDbCurveClasses.h"

#include "db/TyDb2dPolyline.h"
#include "db/TyDb2dVertex.h"
#include "db/TyDb3dPolyline.h"
#include "db/TyDb3dPolylineVertex.h"
#include "db/TyDbArc.h"
#include "db/TyDbCircle.h"
#include "db/TyDbCurve.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbLine.h"
#include "db/TyDbPoint.h"
#include "db/TyDbPolyline.h"
#include "db/TyDbSortentsTable.h"
#include "db/TyDbSpline.h"

// Parents before children.
void tydbInitCurveClasses()
{
    TyDbCurve::rxInit();
    TyDbLine::rxInit();
    TyDbCircle::rxInit();
    TyDbArc::rxInit();
    TyDbEllipse::rxInit();
    TyDbSpline::rxInit();
    TyDb3dPolyline::rxInit();
    TyDb3dPolylineVertex::rxInit();
    TyDbPolyline::rxInit();
    TyDbPoint::rxInit();
    TyDbSortentsTable::rxInit();
    // The 2D polyline and its vertices.
    TyDb2dPolyline::rxInit();
    TyDb2dVertex::rxInit();
}
