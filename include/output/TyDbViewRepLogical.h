#pragma once
// The logical tree of one drawing view: the projected body instances by body id, their features
// and the model edges they show, with the curve entities of the view's geometry block drawn for
// each edge. The view keeps it inside itself; every part of the system that starts from a view
// curve, a body or an edge finds the others through it.
#include "TyHvExport.h"
#include "db/TyrnErrorStatus.h"
#include "output/TyDbBodyInstanceRep.h"
#include "output/TyDbEdgeRep.h"
#include "output/TyDbFeatureRep.h"

#include <cstdint>
#include <map>
#include <memory>

class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbImpViewRep;
struct TyDbViewEdgePath;

class TyDbViewRepLogical {
public:
    // An empty tree without owner.
    TYHV_EXPORT TyDbViewRepLogical();
    // Deletes every body instance, each with its features and edges.
    TYHV_EXPORT ~TyDbViewRepLogical();
    TyDbViewRepLogical(const TyDbViewRepLogical&) = delete;
    TyDbViewRepLogical& operator=(const TyDbViewRepLogical&) = delete;

    // The view implementation that keeps the tree.
    TyDbImpViewRep* impViewRep() const { return mpImpViewRep; }
    void setImpViewRep(TyDbImpViewRep* pImpViewRep) { mpImpViewRep = pImpViewRep; }

    // The body instance of `id`; a missing one is added with that id, the null GUID, no flags,
    // the identity placement, an empty path and this tree as its parent. Null when memory ran
    // out.
    TYHV_EXPORT TyDbBodyInstanceRep* addBodyInstanceRep(uint64_t id);
    // Null when the tree has no body instance of `id`.
    TYHV_EXPORT TyDbBodyInstanceRep* getBodyInstanceRep(uint64_t id) const;
    // The body instance at position `n` of ascending body-id order; null for a negative or too
    // large n.
    TYHV_EXPORT TyDbBodyInstanceRep* getBodyInstanceRepByIndex(int32_t n) const;
    // Calls `visit` with each body instance in ascending body-id order, one step each.
    template <class Visit>
    void forEachBodyInstanceRep(const Visit& visit) const
    {
        for (const auto& [id, pBody] : mBodyInstanceReps)
            visit(*pBody);
    }
    // The first body instance, in ascending id order, whose id shifted right by 32 is `marker`;
    // null when none.
    TYHV_EXPORT TyDbBodyInstanceRep* getBodyInstanceRepFromGsMarker(int64_t marker) const;
    // The edge the path names: body by id, feature by id, edge by index; null when any of them
    // is missing.
    TYHV_EXPORT TyDbEdgeRep* getEdgeRep(const TyDbViewEdgePath& path) const;
    TYHV_EXPORT void clearBodyInstanceReps();

    // A regeneration marks the whole tree obsolete, unmarks and fills what the new result
    // names, then prunes top down: a body, feature or edge that is marked or has no children is
    // deleted, and only the survivors are pruned further, so a feature that loses its last edge
    // in one pass stays, empty, until the next.
    TYHV_EXPORT void setObsolete();
    TYHV_EXPORT void removeObsoleteChildren();

    // The tree's record inside the view's record, its bodies in ascending id order; the writers
    // answer 0. The readers take the view record's version (the binary reader refuses one above
    // 1 with eVersionTooNew) and replace the whole tree, or, when the record fails to read,
    // leave the tree as it was.
    TYHV_EXPORT Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    TYHV_EXPORT Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    TYHV_EXPORT Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, int32_t version);
    TYHV_EXPORT Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, int32_t version);

private:
    using BodyMap = std::map<uint64_t, std::unique_ptr<TyDbBodyInstanceRep>>;

    BodyMap mBodyInstanceReps;
    TyDbImpViewRep* mpImpViewRep = nullptr;
};
