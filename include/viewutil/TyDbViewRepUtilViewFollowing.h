#pragma once
// Internal to the module: shared between its folders, not exported.
// Where a view that follows its parent view belongs: its centre carried through the parent's
// placement, and the lines a section view keeps to relative to its section line.
#include "db/TyDbObjectId.h"
#include "ge/TyGeLinearEnt2d.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"

namespace TyDbViewRepUtil {

// The view's centre taken into its view model space and back to paper space by its parent view's
// placement: where the centre would lie if the view followed its parent exactly. The origin when
// the view cannot be opened.
TyGePoint3d projectViewCenterThroughParent(const TyDbObjectId& viewId);

// The line through `point` perpendicular to the first segment of the section line (`firstSegment`)
// or to its last; false when the symbol cannot be opened, has no vertices or the segment has no
// length.
bool getSectionSymbolEndNormalLine(const TyGePoint2d& point, const TyDbObjectId& symbolId, bool firstSegment,
                                   TyGeLine2d& line);

// The position `distance` away from `basePoint` along the line on which the section view moves
// relative to its section line, on the side its viewing direction gives; false when the border or
// the symbol cannot be opened or the line cannot be found.
bool getSectionViewMoveLine(const TyDbObjectId& viewId, const TyDbObjectId& borderId, const TyDbObjectId& symbolId,
                            const TyGePoint2d& basePoint, double distance, TyGePoint2d& position);

}
