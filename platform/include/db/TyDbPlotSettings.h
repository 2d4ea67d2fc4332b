#pragma once
// The plot settings of a sheet: the units of its paper and the custom print scale between paper
// and drawing units. Every layout carries them.
#include "TyHostExport.h"
#include "db/TyDbObject.h"

class TYHOST_EXPORT TyDbPlotSettings : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbPlotSettings);

    enum PlotPaperUnits : int16_t {
        kInches = 0,
        kMillimeters = 1,
        kPixels = 2,
    };

    // Inches, scale 1 : 1.
    TyDbPlotSettings();
    ~TyDbPlotSettings() override;

    PlotPaperUnits plotPaperUnits() const;
    // eInvalidInput for a value outside the three units.
    Tyrn::ErrorStatus setPlotPaperUnits(PlotPaperUnits units);
    // Paper units (numerator) per drawing units (denominator). The host keeps any finite pair,
    // a zero denominator included: readers decide what such a scale means.
    Tyrn::ErrorStatus getCustomPrintScale(double& numerator, double& denominator) const;
    // eInvalidInput for a value that is not finite.
    Tyrn::ErrorStatus setCustomPrintScale(double numerator, double denominator);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

protected:
    // The object's host part and the settings of a record, read into `part` without storing
    // any of it, and stored at the end of a whole read (as TyDbObject's), so that a layout
    // stores them together with its own fields.
    Tyrn::ErrorStatus dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part);
    Tyrn::ErrorStatus dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part);
    void storeHostPart(TyDbFiledHostPart& part) noexcept;

private:
    Imp* mpImp;
};
