#pragma once
// The parts of TyDbViewRepUtil's view-state answers that need no view: whether anything of a
// block can be seen, on which the highlighting of a view's block reference rests, and whether two
// cameras are aligned, on which the re-alignment of a projected view rests.
#include "action/TyDbAssocViewRepActionBody.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

namespace TyDbViewRepUtil {

// A view's camera as the view keeps it: eye, target and up vector, none of them normalised.
struct ViewCameraValues {
    TyGePoint3d mEye;
    TyGePoint3d mTarget;
    TyGeVector3d mUp;
};

// True at the first layer, in the order the block's entities name them, that opens and is
// neither off nor frozen. False when the block or its entity list cannot be read. Entities that
// cannot be opened are passed over; nested blocks are not entered.
bool hasEntityOnShownLayer(const TyDbObjectId& blockId);

// Horizontal alignment: the up vectors point the same way. Vertical alignment: the view is its
// parent turned a quarter turn about their common horizontal axis, upwards or downwards. Any
// other alignment type: false. Directions are compared within 1e-6.
bool areCamerasAligned(TyDbAssocViewRepActionBody::AlignmentTypeEnum alignment, const ViewCameraValues& view,
                       const ViewCameraValues& parent);

}
