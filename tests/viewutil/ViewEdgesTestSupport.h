#pragma once
// Views on a layout whose geometry blocks hold tagged curves, made by hand so that each test
// decides what a view has: its logical tree and edge reps, its image viewport, a curve whose
// identity data is damaged, a view block reference drawn in a viewport no view owns.
#include "ViewStateTestSupport.h"

#include "viewutil/TyDbViewRepUtilCurveIdentity.h"

#include <cstdint>
#include <vector>

class ViewEdgesTest : public ViewsOnLayoutTest {
protected:
    void SetUp() override;

    // A view on the layout whose view block reference shows a geometry block of its own.
    TyDbObjectId addViewWithBlock(TyDbObjectId* pBlockId = nullptr);
    // A line in the block tagged with the identity `values` (each a 32-bit group, in order).
    TyDbObjectId addTaggedCurve(const TyDbObjectId& blockId, const std::vector<int32_t>& values);
    // Appends the entity to the block and closes it.
    TyDbObjectId appendEntity(const TyDbObjectId& blockId, TyDbEntity* pEntity);
    // A tagged line in the view's block for the path, recorded as a segment of the path's edge
    // rep (made when missing) in the view's logical tree.
    TyDbObjectId addCurveOfEdge(const TyDbObjectId& viewId, const TyDbViewEdgePath& path, uint32_t edgeType = 1);
    // Points the view's block reference at another viewport.
    void drawReferenceIn(const TyDbObjectId& viewId, const TyDbObjectId& viewportId);
    TyDbObjectId blockOf(const TyDbObjectId& viewId);
    TyDbObjectId referenceOf(const TyDbObjectId& viewId);
};
