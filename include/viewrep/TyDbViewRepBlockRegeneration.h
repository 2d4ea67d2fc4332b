#pragma once
// Regenerating a drawing view's geometry block from a projection result, for the host's
// scenario: the view creation interface through which the user-interface module will hand the
// module its results is not built yet, and the stand-in host's user-interface side needs the
// regeneration to show views on a sheet meanwhile.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"

class TyDbViewRep;
class TyDbViewRepHiddenLineData;

// What one regeneration made of the view block: the transform from the view block to the view's
// own frame (the result's camera) and the extents of the curves the view shows, in that frame.
struct TyHvViewBlockRegeneration {
    TyGeMatrix3d blockToViewTransform;
    TyGePoint3d minPoint;
    TyGePoint3d maxPoint;
    bool extentsEmpty = true;
};

// Regenerates the view's block (`viewBlockId`, the block its view block reference shows) from
// the result through the result reader and the output sink, as the view's geometry generation
// does: the view gets its logical tree when it has none, the sink is given the view's
// reference-edge line type and the world-to-view transform of the result's camera, the draw
// order is applied and the curves the result no longer names are erased. The view is open for
// write. The block's open status, or the reader's status for a damaged result (what was read
// before the damage stays in the block).
TYHV_EXPORT Tyrn::ErrorStatus tyhviRegenerateViewBlock(TyDbViewRep* pView, const TyDbObjectId& viewBlockId,
                                                       const TyDbViewRepHiddenLineData& result,
                                                       TyHvViewBlockRegeneration& regeneration);
