#pragma once
// One projected body instance in a view's logical tree: the body's identity, flags, placement
// and occurrence path, and its features by feature id.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"
#include "output/TyDbFeatureRep.h"
#include "win/TyWinTypes.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class TyDbDatabase;
class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbViewRepLogical;

class TyDbBodyInstanceRep {
public:
    // Bits of the body flags.
    enum Flag : uint8_t {
        kReference = 1u << 0,
        kTrail = 1u << 1,
        kThread = 1u << 2,
        kStandard = 1u << 4,
        kShowHiddenLine = 1u << 5,
        kAllowCut = 1u << 6,
        kAllowSlice = 1u << 7,
    };

    // Body id 0, the null GUID, no flags, the identity placement and an empty path.
    TYHV_EXPORT TyDbBodyInstanceRep();
    TYHV_EXPORT explicit TyDbBodyInstanceRep(uint64_t id);
    // Deletes every feature.
    TYHV_EXPORT ~TyDbBodyInstanceRep();
    TyDbBodyInstanceRep(const TyDbBodyInstanceRep&) = delete;
    TyDbBodyInstanceRep& operator=(const TyDbBodyInstanceRep&) = delete;

    // The body id of the projection result.
    TYHV_EXPORT uint64_t id() const;
    TYHV_EXPORT void setId(uint64_t id);
    TYHV_EXPORT const GUID& guid() const;
    TYHV_EXPORT void setGuid(const GUID& guid);
    // From the body to view model space.
    TYHV_EXPORT const TyGeMatrix3d& transform() const;
    TYHV_EXPORT void setTransform(const TyGeMatrix3d& transform);
    // The occurrence path of the body inside its source, root first; for a body of model space
    // the handles of the block references down to the body, then the body's own.
    TYHV_EXPORT const std::vector<uint64_t>& occPath() const;
    TYHV_EXPORT void setOccPath(const std::vector<uint64_t>& path);
    TYHV_EXPORT uint8_t flags() const;
    TYHV_EXPORT void setFlags(uint8_t flags);
    TYHV_EXPORT TyDbViewRepLogical* parent() const;
    TYHV_EXPORT void setParent(TyDbViewRepLogical* pParent);

    TYHV_EXPORT bool isReference() const;
    TYHV_EXPORT bool isTrail() const;
    TYHV_EXPORT bool isThread() const;
    TYHV_EXPORT bool isStandard() const;
    // The setters change their own bit only.
    TYHV_EXPORT bool showHiddenLine() const;
    TYHV_EXPORT void setShowHiddenLine(bool show);
    TYHV_EXPORT bool isAllowCut() const;
    TYHV_EXPORT void setAllowCut(bool allow);
    TYHV_EXPORT bool isAllowSlice() const;
    TYHV_EXPORT void setAllowSlice(bool allow);

    // The feature of `id`, added (parent this body) when missing; null when memory ran out.
    TYHV_EXPORT TyDbFeatureRep* addFeatureRep(uint32_t id);
    // Null when the body has no feature of `id`.
    TYHV_EXPORT TyDbFeatureRep* getFeatureRep(uint32_t id) const;
    // The feature at position `n` of ascending id order; null for a negative or too large n.
    TYHV_EXPORT TyDbFeatureRep* getFeatureRepByIndex(int32_t n) const;
    // Calls `visit` with each feature in ascending id order, one step each, where a walk by
    // position steps over every feature before the one it asks for.
    template <class Visit>
    void forEachFeatureRep(const Visit& visit) const
    {
        for (const auto& [id, feature] : mFeatureReps)
            visit(const_cast<TyDbFeatureRep&>(feature));
    }
    TYHV_EXPORT int32_t featureRepLength() const;
    TYHV_EXPORT void clearFeatureReps();

    TYHV_EXPORT bool hasViewEntity(const TyDbObjectId& entityId) const;
    // Appends the entity ids of every segment, features and edges in ascending order; the flag
    // has no effect.
    TYHV_EXPORT void getSegments(TyDbObjectIdArray& entityIds, bool unused) const;
    // Appends the entity ids of the segments of the first edge of `edgeIndex`, searching the
    // features in ascending id order; nothing when no feature has that edge.
    TYHV_EXPORT void getSegments(int32_t edgeIndex, TyDbObjectIdArray& entityIds, bool unused) const;
    // The edge of `edgeIndex` of the first feature, in ascending id order, that has one; null
    // when none has.
    TYHV_EXPORT TyDbEdgeRep* firstEdgeRep(int32_t edgeIndex) const;
    // The body id shifted right by 32.
    TYHV_EXPORT int64_t getGsMarker() const;

    // The body object the occurrence path names in `pDb`: the resolution's status when it
    // fails, eInvalidInput when it names nothing, eWrongObjectType when its last object is not
    // a 3D solid, surface or region.
    TYHV_EXPORT Tyrn::ErrorStatus bodyObjId(TyDbDatabase* pDb, TyDbObjectId& bodyId) const;
    // Every object the occurrence path names in `pDb`, outermost first, and the resolution's
    // status.
    TYHV_EXPORT Tyrn::ErrorStatus fullBodyObjPath(TyDbDatabase* pDb, TyDbObjectIdArray& objectIds) const;

    // Marking obsolete marks every feature and edge too. A body is obsolete while marked or
    // without features; unmarking clears its own mark only. Pruning deletes the features that
    // are obsolete and prunes the others.
    TYHV_EXPORT void setObsolete();
    TYHV_EXPORT void unsetObsolete();
    TYHV_EXPORT bool isObsolete() const;
    TYHV_EXPORT void removeObsoleteChildren();

    // The body's record inside the view's record, its features in ascending id order. The
    // writers answer 0. The readers take the view record's version: above 1 is refused with
    // eVersionTooNew; 0 from a drawing file is the older record without GUID and path. A
    // record that fails to read leaves the body as it was.
    TYHV_EXPORT Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    TYHV_EXPORT Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    TYHV_EXPORT Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, int32_t version);
    TYHV_EXPORT Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, int32_t version);

private:
    // The features are held in the map's own nodes: one block for each.
    using FeatureMap = std::map<uint32_t, TyDbFeatureRep>;
    struct Record;
    // The features tell their body when their edges change.
    friend class TyDbFeatureRep;

    Tyrn::ErrorStatus dwgInFieldsMigrate(TyDbDwgFiler* pFiler, int32_t version);
    Tyrn::ErrorStatus dxfInFieldsMigrate(TyDbDxfFiler* pFiler, int32_t version);
    FeatureMap::node_type newFeature();
    Tyrn::ErrorStatus dwgInFeatures(TyDbDwgFiler* pFiler, int32_t version, FeatureMap& features);
    Tyrn::ErrorStatus dxfInFeatures(TyDbDxfFiler* pFiler, int32_t version, FeatureMap& features);
    void takeRecord(Record& record);
    void setFlag(uint8_t flag, bool on);
    TyDbEdgeRep* walkForFirstEdgeRep(int32_t edgeIndex) const;
    bool buildFirstEdges() const;
    void forgetFirstEdges() const;

    uint64_t mId = 0;
    GUID mGuid{};
    uint8_t mFlags = 0;
    TyGeMatrix3d mTransform;
    std::vector<uint64_t> mOccPath;
    FeatureMap mFeatureReps;
    TyDbViewRepLogical* mpParent = nullptr;
    bool mObsolete = false;
    // The first edge of each edge index over the features in ascending id order, made on the
    // first lookup and forgotten whenever a feature or an edge is added or removed; not filed.
    mutable std::unordered_map<int32_t, TyDbEdgeRep*> mFirstEdges;
    mutable bool mFirstEdgesMade = false;
};
