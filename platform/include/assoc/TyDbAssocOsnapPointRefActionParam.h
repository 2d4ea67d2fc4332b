#pragma once
// A parameter that names a point by the object snap that found it: the snap mode, the curve
// parameter of the point, and, as held parameters, the geometry the point was snapped to (an
// edge parameter for a point on an edge).
#include "TyHostExport.h"
#include "assoc/TyDbAssocCompoundActionParam.h"
#include "db/TyDbPointRef.h"

class TYHOST_EXPORT TyDbAssocOsnapPointRefActionParam : public TyDbAssocCompoundActionParam {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocOsnapPointRefActionParam);
    TyDbAssocOsnapPointRefActionParam();
    ~TyDbAssocOsnapPointRefActionParam() override;

    TyDbPointRef::OsnapType osnapMode() const;
    // Needs write-enabled. eInvalidInput for a value outside the snap modes.
    Tyrn::ErrorStatus setOsnapMode(TyDbPointRef::OsnapType mode);
    // Where on the snapped curve the point lies.
    double param() const;
    // Needs write-enabled. eInvalidInput for a value that is not finite.
    Tyrn::ErrorStatus setParam(double param);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyDbPointRef::OsnapType mOsnapMode = TyDbPointRef::kOsnapNone;
    double mParam = 0.0;
};
