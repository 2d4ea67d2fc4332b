// Conversions between the view record and the drawing-view property enumerations, the section
// depth in display units, the scale's name, the common listing lines and the resource library.
#include "border/TyDbViewProp.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCommandLine.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbScale.h"
#include "module/TyHvResourceLibrary.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxResourceLoader.h"
#include "viewrep/TyDbViewRepInfo.h"

#include <limits>

namespace {

// The depth that marks a slice, and the one a section cut to a distance starts with.
constexpr double kSliceDepth = 3e-5;
// Held in the record's stored unit, not in display units: getConvertedSectionDepth turns it into
// 63.5 with the metric factor and into about 2.5 with the imperial one.
constexpr double kDefaultDistanceDepth = 6.35;
constexpr double kMetricFactor = 10.0;
constexpr double kImperialFactor = 0.39370078740157477;

constexpr uint32_t kFromParentText = 218;
constexpr uint32_t kCustomScaleText = 459;

// Host texts of the listing's lines.
constexpr uint32_t kLayerLineText = 6424;
constexpr uint32_t kSpaceLineText = 6425;
constexpr uint32_t kPaperSpaceText = 6426;
constexpr uint32_t kModelSpaceText = 6427;
constexpr uint32_t kHandleLineText = 6433;
constexpr uint32_t kLayoutLineText = 6449;

// Display units per stored unit. Getter and setter of the converted depth must both use it, one
// multiplying and the other dividing, or a depth would change on each round trip.
double unitFactorOf(const TyDbViewRepInfo& info)
{
    // The record's own database decides the units; the host's working database stands in when the
    // record has none.
    const TyDbDatabase* pDb = info.database() ? info.database() : tydbHostApplicationServices()->workingDatabase();
    // English measurement alone selects the imperial factor, so having no database at all gives
    // the metric one.
    return pDb && pDb->measurement() == TyDb::kEnglish ? kImperialFactor : kMetricFactor;
}

// The host's own text of `id`; empty when the host has none.
TyString loadHostString(uint32_t id)
{
    TyString text;
    // On failure a fresh string is returned, so nothing the loader may have left in `text` reaches
    // the caller.
    if (TyRxResourceLoader::loadString(TyRxObject::desc(), id, 0, text) != Tyrn::eOk)
        return TyString();
    return text;
}

// Prints the space line and, for a block with a layout, the layout line. An owner or layout that
// can't be opened ends the listing of this part without a message.
void printSpaceLine(const TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pEntity->ownerId(), TyDb::kForRead, true);
    if (pBlock.openStatus() != Tyrn::eOk)
        return;
    // A null layout id is what makes the block count as model space here; no block name is
    // compared.
    if (pBlock->getLayoutId().isNull()) {
        tyutPrintf(loadHostString(kSpaceLineText).constPtr(), u"", loadHostString(kModelSpaceText).constPtr());
        return;
    }
    // Opened before anything is printed, so a layout that fails to open leaves out the paper space
    // line as well as the layout line.
    TyDbObjectPointer<TyDbLayout> pLayout(pBlock->getLayoutId(), TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return;
    tyutPrintf(loadHostString(kSpaceLineText).constPtr(), u"", loadHostString(kPaperSpaceText).constPtr());
    TyString layoutName;
    // An unnamed layout still gets its paper space line, just no layout line.
    if (pLayout->getLayoutName(layoutName) == Tyrn::eOk && !layoutName.isEmpty())
        tyutPrintf(loadHostString(kLayoutLineText).constPtr(), u"", layoutName.constPtr());
}

}

TyDbViewProp::ViewType TyDbViewProp::getViewType(const TyDbViewRepInfo& info)
{
    return getViewType(info.viewType());
}

TyDbViewProp::ViewType TyDbViewProp::getViewType(TyDbViewRep::ViewType viewType)
{
    switch (viewType) {
    case TyDbViewRep::kDetailView:
        return kDetailView;
    case TyDbViewRep::kSectionView:
        return kSectionView;
    case TyDbViewRep::kProjectedView:
        return kProjectedView;
    default:
        // Kinds without a case above are reported as base views, so a new kind needs its own case
        // to be told apart.
        return kBaseView;
    }
}

TyDbViewProp::ViewStyleType TyDbViewProp::getViewStyleType(const TyDbViewRepInfo& info)
{
    // Inheritance hides the record's own edges and shading: an inheriting view reports kFromBase
    // whatever those say.
    if (info.inheritStyle())
        return kFromBase;
    const bool visibleEdges = info.viewStyleType() == TyDbViewRep::kVisibleEdgesStyle;
    if (info.isShaded())
        return visibleEdges ? kShadedVisibleEdges : kShadedHiddenEdges;
    return visibleEdges ? kWireframeVisibleEdges : kWireframeHiddenEdges;
}

TyDbViewProp::SheetMetalType TyDbViewProp::getSheetMetalType(const TyDbViewRepInfo& info)
{
    return info.wantFlatPattern() ? kFlatPattern : kFoldedModel;
}

// Returns false for a group without a case and leaves `type` as the caller set it, so the result
// must be checked before `type` is used.
bool TyDbViewProp::getWeldmentType(const TyDbViewRepInfo& info, WeldmentType& type)
{
    switch (info.weldmentGroup()) {
    case tybr::ViewEnums::eWeldmentAssemblyGroup:
        type = kWeldmentAssembly;
        return true;
    case tybr::ViewEnums::eWeldmentMachiningGroup:
        type = kWeldmentMachining;
        return true;
    case tybr::ViewEnums::eWeldmentWeldsGroup:
        type = kWeldmentWelds;
        return true;
    case tybr::ViewEnums::eWeldmentPreparationGroup:
        type = kWeldmentPreparation;
        return true;
    default:
        return false;
    }
}

TyDbViewProp::LineType TyDbViewProp::getLineType(const TyDbViewRepInfo& info)
{
    switch (info.refDataState()) {
    case tybr::ViewEnums::eReferenceDataAsParts:
        return kAsParts;
    case tybr::ViewEnums::eReferenceDataOff:
        return kAsOff;
    default:
        // Every state other than parts and off, unknown ones included, counts as reference.
        return kAsReference;
    }
}

TyDbViewProp::SectionProjectionType TyDbViewProp::getSectionProjectionType(const TyDbViewRepInfo& info)
{
    return info.sectionMethodAligned() ? kAlignedProjection : kProjectedProjection;
}

// The type isn't stored as such but read back from the full-depth flag and the depth value, which
// setSectionDepthType writes together.
TyDbViewProp::SectionDepthType TyDbViewProp::getSectionDepthType(const TyDbViewRepInfo& info)
{
    if (info.sectionFullDepth())
        return kFullDepth;
    // The exact comparison works because a slice is written with this very constant. A distance
    // that happens to equal 3e-5 reads as a slice too.
    return info.sectionDepth() == kSliceDepth ? kSlice : kDistance;
}

// Writes flag, depth and participation together, so that getSectionDepthType gives the same type
// back. Any earlier distance is overwritten: going from distance to slice and back yields 6.35,
// not the old value.
void TyDbViewProp::setSectionDepthType(TyDbViewRepInfo& info, SectionDepthType type)
{
    switch (type) {
    case kSlice:
        info.setSectionFullDepth(false);
        info.setSectionDepth(kSliceDepth);
        info.setSectionParticipation(tybr::ViewEnums::ESectionParticipation(1));
        return;
    case kDistance:
        info.setSectionFullDepth(false);
        info.setSectionDepth(kDefaultDistanceDepth);
        info.setSectionParticipation(tybr::ViewEnums::ESectionParticipation(0));
        return;
    default:
        // Reached by kFullDepth and by any value without a case.
        info.setSectionFullDepth(true);
        // A placeholder rather than a length; the flag set above keeps readers from treating it as
        // one.
        info.setSectionDepth(std::numeric_limits<double>::lowest());
        info.setSectionParticipation(tybr::ViewEnums::ESectionParticipation(0));
        return;
    }
}

// The counterpart of setConvertedSectionDepth. With the metric factor a stored 5.0 is returned as
// 50.0.
double TyDbViewProp::getConvertedSectionDepth(const TyDbViewRepInfo& info)
{
    const double depth = info.sectionDepth();
    // Both markers must come back unscaled: the full-depth placeholder times ten would overflow to
    // minus infinity, and a scaled slice depth would no longer equal kSliceDepth.
    if (info.sectionFullDepth() || depth == kSliceDepth)
        return depth;
    return depth * unitFactorOf(info);
}

// Takes a depth in display units, and which branch applies depends on the type already in the
// record. Call setSectionDepthType first when the type changes too.
void TyDbViewProp::setConvertedSectionDepth(TyDbViewRepInfo& info, double depth)
{
    // Under full depth the value is stored as given, without scaling or lower limit.
    if (info.sectionFullDepth()) {
        info.setSectionDepth(depth);
        return;
    }
    // A slice's depth was handed out unscaled, so it is taken back unscaled; writing 3e-5 again
    // keeps the slice.
    if (info.sectionDepth() == kSliceDepth) {
        info.setSectionDepth(std::max(kSliceDepth, depth));
        return;
    }
    // With the metric factor 50.0 is stored as 5.0. Zero and negative depths are raised to
    // kSliceDepth, after which the section reads as a slice.
    info.setSectionDepth(std::max(kSliceDepth, depth / unitFactorOf(info)));
}

TyDbViewProp::DetailBoundaryType TyDbViewProp::getDetailBoundaryType(const TyDbViewRepInfo& info)
{
    // Any boundary other than the circular fence counts as rectangular.
    return info.boundaryType() == tybr::ViewEnums::eCircularFence ? kCircular : kRectangular;
}

// The record's flags give the edge; with `askSymbol` the detail symbol's own edge replaces that
// answer, except for a jagged record, which returns before the symbol is asked.
TyDbDetailViewStyle::ModelEdge TyDbViewProp::getDetailModelEdgeType(const TyDbViewRepInfo& info, bool askSymbol)
{
    if (info.jagged())
        return TyDbDetailViewStyle::kJagged;
    TyDbDetailViewStyle::ModelEdge edge = TyDbDetailViewStyle::kSmooth;
    // The connection line counts only together with the full boundary; without the boundary the
    // edge stays plain smooth.
    if (info.displayFullBoundary())
        edge = info.displayConnectLine() ? TyDbDetailViewStyle::kSmoothWithConnectionLine
                                         : TyDbDetailViewStyle::kSmoothWithBorder;
    // A record without a view id has no symbol to ask, so the edge from the flags stands.
    if (!askSymbol || info.viewRepId().isNull())
        return edge;
    TyDbDetailViewStyle::ModelEdge symbolEdge = TyDbDetailViewStyle::kSmoothWithConnectionLine;
    // A failed query yields the connection-line edge, not the one worked out from the flags.
    if (TyDbAssocViewRepActionBodyUtil::getDetailSymbolModelEdgeType(info.viewRepId(), symbolEdge) != Tyrn::eOk)
        return TyDbDetailViewStyle::kSmoothWithConnectionLine;
    return symbolEdge;
}

// Stores the edge and returns whether jaggedness changed, not whether anything was stored: going
// from smooth to smooth with border is stored but returns false.
bool TyDbViewProp::setDetailModelEdgeType(TyDbViewRepInfo& info, TyDbDetailViewStyle::ModelEdge edge)
{
    // Has to be read before the record is written, since both the early exit and the result
    // compare against the old edge.
    const TyDbDetailViewStyle::ModelEdge current = getDetailModelEdgeType(info, true);
    if (current == edge)
        return false;
    // Values outside the range up to kJagged are stored as 0.
    const int stored = edge > TyDbDetailViewStyle::kJagged || edge < 0 ? 0 : int(edge);
    info.setDetailViewModelEdgeType(TyDbViewRepInfo::DetailViewModelEdgeType(stored));
    const bool toJagged = edge == TyDbDetailViewStyle::kJagged;
    return (current == TyDbDetailViewStyle::kJagged) != toJagged;
}

TyString TyDbViewProp::getScaleName(const TyDbViewRepInfo& info)
{
    // Inheritance is tested first, so an inherited scale is named as such even when the record
    // also has a scale id.
    if (info.inheritScale())
        return tyhvLoadResourceString(kFromParentText);
    // A null id means that no named scale object stands behind the value, hence the custom text.
    if (info.scaleId().isNull())
        return tyhvLoadResourceString(kCustomScaleText);
    TyDbObjectPointer<TyDbScale> pScale(info.scaleId(), TyDb::kForRead);
    // The name is empty when the scale object can't be opened.
    return pScale.openStatus() == Tyrn::eOk ? pScale->scaleName() : TyString();
}

void TyDbViewProp::listCommonEntityProp(const TyDbEntity* pEntity)
{
    if (!pEntity)
        return;
    tyutPrintf(u"%18s%-8s", u"", pEntity->isA()->dxfName());
    const TyString layer = pEntity->layer();
    // The line started with the class name is still open; the layer text normally follows on it,
    // so without a layer it must be ended here.
    if (layer.isEmpty())
        tyutPrintf(u"\n");
    else
        tyutPrintf(loadHostString(kLayerLineText).constPtr(), layer.constPtr());
    printSpaceLine(pEntity);
    // Handles are listed in lower-case hexadecimal without a prefix: 255 becomes ff.
    const TyString handle = TyString::format(u"%llx", static_cast<unsigned long long>(pEntity->objectId().handle().value()));
    tyutPrintf(loadHostString(kHandleLineText).constPtr(), u"", handle.constPtr());
}

TyResourceHandle TyDbViewProp::loadResLibrary(const char16_t* fileName)
{
    TyString folder(u"en-US\\");
    tydbGetResourceFolder(folder);
    // No separator is put between folder and file name, so the folder text has to end with one, as
    // its starting value does.
    const TyString path = folder + fileName;
    return TyUtResource::loadDll(path.constPtr(), 0, 0);
}
