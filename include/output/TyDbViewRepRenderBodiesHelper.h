#pragma once
// Internal to the module: shared between its folders, not exported.
// The bodies of a drawing view as an offscreen rendering shows them: the helper gathers them
// (putting transient copies into model space where the view's cut asks for it) and removes what
// it made when it is cleared or destroyed.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"

class TyDbViewRepRenderBodiesHelper {
public:
    TyDbViewRepRenderBodiesHelper() = default;
    ~TyDbViewRepRenderBodiesHelper();
    TyDbViewRepRenderBodiesHelper(const TyDbViewRepRenderBodiesHelper&) = delete;
    TyDbViewRepRenderBodiesHelper& operator=(const TyDbViewRepRenderBodiesHelper&) = delete;

    // Appends the ids of the view's bodies to render; `secondId` names the view whose database
    // receives transient entities (for a preview, the parent whose cut the preview inherits).
    Tyrn::ErrorStatus getBodiesForRendering(const TyDbObjectId& viewId, const TyDbObjectId& secondId,
                                            TyArray<TyDbObjectId>& ids, bool preview, bool gather);
    // Erases the transient entities the helper put into model space.
    void clearTransientBodies();
};
