/*
 * Stores the paper units and custom print scale of plot settings and files them in binary and DXF
 * form. Reading has two phases: a host-part method reads and checks everything into a
 * TyDbFiledHostPart, then storeHostPart swaps it into the object. A failed read therefore leaves
 * the object's settings as they were. Each level calls its base first in both phases, so the
 * base's data precedes this class's in the record.
 */
#include "db/TyDbPlotSettings.h"

#include "TyDbCurveFiling.h"
#include "TyDbObjectImp.h"
#include "TyDbPlotSettingsImp.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"

#include <memory>
#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbPlotSettings, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"PLOTSETTINGS",
                        u"TyDb");

namespace {

// Shared by dxfOutFields and dxfInHostPart, so a change here alters both what is written and what
// can be read.
constexpr int kPaperUnitsGroup = 72;
constexpr int kNumeratorGroup = 142;
constexpr int kDenominatorGroup = 143;

}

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
    // Tested before assertWriteEnabled(), so a refused value does not count as a change to the
    // object.
    if (!Imp::isPaperUnits(units))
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
    // Infinity and NaN are refused here as isValid() refuses them on reading, so what a setter
    // accepts can be read back.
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
    // Binary values carry no group codes, so dwgInHostPart must read the same types in this same
    // order.
    pFiler->writeInt16(mpImp->mPaperUnits);
    pFiler->writeDouble(mpImp->mNumerator);
    pFiler->writeDouble(mpImp->mDenominator);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbPlotSettings::dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // The filer needs a plain 16-bit target; the value becomes the enum only after the reads are
    // known to have worked.
    int16_t units = 0;
    Imp read;
    pFiler->readInt16(&units);
    pFiler->readDouble(&read.mNumerator);
    pFiler->readDouble(&read.mDenominator);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    read.mPaperUnits = PlotPaperUnits(units);
    // A record can hold any 16-bit number, so units below kInches or above kPixels are turned down
    // along with non-finite scales.
    if (!read.isValid()) {
        // The failure is also set on the filer, so code that asks the filer for its status sees it
        // too.
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    part.imp()->mpPlotSettings = std::make_unique<Imp>(read);
    return Tyrn::eOk;
}

// Needs a part filled by a successful dwgInHostPart or dxfInHostPart, since mpPlotSettings is null
// before that. The swap allocates nothing, which lets it be noexcept, and the old settings go away
// with the part.
void TyDbPlotSettings::storeHostPart(TyDbFiledHostPart& part) noexcept
{
    TyDbObject::storeHostPart(part);
    std::swap(*mpImp, *part.imp()->mpPlotSettings);
}

Tyrn::ErrorStatus TyDbPlotSettings::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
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

Tyrn::ErrorStatus TyDbPlotSettings::dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // The subclass marker has to be consumed before the values; dxfOutFields writes it in the same
    // place, after the base's data.
    if (const Tyrn::ErrorStatus es = tydbDxfInSubclass(pFiler, u"TyDbPlotSettings"); es != Tyrn::eOk)
        return es;
    int16_t units = 0;
    Imp read;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kPaperUnitsGroup, units); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kNumeratorGroup, read.mNumerator); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kDenominatorGroup, read.mDenominator); es != Tyrn::eOk)
        return es;
    read.mPaperUnits = PlotPaperUnits(units);
    if (!read.isValid())
        return Tyrn::eInvalidInput;
    // Stored only once all three values are read and checked, so a part never carries half-read
    // settings.
    part.imp()->mpPlotSettings = std::make_unique<Imp>(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPlotSettings::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}
