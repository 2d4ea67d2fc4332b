#pragma once
// The state and behaviour of a view block reference: its owner viewport, the highlighting paths
// that stand for a holder's sub-entity, its filing, audit, position and copy.
#include "db/TyDbObjectId.h"
#include "db/TyDbSubentId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"
#include "pal/TyArray.h"

#include <functional>

class TyDbAuditInfo;
class TyDbDatabase;
class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbViewRepBlockReference;
class TyRxObject;

class TyDbImpViewRepBlockReference {
public:
    explicit TyDbImpViewRepBlockReference(TyDbViewRepBlockReference* pOwner);
    TyDbImpViewRepBlockReference(const TyDbImpViewRepBlockReference&) = default;
    TyDbImpViewRepBlockReference& operator=(const TyDbImpViewRepBlockReference&) = default;
    virtual ~TyDbImpViewRepBlockReference() = default;

    TyDbObjectId ownerViewportId() const;
    void setOwnerViewportId(const TyDbObjectId& viewportId);

    // For a path of at least two ids whose last object is a projected-entity holder: the path
    // once per view curve showing the holder's sub-entity, its last id replaced by the curve,
    // in the curves' order. Nothing for any other path.
    void getAllSubentPathToHighlight(const TyDbFullSubentPath& path, TyArray<TyDbFullSubentPath>& paths) const;

    // The reference's own fields of a record, read after the host part: a whole one is taken
    // together with the host part (`storeHostPart`, which cannot fail), a failing one changes
    // nothing.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, const std::function<void()>& storeHostPart);
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, const std::function<void()>& storeHostPart);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo);
    TyGePoint3d position() const;
    // eInvalidInput for a null other or one that is not a view block reference.
    virtual Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther);

private:
    void markDatabaseHoldsViews(TyDbDatabase* pDatabase) const;

    TyDbSoftPointerId mOwnerViewportId;
    TyDbViewRepBlockReference* mpOwner;
};
