#pragma once
// TyDbViewRepUtil's answers about a view and its layout for the view action, the border, the
// symbols and the properties: the gap between a view's geometry and its border, the measurement
// of a layout, whether a view is empty or up to date, whether its block reference is to be
// highlighted, whether it may be re-aligned to its parent; and the filer-version test of the
// border's text filing. Every failure to open something gives the answer stated, never an error.
#include "TyHvExport.h"
#include "db/TyDb.h"
#include "db/TyDbObjectId.h"

class TyDbDxfFiler;

namespace TyDbViewRepUtil {

// 0.65 engine units (centimetres) in the layout's paper units, divided by its custom print
// scale (taken as 1 when the scale's denominator is 0 or nearly so). Without a readable layout,
// 0.65 engine units in the units of the host's working database, unscaled.
TYHV_EXPORT double getViewBorderOffset(const TyDbObjectId& layoutId);
// Inch paper is imperial and millimetre paper metric; a layout of other paper units follows its
// drawing (imperial without one), and one that cannot be read is imperial.
TYHV_EXPORT TyDb::MeasurementValue getLayoutMeasurement(const TyDbObjectId& layoutId);

// True when the view cannot be read or its logical tree holds no body; false while the view has
// no logical tree yet.
TYHV_EXPORT bool isViewRepEmpty(const TyDbObjectId& viewId);
// False without an events interface and while it reports the view busy or waiting for an
// update; otherwise whether the view is not empty.
TYHV_EXPORT bool isViewRepUptodate(const TyDbObjectId& viewId);

// Whether the view shown in the viewport has its sketch block reference highlighted: true when
// a layer used by an entity of that reference's block is on and thawed. `blockReferenceId`
// receives the reference once the view is found and read, whatever the answer.
TYHV_EXPORT bool isHighlightViewRepBlockReference(const TyDbObjectId& viewportId, TyDbObjectId& blockReferenceId);

// Whether a view with a parent may be re-aligned to it: a section view that is not rotated, a
// projected view whose camera is still aligned to its parent's.
bool canRepairViewAlignment(const TyDbObjectId& viewId);
// Whether a projected view's camera still matches its parent's along the alignment its action
// keeps: the same up vector when aligned horizontally, the two cameras turned a quarter turn
// about their common horizontal axis when aligned vertically.
bool isCameraAlignedToParent(const TyDbObjectId& viewId);

// Whether the text filer reports drawing version value 30, whose border records lack their
// viewport group.
bool isDxfFilerVersion30(const TyDbDxfFiler* pFiler);

}
