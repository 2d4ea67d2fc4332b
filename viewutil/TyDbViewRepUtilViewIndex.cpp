// The views standing on a layout: their running indexes and their imported view ids.
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbViewRep.h"

#include <algorithm>

namespace {

constexpr uint32_t kLowHalfMask = 0xFFFFu;

// The block of the layout; `withoutBlock` for a layout that has none.
Tyrn::ErrorStatus layoutBlock(const TyDbObjectId& layoutId, Tyrn::ErrorStatus withoutBlock, TyDbObjectId& blockId)
{
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return pLayout.openStatus();
    blockId = pLayout->getBlockTableRecordId();
    return blockId.isNull() ? withoutBlock : Tyrn::eOk;
}

// The views of the actions in the network of the layout's block, in network order.
Tyrn::ErrorStatus viewsOnLayout(const TyDbObjectId& layoutId, Tyrn::ErrorStatus withoutBlock,
                                TyDbObjectIdArray& viewIds)
{
    TyDbObjectId blockId;
    if (const Tyrn::ErrorStatus es = layoutBlock(layoutId, withoutBlock, blockId); es != Tyrn::eOk)
        return es;
    return TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(blockId, viewIds);
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::clearBrnViewIdsOnLayout(const TyDbObjectId& layoutId)
{
    if (layoutId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectIdArray viewIds;
    if (const Tyrn::ErrorStatus es = viewsOnLayout(layoutId, Tyrn::eNullBlockName, viewIds); es != Tyrn::eOk)
        return es;
    for (const TyDbObjectId& viewId : viewIds) {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        if (pView.openStatus() == Tyrn::eOk)
            pView->setBrontuleDrawingViewId(0);
    }
    return Tyrn::eOk;
}

// The low half of an index numbers the view on its layout; the high half is whatever the views
// already there carry, so it is passed on unchanged. A low half of 65535 runs on into the high
// half: indexes do not wrap.
Tyrn::ErrorStatus TyDbViewRepUtil::getNextViewIndex(const TyDbObjectId& layoutId, const TyDbObjectId& excludedViewId,
                                                    uint32_t& viewIndex)
{
    TyDbObjectId blockId;
    if (const Tyrn::ErrorStatus es = layoutBlock(layoutId, Tyrn::eMissingCompanion, blockId); es != Tyrn::eOk)
        return es;
    viewIndex = 0;
    TyDbObjectIdArray viewIds;
    if (const Tyrn::ErrorStatus es = TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(blockId, viewIds);
        es != Tyrn::eOk)
        return es;
    bool anyRead = false;
    uint32_t largestLow = 0;
    uint32_t largestHigh = 0;
    for (const TyDbObjectId& viewId : viewIds) {
        if (viewId == excludedViewId)
            continue;
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            continue;
        const uint32_t low = pView->viewIndex() & kLowHalfMask;
        const uint32_t high = pView->viewIndex() & ~kLowHalfMask;
        largestLow = std::max(largestLow, low);
        largestHigh = std::max(largestHigh, high);
        anyRead = true;
    }
    viewIndex = anyRead ? (largestLow + 1) | largestHigh : 1;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getViewRepFromViewIndex(const TyDbObjectId& layoutId, uint32_t viewIndex,
                                                           TyDbObjectId& viewId)
{
    TyDbObjectIdArray viewIds;
    if (const Tyrn::ErrorStatus es = viewsOnLayout(layoutId, Tyrn::eMissingCompanion, viewIds); es != Tyrn::eOk)
        return es;
    for (const TyDbObjectId& candidateId : viewIds) {
        TyDbObjectPointer<TyDbViewRep> pView(candidateId, TyDb::kForRead);
        if (pView.openStatus() == Tyrn::eOk && pView->viewIndex() == viewIndex) {
            viewId = candidateId;
            return Tyrn::eOk;
        }
    }
    return Tyrn::eOk;
}
