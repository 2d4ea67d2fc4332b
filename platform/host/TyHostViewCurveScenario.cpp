/*
 * Checks that a curve taken from the plate's projected view is traced back to that same view. Two
 * functions are looked up by name in the user-interface module: one lists the view's curves by
 * handle, the other names the view of a given curve. Between the two calls the first handle is
 * turned into an object id, and each stage ends the step with its own failure text.
 */
#include "TyHostViewCurveScenario.h"

#include "TyHostUi.h"
#include "db/TyDbDatabase.h"
#include "pal/TyString.h"
#include "rx/TyRxModuleLoader.h"

#include <string>

namespace {

template <class Function>
Function uiFunction(const char* symbol)
{
    // The cast is unchecked, so Function must match the exported signature, and the caller must
    // test for null before calling.
    return reinterpret_cast<Function>(tyrxGetModuleFunction(TyHostUi::kFileName, symbol));
}

}

TyHostStep tyHostPickProjectedViewCurve(TyDbDatabase* pDatabase)
{
    const auto readPlateView = uiFunction<TyHostUi::ReadPlateView>(TyHostUi::kReadPlateView);
    const auto viewOfCurve = uiFunction<TyHostUi::ViewOfCurve>(TyHostUi::kViewOfCurve);
    if (!readPlateView || !viewOfCurve)
        return TyHostStep::failed("the user-interface module does not offer the lookups");
    TyHostUi::ViewContents contents;
    if (const Tyrn::ErrorStatus es = readPlateView(pDatabase, TyHostUi::kPlateProjected, &contents); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "reading the projected view");
    if (contents.curveCount == 0)
        return TyHostStep::failed("the projected view holds no curve");
    TyDbObjectId curveId;
    const uint64_t curveHandle = contents.curveHandles[0];
    if (const Tyrn::ErrorStatus es = pDatabase->getTyDbObjectId(curveId, false, TyDbHandle(curveHandle));
        es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "finding the curve");
    TyHostUi::CurveView view;
    if (const Tyrn::ErrorStatus es = viewOfCurve(&curveId, &view); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "finding the curve's view");
    // A successful call can still report no view, as handle 0.
    if (view.viewHandle == 0)
        return TyHostStep::failed("no view shows the curve");
    const std::string label = TyString(view.label).utf8();
    if (label != "Top")
        return TyHostStep::failed("the curve's view is \"" + label + "\", not the projected view");
    return TyHostStep::succeeded("its view: \"" + label + "\"");
}
