// The drawing view's display style and the visibility of its generated edges: settings that
// change without a new projection are applied by showing and hiding the entities the view's
// logical tree names, body by body, feature by feature.
#include "viewrep/TyDbImpViewRep.h"

#include "output/TyDbBodyInstanceRep.h"
#include "output/TyDbEdgeRep.h"
#include "output/TyDbFeatureRep.h"
#include "output/TyDbViewRepLogical.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewutil/TyDbViewRepUtilViewports.h"

#include <algorithm>

namespace {

// The edge kinds whose hidden parts follow the display style: model, tangent, interference
// and the other kinds drawn with hidden lines.
constexpr uint32_t kHiddenLineKinds = 0xC0F;
// The feature-type bit of an edge of a detail view's cut boundary.
constexpr uint32_t kCutBoundaryFeature = 0x2;

// Calls `visit` with every body instance and feature of the tree, in order.
template <class Visit>
void forEachFeature(const TyDbViewRepLogical* pLogical, const Visit& visit)
{
    if (!pLogical)
        return;
    pLogical->forEachBodyInstanceRep([&](TyDbBodyInstanceRep& body) {
        body.forEachFeatureRep([&](TyDbFeatureRep& feature) { visit(body, feature); });
    });
}

// The reference-edge line type a record's reference-data state asks for.
TyDbViewProp::LineType referenceLineTypeOf(tybr::ViewEnums::EViewReferenceDataState state)
{
    switch (int(state)) {
    case 0:
        return TyDbViewProp::kAsParts;
    case 1:
        return TyDbViewProp::kAsOff;
    default:
        return TyDbViewProp::kAsReference;
    }
}

}

Tyrn::ErrorStatus TyDbImpViewRep::updateAllViewEdgeVisibility(const TyDbViewRepInfo& info)
{
    assertWrite();
    setTrailVisibility(info.showTrails());
    updateViewEdgeVisibility(TyHalvornObj::kTrailEdge, nullptr, info.showTrails());
    setBendExtentVisibility(info.bendEdges());
    updateViewEdgeVisibility(TyHalvornObj::kBendExtentEdge, nullptr, info.bendEdges());
    if (info.wantFlatPattern())
        updateBendCenterLineVisibility(&info);

    const TyDbViewRep::ViewStyleType style = info.viewStyleType();
    updateViewStyleType(style, {}, style == TyDbViewRep::kHiddenEdgesStyle1, info.inheritStyle());

    const TyDbViewProp::LineType lineType = referenceLineTypeOf(info.refDataState());
    setReferenceEdgeLineType(lineType);
    updateReferenceEdge();
    return updateCutBoundaryEdge(info);
}

Tyrn::ErrorStatus TyDbImpViewRep::updateViewStyleType(TyDbViewRep::ViewStyleType style,
                                                      const std::vector<uint64_t>& bodyIds, bool showHiddenLines,
                                                      bool inherit)
{
    assertWrite();
    const bool forBodies = !bodyIds.empty();
    if (forBodies)
        TyDbViewRepUtil::setViewportOn(viewportId(), false);
    if (!forBodies && viewStyleType() == style && inheritViewStyle() == inherit)
        return Tyrn::eOk;
    setViewStyleType(style);
    setInheritViewStyle(inherit);
    if (mpLogical) {
        mpLogical->forEachBodyInstanceRep([&](TyDbBodyInstanceRep& body) {
            if (!forBodies || std::find(bodyIds.begin(), bodyIds.end(), body.id()) != bodyIds.end())
                body.setShowHiddenLine(showHiddenLines);
        });
    }
    const bool hiddenParts = false;
    const Tyrn::ErrorStatus status =
        updateViewEdgeVisibility(kHiddenLineKinds, &hiddenParts, viewStyleType() == TyDbViewRep::kHiddenEdgesStyle1);
    if (forBodies)
        TyDbViewRepUtil::setViewportOn(viewportId(), true);
    return status;
}

Tyrn::ErrorStatus TyDbImpViewRep::updateViewEdgeVisibility(uint32_t kindMask, const bool* pSegmentFlag, bool visible)
{
    Tyrn::ErrorStatus status = Tyrn::eOk;
    forEachFeature(mpLogical, [&](TyDbBodyInstanceRep&, TyDbFeatureRep& feature) {
        status = feature.updateViewEdgeVisibility(kindMask, pSegmentFlag, visible);
    });
    return status;
}

Tyrn::ErrorStatus TyDbImpViewRep::updateReferenceEdge()
{
    TyDbDatabase* pDatabase = mpOwner->database();
    const TyDbViewProp::LineType lineType = mReferenceEdgeLineType;
    forEachFeature(mpLogical, [&](TyDbBodyInstanceRep& body, TyDbFeatureRep& feature) {
        if (body.isReference())
            feature.updateReferenceEdge(pDatabase, body.flags(), lineType);
    });
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::updateCutBoundaryEdge(const TyDbViewRepInfo& info)
{
    if (cutDefinition(TyDbViewRepDetailDefinition::desc()).isNull())
        return Tyrn::eOk;
    const bool visible = !info.displayFullBoundary();
    forEachFeature(mpLogical, [&](TyDbBodyInstanceRep&, TyDbFeatureRep& feature) {
        std::vector<TyDbEdgeRep*> edges;
        feature.viewEdges(edges);
        for (TyDbEdgeRep* pEdge : edges) {
            if (pEdge->isEdgeFeatureType(kCutBoundaryFeature))
                pEdge->updateViewEdgeVisibility(nullptr, visible);
        }
    });
    return Tyrn::eOk;
}

bool TyDbImpViewRep::hasViewEdge(TyHalvornObj::ViewEdgeType kind, const bool* pSegmentFlag) const
{
    bool found = false;
    forEachFeature(mpLogical, [&](TyDbBodyInstanceRep&, TyDbFeatureRep& feature) {
        found = found || feature.hasViewEdge(kind, pSegmentFlag);
    });
    return found;
}
