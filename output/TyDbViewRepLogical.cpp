#include "output/TyDbViewRepLogical.h"

TyDbEdgeRep::TyDbEdgeRep() = default;

TyDbEdgeRep::~TyDbEdgeRep() = default;

Tyrn::ErrorStatus TyDbEdgeRep::updateViewEdgeVisibility(const bool*, bool)
{
    // Not built yet: the segments; an edge without segments handles no entity.
    return Tyrn::eOk;
}

TyDbFeatureRep::TyDbFeatureRep() = default;

TyDbFeatureRep::~TyDbFeatureRep() = default;

bool TyDbFeatureRep::viewEdges(std::vector<TyDbEdgeRep*>& edges) const
{
    // Not built yet: the map of edges; a feature without edges gives none.
    edges.clear();
    return true;
}

TyDbBodyInstanceRep::TyDbBodyInstanceRep() = default;

TyDbBodyInstanceRep::~TyDbBodyInstanceRep() = default;

TyDbFeatureRep* TyDbBodyInstanceRep::getFeatureRepByIndex(int32_t) const
{
    // Not built yet: the map of features; every index is out of range.
    return nullptr;
}

TyDbViewRepLogical::TyDbViewRepLogical() = default;

TyDbViewRepLogical::~TyDbViewRepLogical()
{
    clearBodyInstanceReps();
}

TyDbBodyInstanceRep* TyDbViewRepLogical::getBodyInstanceRepByIndex(int32_t) const
{
    // Not built yet: the map of body instances; every index is out of range.
    return nullptr;
}

void TyDbViewRepLogical::clearBodyInstanceReps()
{
    // Not built yet: the map of body instances; there is nothing to delete.
}
