// The user-interface stand-in's lookups from a view curve, through the module's exported view
// utilities, as the real user-interface module makes them when the user picks a curve.
#include "TyHostExport.h"
#include "TyHostUi.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilViewEdges.h"

#include <algorithm>
#include <iterator>

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiViewOfCurve(const TyDbObjectId* pCurveId,
                                                               TyHostUi::CurveView* pView)
{
    if (!pCurveId || !pView)
        return Tyrn::eInvalidInput;
    TyDbObjectId viewId;
    {
        TyDbObjectPointer<TyDbEntity> pCurve(*pCurveId, TyDb::kForRead);
        if (pCurve.openStatus() != Tyrn::eOk)
            return pCurve.openStatus();
        if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::getViewRepId(pCurve.object(), viewId); es != Tyrn::eOk)
            return es;
    }
    *pView = TyHostUi::CurveView();
    if (viewId.isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbViewRep> pFound(viewId, TyDb::kForRead);
    if (pFound.openStatus() != Tyrn::eOk)
        return pFound.openStatus();
    pView->viewHandle = viewId.handle().value();
    const TyString& label = pFound->label();
    const size_t count = std::min<size_t>(label.length(), std::size(pView->label) - 1);
    std::copy_n(label.kwszPtr(), count, pView->label);
    return Tyrn::eOk;
}
