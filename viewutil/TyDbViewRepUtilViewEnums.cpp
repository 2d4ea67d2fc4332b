/*
 * Converts view types, view styles and edge types between two sets of enumerators and answers
 * yes-or-no questions about views. View types and styles keep their number behind a range test,
 * while edge types go from a bit flag to a bit position; input outside the accepted range gets a
 * fixed fallback, not an error. Only the detail-view test opens a database object.
 */
#include "viewutil/TyDbViewRepUtilViewEnums.h"

#include "db/TyDbObjectPointer.h"

#include <bit>

namespace {

// The casts carry the number over unchanged, so both enumerations must agree on every value up to
// these limits.
constexpr int64_t kLastViewType = 4;
constexpr int64_t kLastViewStyle = 3;

bool isKnownViewType(int64_t viewType)
{
    return viewType >= 0 && viewType <= kLastViewType;
}

}

tybr::ViewEnums::EViewType TyDbViewRepUtil::getViewTypeFromTyrnToBrn(TyDbViewRep::ViewType viewType)
{
    if (!isKnownViewType(viewType))
        return tybr::ViewEnums::EViewType(0);
    return tybr::ViewEnums::EViewType(viewType);
}

TyDbViewRep::ViewType TyDbViewRepUtil::getViewTypeFromBrnToTyrn(tybr::ViewEnums::EViewType viewType)
{
    if (!isKnownViewType(viewType))
        return TyDbViewRep::kBaseView;
    return TyDbViewRep::ViewType(viewType);
}

TyDbViewRep::ViewStyleType TyDbViewRepUtil::getViewStyleFromBrnToTyrn(tybr::ViewEnums::EViewStyle viewStyle)
{
    if (viewStyle > kLastViewStyle)
        return TyDbViewRep::kHiddenEdgesStyle1;
    return TyDbViewRep::ViewStyleType(viewStyle);
}

tybr::DVO::EdgeInfo::EdgeType TyDbViewRepUtil::tyrnEdgeTypeToBrnEdgeType(TyHalvornObj::ViewEdgeType edgeType)
{
    constexpr uint32_t kFirstCodedBit = 1u << 1;
    constexpr uint32_t kLastCodedBit = 1u << 14;
    const uint32_t bits = edgeType;
    // Exactly one bit from 1 to 14 must be set, and its position is the result: 8 is bit 3 and
    // gives 3. Zero, bit 0 and combinations such as 6 become kModelEdge.
    if (!std::has_single_bit(bits) || bits < kFirstCodedBit || bits > kLastCodedBit)
        return tybr::DVO::EdgeInfo::kModelEdge;
    return tybr::DVO::EdgeInfo::EdgeType(std::countr_zero(bits));
}

bool TyDbViewRepUtil::isBaseViewType(TyDbViewRep::ViewType viewType)
{
    return viewType == TyDbViewRep::kBaseView;
}

bool TyDbViewRepUtil::isBaseViewOrientType(TyDbViewRep::ViewOrientType orientation)
{
    // Relies on enumerator order: a value inserted between these two would count as standard.
    const bool standard = orientation >= TyDbViewRep::kFront && orientation <= TyDbViewRep::kIsoBottomLeft;
    return standard || orientation == TyDbViewRep::kFallbackOrient;
}

bool TyDbViewRepUtil::isOrthoProjectedView(TyHalvornObj::ViewRepZoneType zone)
{
    switch (zone) {
    case TyHalvornObj::kZoneRight:
    case TyHalvornObj::kZoneTop:
    case TyHalvornObj::kZoneLeft:
    case TyHalvornObj::kZoneBottom:
        return true;
    default:
        return false;
    }
}

// False also covers a view that cannot be opened, so it does not prove a detail view.
bool TyDbViewRepUtil::isNotDetailView(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return false;
    return pView->viewType() != TyDbViewRep::kDetailView;
}
