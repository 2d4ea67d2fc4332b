#pragma once
// TyDbViewRepUtil's projection of generated view curves onto their view plane, the test whether
// a view curve covers its whole model edge, and the transforms from a viewport's model space to
// its layout. (getOrthoProjectedCurve, the projection of a view curve's model edge, is in
// TyDbViewRepUtil.h.)
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"

class TyDbCurve;
class TyGeCurve3d;

namespace TyDbViewRepUtil {

// The curve's own geometry projected onto its view's plane, as a new geometry curve the caller
// owns (null unless the status is 0): the status of finding or opening the view, 506 for a view
// without implementation, the status of taking the geometry or of the projector, 153 when the
// projector gives no curve.
TYHV_EXPORT Tyrn::ErrorStatus getOrthoProjectedCurveSegment(const TyDbCurve* pCurve, TyGeCurve3d*& pGeCurve);

// Whether the view curve spans its whole model edge, ends within `pointTolerance` (ten times it
// for a spline) of the edge's, in the edge's direction. True whenever that cannot be decided:
// a null or closed curve, a curve without ends or whose edge cannot be found.
TYHV_EXPORT bool isEqualToFullEdgeCurve(const TyDbCurve* pCurve, double pointTolerance);

// Model space to paper space through the viewport: into the plane through its target normal to
// its view direction, turned by its twist, scaled by its custom scale about its view centre and
// moved from the view centre to its centre point. The identity when it cannot be opened.
TYHV_EXPORT TyGeMatrix3d modelToPaperSpaceTransform(const TyDbObjectId& viewportId);

// The geometry block of the view the viewport shows, and the matrix from that block's
// coordinates to the layout. The status of finding or opening the view and its block
// references; the block id null and the matrix the identity unless the status is 0.
TYHV_EXPORT Tyrn::ErrorStatus getTransformFromInnerBtrToLayout(const TyDbObjectId& viewportId, TyDbObjectId& blockId,
                                                               TyGeMatrix3d& transform);

}
