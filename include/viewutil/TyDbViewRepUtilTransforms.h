#pragma once
// TyDbViewRepUtil's transforms between the coordinate spaces of a drawing view, and the unit
// factor between the projection engine's lengths and drawing lengths.
//
// Engine space holds the source model in engine units (centimetres): the view camera and the
// engine parameter block are in it. View model space is engine space scaled by the unit factor
// about the origin; the view's geometry block holds it. View space is a view's camera frame:
// origin at the target, z from the target towards the eye, x the up vector turned a quarter turn
// clockwise about z, y up. Model space holds the view's sketch block reference, whose block
// holds the view block reference; paper space is the layout of the view's viewport.
//
// A function named after two spaces maps coordinates of the first into the second; in a product
// the right-hand factor applies first. The matrix functions report no errors: an object that
// cannot be opened gives the identity, and so does every inverse of such a result. Each inverse
// is the forward matrix inverted by the geometry library.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

class TyDbDatabase;

namespace TyDbViewRepUtil {

// Engine lengths to drawing lengths: 10.0 in a metric drawing (millimetres), 1/2.54 in an
// imperial one (inches). A null database means the host's working database; without either the
// factor of a new drawing, which is imperial.
TYHV_EXPORT double getUnitConversionFactor(const TyDbDatabase* pDatabase);
// Drawing units to engine units: the uniform scaling about the origin by the factor, inverted.
TYHV_EXPORT TyGeMatrix3d tyrnToBrnUnitConversionXfrom(const TyDbDatabase* pDatabase);

// View model space to model space: the view's sketch block reference transform times its view
// block reference transform.
TyGeMatrix3d viewModelSpaceToModelSpaceXform(const TyDbObjectId& viewId);
TYHV_EXPORT TyGeMatrix3d modelSpaceToViewModelSpaceXform(const TyDbObjectId& viewId);

// View space to view model space for a camera given in view model space.
TyGeMatrix3d viewSpaceToViewModelSpaceXform(const TyGePoint3d& eye, const TyGePoint3d& target,
                                            const TyGeVector3d& upVector);
// The same for the view's camera, its eye and target taken from engine space by the unit factor
// of the view's database; a view without a camera looks from (0, 0, 1) at the origin with up y.
TyGeMatrix3d viewSpaceToViewModelSpaceXform(const TyDbObjectId& viewId);
TYHV_EXPORT TyGeMatrix3d viewModelSpaceToViewSpaceXform(const TyGePoint3d& eye, const TyGePoint3d& target,
                                                        const TyGeVector3d& upVector);
TYHV_EXPORT TyGeMatrix3d viewModelSpaceToViewSpaceXform(const TyDbObjectId& viewId);

// translation(center) x scaling(scale about the origin) x rotation(angle in radians about z).
TYHV_EXPORT TyGeMatrix3d viewSpaceToPaperSpaceXform(const TyGePoint3d& center, double angle, double scale);

// Model space to paper space through the viewport `viewportId`: into its user coordinate system,
// turned by its twist (measured against the geometry library's perpendicular of the system's
// normal), scaled by its custom scale and placed so that its view centre lands on its centre
// point.
TYHV_EXPORT TyGeMatrix3d modelSpaceToPaperSpaceXform(const TyDbObjectId& viewportId);
TYHV_EXPORT TyGeMatrix3d paperSpaceToModelSpaceXform(const TyDbObjectId& viewportId);

// View model space to paper space through the view's viewport.
TYHV_EXPORT TyGeMatrix3d viewModelSpaceToPaperSpaceXform(const TyDbObjectId& viewId);
TYHV_EXPORT TyGeMatrix3d paperSpaceToViewModelSpaceXform(const TyDbObjectId& viewId);

// A point in the view's camera plane, in engine units, five units to the right of and above the
// maximum corner of the view's border (the paper-space origin when the border's frame is not a
// rectangle): where symbols are first placed outside the view. eNotApplicable, and `outPoint`
// left as it is, when the view or its border cannot be opened.
Tyrn::ErrorStatus getPointOutofView(const TyDbObjectId& viewId, TyGePoint3d& outPoint);

}
