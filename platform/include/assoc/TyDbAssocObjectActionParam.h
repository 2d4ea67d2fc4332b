#pragma once
// A parameter that names one object, through a dependency of the parameter's action on it.
#include "TyHostExport.h"
#include "assoc/TyDbAssocActionParam.h"
#include "assoc/TyDbCompoundObjectId.h"

class TYHOST_EXPORT TyDbAssocObjectActionParam : public TyDbAssocActionParam {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocObjectActionParam);
    TyDbAssocObjectActionParam();
    ~TyDbAssocObjectActionParam() override;

    // Makes a dependency of the parameter's action on the object (the former one is erased).
    // The parameter is in a database and belongs to an action that is not open; the object is
    // not open for write. eNotInDatabase outside a database, eNullObjectId for a null object,
    // eNotApplicable without an action.
    Tyrn::ErrorStatus setObject(TyDbObjectId objectId, bool isReadDependency = true, bool isWriteDependency = false);
    // The same for the leaf of a compound id; the stand-in's dependencies depend on the leaf
    // alone and are ordered by when they were made, so the order is not kept. eNullObjectId for
    // an empty compound id.
    Tyrn::ErrorStatus setObject(const TyDbCompoundObjectId& compoundId, bool isReadDependency,
                                bool isWriteDependency, int dependencyOrder);
    // The object the dependency depends on; null without one.
    TyDbObjectId objectId() const;
    // The same as a compound id; empty without a dependency. eOk.
    Tyrn::ErrorStatus getObject(TyDbCompoundObjectId& compoundId) const;
    TyDbObjectId dependencyId() const;
    // The parameter's dependency when it is of a kind wanted.
    Tyrn::ErrorStatus getDependencies(bool readDependenciesWanted, bool writeDependenciesWanted,
                                      TyDbObjectIdArray& dependencyIds) const override;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // The base parameter's part of a record and the dependency, read whole before any of it is
    // stored, as TyDbAssocActionParam's.
    struct FiledPart : TyDbAssocActionParam::FiledPart {
        TyDbObjectId dependencyId;
    };
    Tyrn::ErrorStatus dwgInParamPart(TyDbDwgFiler* pFiler, FiledPart& part);
    Tyrn::ErrorStatus dxfInParamPart(TyDbDxfFiler* pFiler, FiledPart& part);
    void storeParamPart(FiledPart& part) noexcept;

private:
    TyDbObjectId mDependencyId;
};
