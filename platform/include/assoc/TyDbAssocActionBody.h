#pragma once
// The behaviour of an association action: a database object its action owns; modules derive
// their bodies from it (or from TyDbAssocParamBasedActionBody).
#include "TyHostExport.h"
#include "assoc/TyDbAssocEvaluationCallback.h"
#include "assoc/TyDbAssocStatus.h"
#include "db/TyDbObject.h"

class TyDbAssocDependency;
class TyDbIdMapping;

class TYHOST_EXPORT TyDbAssocActionBody : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocActionBody);
    TyDbAssocActionBody();
    ~TyDbAssocActionBody() override;

    // The action that owns the body.
    TyDbObjectId parentAction() const { return ownerId(); }

    // A new action with a new body of `pBodyClass`, in the network of the block that owns
    // `objectId` (an entity of a block, usually), made when missing; both are posted and closed.
    // eNullObjectId for a null object, eNotApplicable for one without owner; otherwise as
    // TyDbAssocAction::createActionAndActionBody.
    static Tyrn::ErrorStatus createActionAndActionBodyAndPostToDatabase(const TyRxClass* pBodyClass,
                                                                        TyDbObjectId objectId,
                                                                        TyDbObjectId& createdActionId,
                                                                        TyDbObjectId& createdBodyId);

    // The state of the owning action; up to date when it does not open.
    TyDbAssocStatus status() const;
    // Sets the owning action's state (opened for write), as TyDbAssocAction::setStatus.
    Tyrn::ErrorStatus setStatus(TyDbAssocStatus status, bool notifyOwningNetwork = true,
                                bool setInOwnedActions = false);

    // Called by the body while it evaluates: evaluateDependencyOverride for each dependency of
    // the action (those of its parameters among them) that is not up to date, in order; a
    // dependency the body left as it was is set up to date, without telling the action.
    Tyrn::ErrorStatus evaluateDependencies();

    // The body's part of an evaluation (open for write, the action open for write too); the
    // default does nothing.
    virtual void evaluateOverride();
    // One changed dependency (open for write); the default does nothing.
    virtual Tyrn::ErrorStatus evaluateDependencyOverride(TyDbAssocDependency* pDependency);
    // A drag of objects the action depends on starts, ends or is aborted; the default does
    // nothing.
    virtual Tyrn::ErrorStatus dragStatusOverride(TyDb::DragStat status);
    // Before a deep clone of objects the action depends on: ids appended are cloned too.
    virtual Tyrn::ErrorStatus addMoreObjectsToDeepCloneOverride(TyDbIdMapping& idMap, TyDbObjectIdArray& ids) const;
    // After the ids of that deep clone's clones were translated.
    virtual Tyrn::ErrorStatus postProcessAfterDeepCloneOverride(TyDbIdMapping& idMap);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // The host part and the body's version of a record, read into `part` without storing any of
    // it; a derived body reads its own fields after it and stores the part (storeHostPart)
    // together with them.
    Tyrn::ErrorStatus dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part);
    Tyrn::ErrorStatus dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part);
};
