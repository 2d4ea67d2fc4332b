#pragma once
// The creation interface through which the user-interface module turns its work into drawing
// views: a view from a filled view record and its first projection result, a new projection
// result applied to an existing view, and an edited record applied to one; and the localized
// names of the model-documentation layers.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

class TyDbViewRepHiddenLineData;
class TyDbViewRepInfo;

class TYHV_EXPORT TyDbViewRepHelper {
public:
    // A new view in the record's database, built from the record and its projection result.
    // eNoGeometry without a record or projection result, eNoDatabase for a record without a
    // database, eOutOfMemory when no view object can be made, the host's status when it cannot
    // be added. When the generation fails, the drawing is left as it was (the view and
    // everything made for it are taken back), the id is null and the generation's status is
    // answered.
    static Tyrn::ErrorStatus createViewRep(TyDbViewRepInfo* pInfo, TyDbObjectId& viewId);
    // Regenerates the view on the layout that the result's header names. eInvalidInput for a
    // null layout; eNotApplicable when no view on it carries that imported view id, or it is
    // erased.
    static Tyrn::ErrorStatus updateViewRep(TyDbViewRepHiddenLineData* pData, TyDbObjectId layoutId);
    // Applies the edited record to the view it names. eInvalidInput when the record, its
    // database, layout or view is missing.
    static Tyrn::ErrorStatus editViewRep(const TyDbViewRepInfo* pInfo, bool restoreViewport);

    TyDbViewRepHelper() = delete;

private:
    // The first view on the layout, in the layout's order of views, whose imported view id is
    // the one the result's header names; the id is written only when one is found.
    static Tyrn::ErrorStatus getViewRepIdFromHiddenLineData(const TyDbViewRepHiddenLineData* pData,
                                                            const TyDbObjectId& layoutId, TyDbObjectId& viewId);
};

// The localized name of the model-documentation layer of that kind (1 to 11), for a cloud-design
// document or another; false, and the name unchanged, for another kind or an empty text.
extern "C" TYHV_EXPORT bool tydbiGetDezirOzoLayerName(int kind, TyString& name);
