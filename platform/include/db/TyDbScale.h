#pragma once
// A named drawing scale: so many paper units for so many drawing units. The drawing keeps its
// scales as objects of this kind in its scale list.
#include "TyHostExport.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"

class TYHOST_EXPORT TyDbScale : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbScale);
    // An unnamed 1:1 scale.
    TyDbScale();
    ~TyDbScale() override;

    TyString scaleName() const;
    // eInvalidInput for an empty name.
    Tyrn::ErrorStatus setScaleName(const char16_t* name);
    double paperUnits() const;
    double drawingUnits() const;
    // eInvalidInput for a value that is not finite or not above 0.
    Tyrn::ErrorStatus setPaperUnits(double units);
    Tyrn::ErrorStatus setDrawingUnits(double units);
    // The factor from drawing to paper: paper units divided by drawing units.
    double scale() const;
    // A temporary scale is one the host made for a while (an attached drawing's, for instance);
    // lists of the drawing's own scales leave it out.
    bool isTemporaryScale() const;
    void setIsTemporaryScale(bool temporary);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyString mName;
    double mPaperUnits = 1.0;
    double mDrawingUnits = 1.0;
    bool mTemporary = false;
};
