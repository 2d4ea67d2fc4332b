#include "TyDbViewRepUtilViewOfViewport.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDatabaseReactor.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <map>

namespace {

// Whether the view opens and shows `viewportId` as its main or image viewport.
bool viewShowsViewport(const TyDbObjectId& candidateId, const TyDbObjectId& viewportId)
{
    // A view being generated or edited is open for write: it is read as it is.
    accessTyDbObjectForRead<TyDbViewRep> pView(candidateId);
    if (pView.openStatus() != Tyrn::eOk)
        return false;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
    return pImp->viewportId() == viewportId || pImp->getImageViewportId() == viewportId;
}

// The view last found for each viewport, per drawing. Listing a layout's views walks its
// association network, so a found view is remembered; any object of the drawing added, erased,
// changed or brought back by undo forgets the drawing's answers, and a remembered view is still
// checked to show the viewport when it is used, since a change taken back is heard by nobody.
class ViewsOfViewports : public TyDbDatabaseReactor {
public:
    ~ViewsOfViewports() override
    {
        for (auto& [pDb, views] : mViews)
            pDb->removeReactor(this);
    }

    TyDbObjectId find(const TyDbObjectId& viewportId) const
    {
        const auto drawing = mViews.find(viewportId.database());
        if (drawing == mViews.end())
            return TyDbObjectId();
        const auto found = drawing->second.find(viewportId);
        return found == drawing->second.end() ? TyDbObjectId() : found->second;
    }

    void remember(const TyDbObjectId& viewportId, const TyDbObjectId& viewId)
    {
        const TyDbDatabase* pDb = viewportId.database();
        if (!pDb)
            return;
        auto [drawing, added] = mViews.try_emplace(pDb);
        if (added)
            pDb->addReactor(this);
        drawing->second.insert_or_assign(viewportId, viewId);
    }

    void objectAppended(const TyDbDatabase* pDb, const TyDbObject*) override { forget(pDb); }
    void objectUnAppended(const TyDbDatabase* pDb, const TyDbObject*) override { forget(pDb); }
    void objectReAppended(const TyDbDatabase* pDb, const TyDbObject*) override { forget(pDb); }
    void objectModified(const TyDbDatabase* pDb, const TyDbObject*) override { forget(pDb); }
    void objectErased(const TyDbDatabase* pDb, const TyDbObject*, bool) override { forget(pDb); }

    void goodbye(const TyDbDatabase* pDb) override
    {
        const auto drawing = mViews.find(pDb);
        if (drawing == mViews.end())
            return;
        pDb->removeReactor(this);
        mViews.erase(drawing);
    }

private:
    void forget(const TyDbDatabase* pDb)
    {
        const auto drawing = mViews.find(pDb);
        if (drawing != mViews.end())
            drawing->second.clear();
    }

    std::map<const TyDbDatabase*, std::map<TyDbObjectId, TyDbObjectId>> mViews;
};

ViewsOfViewports& viewsOfViewports()
{
    static ViewsOfViewports views;
    return views;
}

// The first view of the layout, in the layout's order, that shows the viewport; null when none.
TyDbObjectId firstViewShowing(const TyDbObjectId& layoutBlockId, const TyDbObjectId& viewportId)
{
    TyDbObjectIdArray viewIds;
    TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(layoutBlockId, viewIds);
    for (const TyDbObjectId& candidateId : viewIds) {
        if (viewShowsViewport(candidateId, viewportId))
            return candidateId;
    }
    return TyDbObjectId();
}

}

Tyrn::ErrorStatus tyhvViewOfViewport(const TyDbObjectId& viewportId, TyDbObjectId& viewId)
{
    TyDbObjectId layoutBlockId;
    {
        accessTyDbObjectForRead<TyDbViewport> pViewport(viewportId);
        if (pViewport.openStatus() != Tyrn::eOk)
            return pViewport.openStatus();
        layoutBlockId = pViewport->ownerId();
    }
    const TyDbObjectId rememberedId = viewsOfViewports().find(viewportId);
    if (!rememberedId.isNull() && viewShowsViewport(rememberedId, viewportId)) {
        viewId = rememberedId;
        return Tyrn::eOk;
    }
    viewId = firstViewShowing(layoutBlockId, viewportId);
    if (!viewId.isNull())
        viewsOfViewports().remember(viewportId, viewId);
    return Tyrn::eOk;
}
