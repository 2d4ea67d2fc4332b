#pragma once
// A layout of views whose curves carry edge paths, with dimensions attached to them: on the
// plate's sheet, views made through the module's view creation from results of one body each,
// every edge one line segment, so that a test knows which curve shows which edge. Curve c of a
// view shows edge index c, except the last curve of a view of two or more, which shows the
// silhouette kSilhouetteEdgeIndex (face 1, silhouette 0). The body id of view v has v + 1 as its
// upper half and a lower half with its top bit set, so that a reader that sign-extends the lower
// half shows.
#include "TyHvPlateSheet.h"
#include "db/TyDbObjectId.h"
#include "db/TyDbSubentId.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>
#include <vector>

class TyDbDatabase;

namespace TyHvCurveLayout {

inline constexpr uint32_t kFeatureId = 3;
inline constexpr int32_t kSilhouetteEdgeIndex = -2049;
// The source view id of view v's result is kFirstSourceViewId + v.
inline constexpr uint64_t kFirstSourceViewId = 1001;

uint64_t bodyIdOf(int view);
// The edge index curve `curve` of a view of `curvesPerView` curves shows.
int32_t edgeIndexOf(int curve, int curvesPerView);

// The objects of one view: the path prefix of its curves (sketch block reference, view block
// reference) and its curves in edge order (the curve of edge index c at c, the silhouette last).
struct LayoutView {
    TyDbObjectId viewId;
    TyDbObjectId viewportId;
    TyDbObjectId sketchReferenceId;
    TyDbObjectId viewBlockReferenceId;
    TyDbObjectIdArray curveIds;
};

struct Layout {
    TyHvPlateSheet::Sheet sheet;
    std::vector<LayoutView> views;
};

// Prepares the plate's sheet of `database` and makes `viewCount` front base views of
// `curvesPerView` curves each, side by side. The status of the first step that fails; the layout
// is then not to be used.
Tyrn::ErrorStatus make(TyDbDatabase& database, int viewCount, int curvesPerView, Layout& layout);

// The model-space path of a view's curve: sketch block reference, view block reference, curve,
// with the edge sub-entity `subentIndex`.
TyDbFullSubentPath curvePath(const LayoutView& view, int curve, int64_t subentIndex = 0);

// A dimension on the layout attached to the paths: a line standing for the dimension (the
// stand-in host has no dimension entity), and its dim assoc, kept in the line's extension
// dictionary, whose point reference i is a nearest-point snap on paths[i] (at most four), with
// the intersection path intPaths[i] when given.
struct Dimension {
    TyDbObjectId dimensionId;
    TyDbObjectId dimAssocId;
};
Tyrn::ErrorStatus attachDimension(const Layout& layout, const std::vector<TyDbFullSubentPath>& paths,
                                  const std::vector<TyDbFullSubentPath>& intPaths, Dimension& dimension);

// The main path of the dim assoc's point reference `index` (empty when it has none).
TyDbFullSubentPath pointRefPath(const TyDbObjectId& dimAssocId, int index);
TyDbFullSubentPath pointRefIntPath(const TyDbObjectId& dimAssocId, int index);

}
