#pragma once
// The graph of views on the plate's sheet with real section lines and detail boundaries drawn on
// its top view, each defined by a sketch of that view's sketch manager as the module makes
// them, for the tests of the symbols' geometry.
#include "TyHvRecordingEventReactor.h"
#include "TyHvViewGraph.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGeArrays.h"
#include "symbols/TyDbDetailSymbol.h"

#include <gtest/gtest.h>

#include <memory>

class TyDbEntity;
class TyRxSketchManager;
class TyRxSymbolSketch;

class SymbolGeometryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TyDbObjectId viewId(TyHvViewGraph::GraphView view) const { return mGraph[view].viewId; }
    // The symbols are drawn on the top view, whose sketch block lies in the drawing plane.
    static constexpr TyHvViewGraph::GraphView kParent = TyHvViewGraph::kTop;
    // The sketch manager of the view the symbols are drawn on.
    TyRxSketchManager& parentManager() const;
    // A section line of the points on the parent view, its view direction to the left or not, on
    // Layout1, defined by a new section sketch whose child view is `childViewId`.
    TyDbObjectId addSectionLine(const TyGePoint3dArray& points, bool directionLeft, const TyDbObjectId& childViewId);
    // A detail boundary on the parent view centred at `origin`, `size` wide and high, on Layout1,
    // defined by a new detail sketch whose child view is `childViewId`.
    TyDbObjectId addDetailBoundary(TyDbDetailSymbol::BoundaryType type, const TyGePoint3d& origin, double size,
                                   const TyDbObjectId& childViewId);
    // Appends the entity to Layout1 and closes it.
    TyDbObjectId addToLayout(TyDbEntity* pEntity) const;
    // The sketch that defines the symbol.
    TyRxSymbolSketch* sketchOf(const TyDbObjectId& symbolId) const;

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyHvViewGraph::Graph mGraph;
    TyHvRecordingEventReactor mEvents;
};
