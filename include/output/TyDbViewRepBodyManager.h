#pragma once
// The register of the bodies one drawing view shows: per body id its projected-entity holder and
// its body override with the cut body loaded for it.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>
#include <map>

class TyDbCompoundObjectId;
class TyDbImpViewRep;
class TyGePlane;

class TyDbDatabase;

// The model-space reference of the drawing's body block (the anonymous block that model-space
// views take their bodies from), made with its block when the drawing has none.
Tyrn::ErrorStatus findBodyBlockReference(TyDbDatabase* pDatabase, TyDbObjectId& referenceId);

class TYHV_EXPORT TyDbViewRepBodyManager {
public:
    // An empty manager without owner.
    TyDbViewRepBodyManager();
    // Deletes the override records without erasing their cut bodies.
    ~TyDbViewRepBodyManager();
    TyDbViewRepBodyManager(const TyDbViewRepBodyManager&) = delete;
    TyDbViewRepBodyManager& operator=(const TyDbViewRepBodyManager&) = delete;

    // The view implementation that keeps the manager.
    TyDbImpViewRep* impViewRep() const { return mpImpViewRep; }
    void setImpViewRep(TyDbImpViewRep* pImpViewRep) { mpImpViewRep = pImpViewRep; }

    // Erases the cut bodies loaded for the override records; the records stay, as model bodies.
    void clearCutBodies();

    // The holder of the body's projected curves: 0 and its id when the manager holds one,
    // otherwise eNullBlockName with a null id.
    Tyrn::ErrorStatus projectedHolderId(uint64_t bodyId, TyDbObjectId& holderId) const;
    // How many of the holders take their curves from an external source manager.
    int externalSourceHolderCount() const;
    // Moves the view's projected-entity holders onto the view plane.
    void transformProjectedHolders(const TyGePlane& plane);
    // The creating form: the holder the manager holds (eOk); when it holds none, eOk with a
    // null id unless `create` asks for one, which is made in the view's block for the body
    // (the owning view open for write; eNullObjectId when the manager has no owning view).
    Tyrn::ErrorStatus projectedHolderId(uint64_t bodyId, TyDbObjectId& holderId, bool create, bool recordModification);

    // The cut bodies of the override records: whether the body has cut bodies of its own, or
    // takes the parent view's cut; the compound id of its loaded cut body (false when none); the
    // cloud-design cut-body id a loaded cut body carries in its extended data.
    bool hasCutBodyOverrides(uint64_t bodyId) const;
    bool hasCutBodyOverridesInheritFromParent(uint64_t bodyId) const;
    bool getCutBodyCompoundIdFromBodyId(uint64_t bodyId, TyDbCompoundObjectId& cutBodyId) const;
    static int32_t getLumbraCutBodyIdFromXData(const TyDbObjectId& entityId);

    // Not built yet: the body block reference, the making of holders, the override records and
    // the holder planes, the cut bodies and the filing; until then a manager holds nothing.

private:
    TyDbImpViewRep* mpImpViewRep = nullptr;
    // Ordered by body id: every pass over it runs in ascending body id.
    std::map<uint64_t, TyDbObjectId> mProjectedHolderIds;
};
