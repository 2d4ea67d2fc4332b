// Answers about a view and its layout: border gap, measurement, emptiness, up-to-dateness, the
// filer-version test of the border's text filing.
#include "viewutil/TyDbViewRepUtilViewState.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbViewRepLogical.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <cmath>

namespace {

// The gap between a view's geometry and its border, in engine units (centimetres).
constexpr double kBorderGap = 0.65;
constexpr double kInchesPerCentimetre = 0.39370078740157477;
constexpr double kMillimetresPerCentimetre = 10.0;
// A print scale whose denominator is not above this counts as 1 : 1.
constexpr double kScaleDenominatorTolerance = 1e-16;

// Paper units per drawing unit, so a scale of 1 : 2 gives 0.5.
double printScaleOf(const TyDbPlotSettings& settings)
{
    double numerator = 1.0;
    double denominator = 1.0;
    settings.getCustomPrintScale(numerator, denominator);
    if (std::fabs(denominator) <= kScaleDenominatorTolerance)
        return 1.0;
    return numerator / denominator;
}

}

// The gap is converted to paper units and divided by the print scale, so that it plots at the same
// size whatever the scale. A millimetre layout at 1 : 2 gives 0.65 * 10 / 0.5 = 13; an inch layout
// at 1 : 1 gives about 0.256.
double TyDbViewRepUtil::getViewBorderOffset(const TyDbObjectId& layoutId)
{
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return kBorderGap * getUnitConversionFactor(nullptr);
    // Pixels are measured like millimetres.
    const double unitsPerCentimetre =
        pLayout->plotPaperUnits() == TyDbPlotSettings::kInches ? kInchesPerCentimetre : kMillimetresPerCentimetre;
    return kBorderGap * unitsPerCentimetre / printScaleOf(*pLayout);
}

// Inches and millimetres decide directly; for other paper units the drawing's own setting does.
// English is the answer when the layout cannot be opened or has no database.
TyDb::MeasurementValue TyDbViewRepUtil::getLayoutMeasurement(const TyDbObjectId& layoutId)
{
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return TyDb::kEnglish;
    switch (pLayout->plotPaperUnits()) {
    case TyDbPlotSettings::kInches:
        return TyDb::kEnglish;
    case TyDbPlotSettings::kMillimeters:
        return TyDb::kMetric;
    default:
        break;
    }
    const TyDbDatabase* pDb = layoutId.database();
    return pDb ? pDb->measurement() : TyDb::kEnglish;
}

// A view that cannot be opened counts as empty, but one that opens without logical data does not.
// Otherwise the first body instance decides: none at index 0 means empty.
bool TyDbViewRepUtil::isViewRepEmpty(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return true;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
    if (!pImp || !pImp->logical())
        return false;
    return pImp->logical()->getBodyInstanceRepByIndex(0) == nullptr;
}

// Needs a registered reactor, since without one nothing can tell whether work is outstanding. The
// view must be neither busy nor awaiting an update, and must not be empty; one that cannot be
// opened therefore fails at the last test.
bool TyDbViewRepUtil::isViewRepUptodate(const TyDbObjectId& viewId)
{
    ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    if (!pReactor)
        return false;
    if (pReactor->isViewRepBusy(viewId))
        return false;
    if (pReactor->isViewRepUpdatePending(viewId))
        return false;
    return !isViewRepEmpty(viewId);
}

bool TyDbViewRepUtil::isDxfFilerVersion30(const TyDbDxfFiler* pFiler)
{
    constexpr int kVersionWithoutBorderViewport = 30;
    if (!pFiler)
        return false;
    // Starting values, in case the filer leaves them unset.
    TyDb::TyDbDwgVersion version = TyDb::kDHL_Unknown;
    TyDb::MaintenanceReleaseVersion maintenance = TyDb::kMReleaseCurrent;
    pFiler->dwgVersion(version, maintenance);
    // An exact match: later versions give false, just as earlier ones do.
    return version == kVersionWithoutBorderViewport;
}
