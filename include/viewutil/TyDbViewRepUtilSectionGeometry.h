#pragma once
// Internal to the module: shared between its folders, not exported.
// TyDbViewRepUtil's reading of the section lines and detail boundaries that cut section and
// detail views out of their parent views: their curves and the tags of their outline for the
// projection side, the cut curves of a view and its ancestors, and whether a section line can
// be projected at all.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyArray.h"

#include <cstdint>
#include <vector>

class TyDbEntity;
class TyDbViewRepInfo;
class TyDbViewSymbol;
class TyGeCurve3d;

namespace tybr {

// The geometry of a symbol sketch: its curves (owned by whoever receives them), a tag per edge
// and a tag per vertex of its outline.
struct ViewSketchGeometries {
    std::vector<TyGeCurve3d*> curves;
    std::vector<int32_t> edgeTags;
    std::vector<int32_t> vertexTags;
};

}

namespace TyDbViewRepUtil {

// Whether the view described by the record, or one of its ancestors, is a section view; false
// for a null record or when an ancestor cannot be opened.
bool mayHaveCrossHatch(const TyDbViewRepInfo* pInfo);

// The persistent identifiers of the outline's vertices, and of its edges (one fewer for an open
// polyline of several vertices); a circle has the one tag 1 for both. Every given array is
// emptied first; `pUnused` is never filled. eNullEntityPointer for no entity; eWrongObjectType
// for an entity that is neither polyline nor circle, has no persistent sub-entity protocol, or
// names a vertex by something else than its vertex identifier.
Tyrn::ErrorStatus getAllTagsForPolylineOrCircle(TyDbEntity* pEntity, TyArray<int32_t>& vertexTags,
                                                TyArray<int32_t>& edgeTags, TyArray<int32_t>* pUnused = nullptr);

// Whether the points fail to form one simple chain of straight segments in the drawing plane
// (points compared within 1e-6): a crossing or overlapping segment, a point off the plane, no
// segment at all, segments that do not link into one chain, or, unless `closingAllowed`, a chain
// that returns to its first point.
bool isInvalidSegmentChain(const TyArray<TyGePoint3d>& points, bool closingAllowed);

// Whether the section line (the given symbol, else the record's view symbol) can cut the record's
// view: its points, extended at both ends to the cut depth (or past the parent view when the
// section is of full depth), close into a simple outline. A line that cannot be examined (no
// record, no section symbol, fewer than three points) is valid; one whose parent view or border
// cannot be opened is not. With `skipDepthCheck` only the points themselves are checked.
bool isValidSectionLine(const TyDbViewSymbol* pSymbol, const TyDbViewRepInfo* pInfo, bool skipDepthCheck);

// Whether the view has a child, grandchild, ... that is not a detail view.
bool hasChildViewButNotDetail(const TyDbObjectId& viewId);

// The cut curves of the record's view and of its ancestors (asked of the events interface), in
// engine units, one curve set and one view direction per section or detail view that holds cut
// curves, the outermost ancestor first. The caller releases the sets with cleanSectionSymbol.
bool collectSectionSymbolInfoRecursive(const TyDbViewRepInfo* pInfo, TyArray<TyArray<TyGeCurve3d*>>& curveSets,
                                       TyArray<TyGeVector3d>& viewDirections);
// Deletes every curve of every set; the sets keep their entries, which the caller discards.
void cleanSectionSymbol(TyArray<TyArray<TyGeCurve3d*>>& curveSets);
// Deletes every curve of the array.
void cleanSectionCurves(TyArray<TyGeCurve3d*> curves);

// The section line that cuts the child view out of the parent view: its curves in the parent's
// view model space (or, with `inViewSpace`, in its view space in engine units), appended, and the
// tags of its outline. eInvalidInput when the parent view, its sketch manager or the child's
// section sketch is missing.
Tyrn::ErrorStatus getSectionLineGeometry(const TyDbObjectId& parentViewId, const TyDbObjectId& childViewId,
                                         tybr::ViewSketchGeometries& geometries, bool inViewSpace);
Tyrn::ErrorStatus getSectionLineGeometry(const TyDbObjectId& parentViewId, const TyDbObjectId& childViewId,
                                         TyArray<TyGeCurve3d*>& curves, bool inViewSpace);
// The same for the detail boundary of a detail view: its curves, or its centre and defining
// point (eInvalidInput unless exactly those two come from its curves).
Tyrn::ErrorStatus getDetailBoundaryGeometry(const TyDbObjectId& parentViewId, const TyDbObjectId& childViewId,
                                            TyArray<TyGeCurve3d*>& curves, bool inViewSpace);
Tyrn::ErrorStatus getDetailBoundaryGeometry(const TyDbObjectId& parentViewId, const TyDbObjectId& childViewId,
                                            TyArray<TyGePoint3d>& points, bool inViewSpace);

}
