#pragma once
// A named parameter of an association action: the base of the parameter classes, owned by
// its action or by a compound parameter.
#include "TyHostExport.h"
#include "assoc/TyDbAssocStatus.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"

class TYHOST_EXPORT TyDbAssocActionParam : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocActionParam);
    TyDbAssocActionParam();
    ~TyDbAssocActionParam() override;

    const TyString& name() const;
    Tyrn::ErrorStatus setName(const TyString& name);
    // The action the parameter belongs to, through the compound parameters that hold it;
    // null when none.
    TyDbObjectId parentAction() const;

    // The parameter's evaluation state, filed only for undo.
    TyDbAssocStatus status() const;
    // A state that asks for an evaluation also marks the owning action changed directly when
    // `notifyOwningAction`; `setInOwnedParams` passes the state to the parameters a compound
    // parameter holds. eInvalidInput for an unknown state.
    Tyrn::ErrorStatus setStatus(TyDbAssocStatus status, bool notifyOwningAction = true,
                                bool setInOwnedParams = false);
    // The dependencies through which the parameter reads (`readDependenciesWanted`) or writes
    // its objects, appended; a plain parameter has none.
    virtual Tyrn::ErrorStatus getDependencies(bool readDependenciesWanted, bool writeDependenciesWanted,
                                              TyDbObjectIdArray& dependencyIds) const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // The host part and the parameter's own fields of a record, read whole into a part before
    // any of it is stored; a derived parameter reads its own fields after it and stores the part
    // (storeParamPart, which cannot fail) together with them.
    struct FiledPart {
        TyDbFiledHostPart host;
        TyDbAssocStatus status = kIsUpToDateAssocStatus;
        TyString name;
    };
    Tyrn::ErrorStatus dwgInParamPart(TyDbDwgFiler* pFiler, FiledPart& part);
    Tyrn::ErrorStatus dxfInParamPart(TyDbDxfFiler* pFiler, FiledPart& part);
    void storeParamPart(FiledPart& part) noexcept;

private:
    TyString mName;
    TyDbAssocStatus mStatus = kIsUpToDateAssocStatus;
};
