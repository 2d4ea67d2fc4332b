#pragma once
// Internal to the module: shared between its folders, not exported.
// The process-wide table of view-edge layer properties, one row per layer kind in the order the
// rows were appended. Filled at start-up and only read afterwards.
#include "imported/TyDbViewEdgeLayerInfo.h"
#include "pal/TyArray.h"

class TyHvViewEdgeLayerTable {
public:
    static void append(const TyDbViewEdgeLayerInfo& row);
    static const TyArray<TyDbViewEdgeLayerInfo>& rows();
    // The first row of the kind; without one, the first row of the table taken whole, its kind
    // included. False only for an empty table.
    static bool rowFor(TyHalvornObj::ViewEdgeLayerStyleType styleType, TyDbViewEdgeLayerInfo& row);
    // Test-only: the table empty again, as before start-up.
    static void resetForTests();

    TyHvViewEdgeLayerTable() = delete;
};
