/*
 * Tells by class alone that a view's orientation was projected: it adds no data members, only
 * overrides of the base's type query and filing.
 */
#pragma once
// The orientation definition of a view projected from a parent view.
#include "TyHvExport.h"
#include "viewrep/TyDbViewRepOrientationDef.h"

class TYHV_EXPORT TyDbViewRepProjectionDef : public TyDbViewRepOrientationDef {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepProjectionDef);
    TyDbViewRepProjectionDef();
    ~TyDbViewRepProjectionDef() override;

    OrientationDefType type() const override;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    // The inherited dxfInHostPart reads the host part and the base's marker, which precede this
    // class's own.
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;
};
