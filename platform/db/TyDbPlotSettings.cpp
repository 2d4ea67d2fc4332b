#include "db/TyDbPlotSettings.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"

#include <cmath>

TYRX_DXF_DEFINE_MEMBERS(TyDbPlotSettings, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"PLOTSETTINGS",
                        u"TyDb");

namespace {

constexpr int kPaperUnitsGroup = 72;
constexpr int kNumeratorGroup = 142;
constexpr int kDenominatorGroup = 143;

bool isPaperUnits(int value)
{
    return value >= TyDbPlotSettings::kInches && value <= TyDbPlotSettings::kPixels;
}

}

struct TyDbPlotSettings::Imp {
    PlotPaperUnits mPaperUnits = kInches;
    double mNumerator = 1.0;
    double mDenominator = 1.0;

    bool isValid() const
    {
        return isPaperUnits(mPaperUnits) && std::isfinite(mNumerator) && std::isfinite(mDenominator);
    }
};

TyDbPlotSettings::TyDbPlotSettings() : mpImp(new Imp) {}

TyDbPlotSettings::~TyDbPlotSettings()
{
    delete mpImp;
}

TyDbPlotSettings::PlotPaperUnits TyDbPlotSettings::plotPaperUnits() const
{
    assertReadEnabled();
    return mpImp->mPaperUnits;
}

Tyrn::ErrorStatus TyDbPlotSettings::setPlotPaperUnits(PlotPaperUnits units)
{
    if (!isPaperUnits(units))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mPaperUnits = units;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPlotSettings::getCustomPrintScale(double& numerator, double& denominator) const
{
    assertReadEnabled();
    numerator = mpImp->mNumerator;
    denominator = mpImp->mDenominator;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPlotSettings::setCustomPrintScale(double numerator, double denominator)
{
    if (!std::isfinite(numerator) || !std::isfinite(denominator))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mNumerator = numerator;
    mpImp->mDenominator = denominator;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPlotSettings::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeInt16(mpImp->mPaperUnits);
    pFiler->writeDouble(mpImp->mNumerator);
    pFiler->writeDouble(mpImp->mDenominator);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbPlotSettings::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    int16_t units = 0;
    Imp read;
    pFiler->readInt16(&units);
    pFiler->readDouble(&read.mNumerator);
    pFiler->readDouble(&read.mDenominator);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    read.mPaperUnits = PlotPaperUnits(units);
    if (!read.isValid()) {
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    *mpImp = read;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPlotSettings::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbPlotSettings");
    pFiler->writeInt16(kPaperUnitsGroup, mpImp->mPaperUnits);
    pFiler->writeDouble(kNumeratorGroup, mpImp->mNumerator);
    pFiler->writeDouble(kDenominatorGroup, mpImp->mDenominator);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbPlotSettings::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (!pFiler->atSubclassData(u"TyDbPlotSettings"))
        return Tyrn::eMissingDxfField;
    const int codes[3] = {kPaperUnitsGroup, kNumeratorGroup, kDenominatorGroup};
    resbuf items[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (pFiler->readItem(&items[i]) != Tyrn::eOk || items[i].restype != codes[i])
            return Tyrn::eBadDxfSequence;
    }
    Imp read;
    read.mPaperUnits = PlotPaperUnits(items[0].resval.rint);
    read.mNumerator = items[1].resval.rreal;
    read.mDenominator = items[2].resval.rreal;
    if (!read.isValid())
        return Tyrn::eInvalidInput;
    *mpImp = read;
    return Tyrn::eOk;
}
