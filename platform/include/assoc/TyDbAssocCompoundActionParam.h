#pragma once
// A parameter that holds other parameters by name, owning them.
#include "TyHostExport.h"
#include "assoc/TyDbAssocActionParam.h"

class TYHOST_EXPORT TyDbAssocCompoundActionParam : public TyDbAssocActionParam {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocCompoundActionParam);
    TyDbAssocCompoundActionParam();
    ~TyDbAssocCompoundActionParam() override;

    // A parameter in the database (closed) becomes owned by this one; `paramIndex` is its
    // index among the held parameters of its name.
    Tyrn::ErrorStatus addParam(TyDbObjectId paramId, int& paramIndex);
    // eNotInList for a parameter this one does not hold.
    Tyrn::ErrorStatus removeParam(TyDbObjectId paramId, bool alsoEraseIt);
    TyDbObjectId paramAtName(const TyString& name, int index = 0) const;
    TyDbObjectIdArray paramsAtName(const TyString& name) const;
    TyDbObjectIdArray ownedParams() const;
    // The held parameter at that place among all of them, in the order they were added; null
    // outside 0 to their number - 1.
    TyDbObjectId paramAtIndex(int index) const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // The base parameter's part of a record and the held parameters, read whole before any of it
    // is stored, as TyDbAssocActionParam's.
    struct FiledPart : TyDbAssocActionParam::FiledPart {
        TyDbObjectIdArray params;
    };
    Tyrn::ErrorStatus dwgInParamPart(TyDbDwgFiler* pFiler, FiledPart& part);
    Tyrn::ErrorStatus dxfInParamPart(TyDbDxfFiler* pFiler, FiledPart& part);
    void storeParamPart(FiledPart& part) noexcept;

    Tyrn::ErrorStatus subErase(bool erasing) override;

private:
    TyDbObjectIdArray mParams;
};
