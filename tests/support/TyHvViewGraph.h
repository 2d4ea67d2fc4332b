#pragma once
// A graph of views on the plate's sheet, made as the user-interface side makes them, through the
// module's view creation: the front base view, the top view projected above it, the left view
// projected beside it, the section A-A to its right and the 2:1 detail B of its hole, the last
// four children of the base view. Each view comes with the ids an evaluation test reaches for.
#include "TyHvPlateSheet.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint2d.h"
#include "viewrep/TyDbViewRep.h"

#include <array>
#include <cstdint>

class TyDbDatabase;

namespace TyHvViewGraph {

enum GraphView : int32_t {
    kBase = 0,
    kTop = 1,
    kLeft = 2,
    kSection = 3,
    kDetail = 4,
};
inline constexpr std::array<GraphView, 5> kGraphViews = {kBase, kTop, kLeft, kSection, kDetail};

// Where the left view stands: on the base view's horizontal line, left of it.
inline constexpr double kLeftCenterX = 20.0;

// The objects of one view.
struct GraphViewIds {
    TyDbViewRep::ViewType viewType = TyDbViewRep::kBaseView;
    TyDbObjectId viewId;
    TyDbObjectId actionId;
    TyDbObjectId bodyId;
    TyDbObjectId borderId;
    // The main viewport, the one the border keeps.
    TyDbObjectId viewportId;
};

class Graph {
public:
    // Prepares the plate's sheet of `database` and makes the five views, the base view first. The
    // status of the first step that fails; the graph is then not to be used.
    Tyrn::ErrorStatus make(TyDbDatabase& database);

    const GraphViewIds& operator[](GraphView view) const { return mViews[view]; }
    const TyHvPlateSheet::Sheet& sheet() const { return mSheet; }

private:
    Tyrn::ErrorStatus makeView(GraphView view);

    TyHvPlateSheet::Sheet mSheet;
    std::array<GraphViewIds, 5> mViews;
};

// The border's centre on the sheet; the origin when it does not open.
TyGePoint2d borderCenter(const TyDbObjectId& borderId);
// The border's rotation; 0 when it does not open.
double borderRotation(const TyDbObjectId& borderId);
// Transforms the border as a user's move, turn or scale does (opened for write and closed, so
// that the actions depending on it are told).
Tyrn::ErrorStatus transformBorder(const TyDbObjectId& borderId, const TyGeMatrix3d& transform);

}
