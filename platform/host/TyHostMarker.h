#pragma once
// An entity of the host program's own: its scenarios place one, with a label, to check that a
// drawing's entities come back whole from a saved file.
#include "db/TyDbEntity.h"
#include "pal/TyString.h"

class TyHostMarker : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyHostMarker);
    TyHostMarker();
    ~TyHostMarker() override;

    TyString label() const;
    Tyrn::ErrorStatus setLabel(const TyString& label);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyString mLabel;
};
