#pragma once
// One feature of a projected body instance in a view's logical tree, holding its edges by edge
// index, silhouettes (negative indices) first. The edges are held by value in one block, in the
// order they were added: mostly ascending, as a regeneration adds them; the block is put in
// ascending order when the feature is pruned. An edge pointer the feature answers stays valid
// until an edge is added to or removed from the feature.
#include "TyHvExport.h"
#include "border/TyDbViewProp.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "output/TyDbEdgeRep.h"

#include <cstdint>
#include <memory>
#include <vector>

class TyDbBodyInstanceRep;
class TyDbDatabase;
class TyDbDwgFiler;
class TyDbDxfFiler;

class TyDbFeatureRep {
public:
    TYHV_EXPORT TyDbFeatureRep();
    TYHV_EXPORT explicit TyDbFeatureRep(uint32_t id);
    // Deletes every edge.
    TYHV_EXPORT ~TyDbFeatureRep();
    TyDbFeatureRep(const TyDbFeatureRep&) = delete;
    TyDbFeatureRep& operator=(const TyDbFeatureRep&) = delete;

    TYHV_EXPORT uint32_t id() const { return mId; }
    TYHV_EXPORT TyDbBodyInstanceRep* parent() const;
    TYHV_EXPORT void setParent(TyDbBodyInstanceRep* pParent);

    // The edge of `index`, added (view edge type 1, parent this feature) when missing; null
    // when memory ran out.
    TYHV_EXPORT TyDbEdgeRep* addEdgeRep(int32_t index)
    {
        // A regeneration asks for the edges mostly in ascending order: the edge after the one
        // it had last is taken without a search.
        if (!mpOrder && mNextRank < mEdgeReps.size() && mEdgeReps[mNextRank].id() == index)
            return &mEdgeReps[mNextRank++];
        return findOrAddEdgeRep(index);
    }
    // Null when the feature has no edge of `index`.
    TYHV_EXPORT TyDbEdgeRep* getEdgeRep(int32_t index) const;
    // The edge at position `n` of ascending index order; null for a negative or too large n.
    TYHV_EXPORT TyDbEdgeRep* getEdgeRepByIndex(int32_t n) const;
    TYHV_EXPORT int32_t edgeRepLength() const;
    // Moves the edge in under its own index, as its parent, and answers the edge held. An index
    // the feature already holds, or memory running out, changes nothing and answers null: the
    // given edge keeps what it held.
    TYHV_EXPORT TyDbEdgeRep* addViewEdge(TyDbEdgeRep&& edge);

    // Appends the edges whose view edge type equals `edgeType`; answers false.
    TYHV_EXPORT bool viewEdges(uint32_t edgeType, std::vector<TyDbEdgeRep*>& edges) const;
    // Replaces the content of `edges` by every edge in ascending index order; answers true.
    TYHV_EXPORT bool viewEdges(std::vector<TyDbEdgeRep*>& edges) const;
    // Whether an edge of exactly `edgeType` has a segment with an entity and, when a filter is
    // given, a visible flag equal to it.
    TYHV_EXPORT bool hasViewEdge(uint32_t edgeType, const bool* pFilter) const;
    TYHV_EXPORT bool hasViewEntity(const TyDbObjectId& entityId) const;
    // Appends the entity ids of every segment of every edge; the flag has no effect.
    TYHV_EXPORT void getSegments(TyDbObjectIdArray& entityIds, bool unused) const;

    // The edge operation of the same name on every edge whose view edge type has a bit in
    // `typeMask`; answers the last edge's status, 0 when none.
    TYHV_EXPORT Tyrn::ErrorStatus updateViewEdgeVisibility(uint32_t typeMask, const bool* pFilter, bool visible);
    // The edge operation of the same name on every edge; eInvalidInput without a database,
    // otherwise the last edge's status.
    TYHV_EXPORT Tyrn::ErrorStatus updateReferenceEdge(TyDbDatabase* pDb, uint8_t bodyFlags,
                                                      TyDbViewProp::LineType lineType);

    // Deletes every edge; the feature holds its edges itself, so `destroy` has no effect.
    TYHV_EXPORT void clearEdgeReps(bool destroy);

    // Marking obsolete marks every edge too. A feature is obsolete while marked or without
    // edges; unmarking clears its own mark only. Pruning deletes the edges that are obsolete.
    TYHV_EXPORT void setObsolete();
    TYHV_EXPORT void unsetObsolete() { mObsolete = false; }
    TYHV_EXPORT bool isObsolete() const;
    TYHV_EXPORT void removeObsoleteChildren();

    // The feature's record inside the view's record, its edges in ascending index order. The
    // binary writer answers 0, the text writer the status of writing the edge count. The
    // readers take the view record's version: above 1 is refused with eVersionTooNew; 0 from a
    // drawing file is the older record of groups of edges. A record that fails to read leaves
    // the feature as it was.
    TYHV_EXPORT Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    TYHV_EXPORT Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    TYHV_EXPORT Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, int32_t version);
    TYHV_EXPORT Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, int32_t version);

private:
    // Each index once, in the order added.
    using EdgeList = std::vector<TyDbEdgeRep>;
    // The edges the first block of a feature has room for, and how many times that of the last
    // each larger block has.
    static constexpr size_t kFirstBlockEdges = 4;
    static constexpr size_t kBlockGrowth = 4;
    // The body indexes the edges of its features by edge index.
    friend class TyDbBodyInstanceRep;

    Tyrn::ErrorStatus dwgInFieldsMigrate(TyDbDwgFiler* pFiler, int32_t version);
    Tyrn::ErrorStatus dxfInFieldsMigrate(TyDbDxfFiler* pFiler, int32_t version);
    // The edge of rank `rank` in ascending index order, and the rank an index has or would have.
    TyDbEdgeRep& edgeAt(size_t rank) const;
    TYHV_EXPORT TyDbEdgeRep* findOrAddEdgeRep(int32_t index);
    size_t rankOf(int32_t index) const;
    template <class Append>
    TyDbEdgeRep* appendEdge(size_t rank, const Append& append);
    void reserveForAppend();
    void rankAppended(size_t rank, size_t position);
    void putInOrder();
    void takeEdges(uint32_t id, EdgeList& edges);
    void edgesChanged() const;
    void shrinkEdges();

    uint32_t mId = 0;
    // The rank after that of the edge addEdgeRep answered last: where it looks first.
    uint32_t mNextRank = 0;
    EdgeList mEdgeReps;
    // While the block is not ascending, the positions of the edges in ascending index order;
    // null while it is.
    std::unique_ptr<std::vector<uint32_t>> mpOrder;
    TyDbBodyInstanceRep* mpParent = nullptr;
    bool mObsolete = false;
};
