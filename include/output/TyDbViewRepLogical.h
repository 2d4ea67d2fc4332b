#pragma once
// The logical tree of one drawing view: the projected body instances, their features and the
// model edges they show, with the curve entities of the view's geometry drawn for each edge.
#include "TyHvExport.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>
#include <vector>

class TyDbImpViewRep;

// One projected model edge of a feature.
class TYHV_EXPORT TyDbEdgeRep {
public:
    TyDbEdgeRep();
    ~TyDbEdgeRep();

    // The edge index: a view edge id.
    int32_t id() const { return mIndex; }
    // The kind of edge, a TyHalvornObj::ViewEdgeType bit.
    uint32_t edgeType() const { return mEdgeType; }

    // Shows or hides the entities drawn for the edge: its visible parts as `visible` says
    // (only those whose visible flag equals `*pFilter` when a filter is given), its hidden
    // parts as the show-hidden-lines flag of their body instance says. Answers the status of
    // the last entity handled, 0 when there is none.
    Tyrn::ErrorStatus updateViewEdgeVisibility(const bool* pFilter, bool visible);

    // Not built yet: the edge's segments, full curve, feature-type bits, thread information,
    // parent and obsolete mark, and its filing.

private:
    int32_t mIndex = 0;
    uint32_t mEdgeType = 1;
};

// One feature of a body instance, with its edges by edge index.
class TYHV_EXPORT TyDbFeatureRep {
public:
    TyDbFeatureRep();
    ~TyDbFeatureRep();

    // Replaces the content of `edges` by the feature's edges in ascending edge-index order.
    bool viewEdges(std::vector<TyDbEdgeRep*>& edges) const;

    // Not built yet: the feature's id, its map of edges, parent and obsolete mark, and its
    // filing; until then a feature holds no edges.
};

// One projected body instance of a view.
class TYHV_EXPORT TyDbBodyInstanceRep {
public:
    TyDbBodyInstanceRep();
    ~TyDbBodyInstanceRep();

    // The occurrence path of the body inside its source, from the root down.
    const std::vector<uint64_t>& occPath() const { return mOccPath; }
    // The feature at position `index` of ascending feature-id order; null out of range.
    TyDbFeatureRep* getFeatureRepByIndex(int32_t index) const;

    // Not built yet: the body id, GUID, flags, transform, the map of features, parent and
    // obsolete mark, and the filing; until then a body instance holds no features.

private:
    std::vector<uint64_t> mOccPath;
};

class TYHV_EXPORT TyDbViewRepLogical {
public:
    // An empty tree without owner.
    TyDbViewRepLogical();
    ~TyDbViewRepLogical();
    TyDbViewRepLogical(const TyDbViewRepLogical&) = delete;
    TyDbViewRepLogical& operator=(const TyDbViewRepLogical&) = delete;

    // The view implementation that keeps the tree.
    TyDbImpViewRep* impViewRep() const { return mpImpViewRep; }
    void setImpViewRep(TyDbImpViewRep* pImpViewRep) { mpImpViewRep = pImpViewRep; }

    // The body instance at position `index` of ascending body-id order; null for a negative or
    // too large index.
    TyDbBodyInstanceRep* getBodyInstanceRepByIndex(int32_t index) const;
    // Deletes every body instance, each with its features and edges.
    void clearBodyInstanceReps();

    // Not built yet: the map of body instances by body id, the lookups by id, GS marker and
    // edge path, the regeneration protocol and the filing; until then a tree holds no body
    // instances.

private:
    TyDbImpViewRep* mpImpViewRep = nullptr;
};
