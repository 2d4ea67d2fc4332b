/*
 * Keeps one list of rows for the whole process, searched by style type with the first row as the
 * fallback.
 */
#include "TyHvViewEdgeLayerTable.h"

namespace {

TyArray<TyDbViewEdgeLayerInfo>& table()
{
    // Built on first use, so rows can be appended even while other static objects are being
    // initialised.
    static TyArray<TyDbViewEdgeLayerInfo> msRows;
    return msRows;
}

}

void TyHvViewEdgeLayerTable::append(const TyDbViewEdgeLayerInfo& row)
{
    table().append(row);
}

const TyArray<TyDbViewEdgeLayerInfo>& TyHvViewEdgeLayerTable::rows()
{
    return table();
}

bool TyHvViewEdgeLayerTable::rowFor(TyHalvornObj::ViewEdgeLayerStyleType styleType, TyDbViewEdgeLayerInfo& row)
{
    if (table().isEmpty())
        return false;
    // With duplicate style types the row appended first wins.
    for (const TyDbViewEdgeLayerInfo& candidate : table()) {
        if (candidate.mStyleType == styleType) {
            row = candidate;
            return true;
        }
    }
    row = table().first();
    return true;
}

void TyHvViewEdgeLayerTable::resetForTests()
{
    table().removeAll();
}
