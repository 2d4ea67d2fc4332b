#pragma once
// How a view's orientation was obtained: the base of the orientation definitions a view
// hard-owns. The definitions carry no data; their class is the answer.
#include "TyHvExport.h"
#include "db/TyDbObject.h"

class TYHV_EXPORT TyDbViewRepOrientationDef : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepOrientationDef);
    enum OrientationDefType {
        kOrientationDef = 0,     // a plain definition
        kProjectionDef = 1,      // projected from a parent view
        kModelPlaneDef = 2,      // aligned to a plane of the model
    };

    TyDbViewRepOrientationDef();
    ~TyDbViewRepOrientationDef() override;

    virtual OrientationDefType type() const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // The host part and this class's subclass marker of a text record, read into `part` and
    // stored by storeHostPart, so that a derived definition takes both with its own marker.
    Tyrn::ErrorStatus dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part);
};
