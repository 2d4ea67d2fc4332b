#pragma once
// An association action: a database object owning its body (the behaviour), its parameters
// and its dependencies on other objects, held by the network that owns it, with the state
// that says whether it needs evaluating.
#include "TyHostExport.h"
#include "assoc/TyDbAssocStatus.h"
#include "db/TyDbObject.h"

class TyDbAssocEvaluationCallback;
struct TyAssocEvaluator;

class TYHOST_EXPORT TyDbAssocAction : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocAction);
    TyDbAssocAction();
    ~TyDbAssocAction() override;

    // A new action in the network of `ownerId` (a network, or an object whose network is
    // found or made, e.g. a block table record) with a new body of `pBodyClass` (derived
    // from TyDbAssocActionBody); both are posted to the owner's database and closed.
    // eNotThatKindOfClass for another body class, eNullObjectId for a null owner.
    static Tyrn::ErrorStatus createActionAndActionBody(TyDbObjectId ownerId, const TyRxClass* pBodyClass,
                                                       TyDbObjectId& createdActionId, TyDbObjectId& createdBodyId);

    TyDbObjectId actionBody() const;
    // Takes ownership of a body in the database (closed); the former body is erased.
    Tyrn::ErrorStatus setActionBody(TyDbObjectId bodyId);
    // The network that owns the action.
    TyDbObjectId owningNetwork() const { return ownerId(); }

    TyDbAssocStatus status() const;
    // A changed state also marks the owning network changed transitively when
    // `notifyOwningNetwork`; `setInOwnedActions` passes the state to the actions a network owns.
    Tyrn::ErrorStatus setStatus(TyDbAssocStatus status, bool notifyOwningNetwork = true,
                                bool setInOwnedActions = false);

    // Parameters: a parameter in the database (closed) becomes owned by the action;
    // `paramIndex` is its index among the parameters of its name.
    Tyrn::ErrorStatus addParam(TyDbObjectId paramId, int& paramIndex);
    // eNotInList for a parameter the action does not own.
    Tyrn::ErrorStatus removeParam(TyDbObjectId paramId, bool alsoEraseIt);
    TyDbObjectIdArray ownedParams() const;

    // Dependencies: a dependency in the database (closed) becomes owned by the action.
    Tyrn::ErrorStatus addDependency(TyDbObjectId dependencyId);
    // eNotInList for a dependency the action does not own.
    Tyrn::ErrorStatus removeDependency(TyDbObjectId dependencyId, bool alsoEraseIt);
    // The dependencies that read (`readDependenciesWanted`) or write the objects they depend on.
    TyDbObjectIdArray getDependencies(bool readDependenciesWanted, bool writeDependenciesWanted) const;

    // The actions owning a dependency on the object that reads or writes it, each once.
    static Tyrn::ErrorStatus getActionsDependentOnObject(const TyDbObject* pObject, bool readDependenciesWanted,
                                                         bool writeDependenciesWanted, TyDbObjectIdArray& actionIds);

    // Evaluates the action (open for write) with the callback (none when null): the callback's
    // begin, the body's evaluateOverride, its end; a state still asking for an evaluation then
    // becomes up to date. A network evaluates the actions it holds that ask for it, in the order
    // of what they read.
    Tyrn::ErrorStatus evaluate(TyDbAssocEvaluationCallback* pCallback);
    // The callback of the evaluation running now, combining the one given to it with the global
    // ones; outside an evaluation the global ones alone. Never null.
    static TyDbAssocEvaluationCallback* currentEvaluationCallback();
    // Has the body evaluate the action's dependencies that are not up to date (see
    // TyDbAssocActionBody::evaluateDependencies).
    Tyrn::ErrorStatus evaluateDependencies();

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // The evaluation itself, under the combined callback of the running evaluation; a network
    // evaluates what it holds.
    virtual Tyrn::ErrorStatus evaluateWith(TyDbAssocEvaluationCallback& callback);

    // Erasing the action erases what it owns.
    Tyrn::ErrorStatus subErase(bool erasing) override;
    // What a derived action owns besides its body, parameters and dependencies.
    virtual TyDbObjectIdArray ownedObjects() const;

    // The host part and the action's own fields of a record, read whole into a part before any
    // of it is stored; a derived action reads its own fields after it and stores the part
    // (storeActionPart, which cannot fail) together with them.
    struct FiledPart {
        TyDbFiledHostPart host;
        TyDbAssocStatus status = kIsUpToDateAssocStatus;
        TyDbObjectId bodyId;
        TyDbObjectIdArray params;
        TyDbObjectIdArray dependencies;
    };
    Tyrn::ErrorStatus dwgInActionPart(TyDbDwgFiler* pFiler, FiledPart& part);
    Tyrn::ErrorStatus dxfInActionPart(TyDbDxfFiler* pFiler, FiledPart& part);
    void storeActionPart(FiledPart& part) noexcept;

private:
    friend struct TyAssocEvaluator;

    TyDbObjectId mBodyId;
    TyDbObjectIdArray mParams;
    TyDbObjectIdArray mDependencies;
    TyDbAssocStatus mStatus = kIsUpToDateAssocStatus;
};
