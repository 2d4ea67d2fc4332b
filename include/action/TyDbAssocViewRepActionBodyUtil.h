#pragma once
// Finding a drawing view, its action, its parent and its children from what the host or the
// user hands over (viewport, border, symbol, layout, view), and reading and changing the
// view's label, symbol, style, identifier, hatching and alignment by view id. No state: every
// answer is worked out from the database. Getters of ids answer null, and predicates false,
// when any link is missing.
#include "TyHvExport.h"
#include "action/TyDbAssocViewRepActionBody.h"
#include "assoc/TyDbAssocStatus.h"
#include "border/TyDbViewProp.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGeVector2d.h"
#include "md/TyDbDetailViewStyle.h"
#include "pal/TyString.h"

#include <cstdint>

class TyDbAssocActionParam;
class TyDbDatabase;
class TyDbObject;
class TyDbViewSymbol;

class TYHV_EXPORT TyDbAssocViewRepActionBodyUtil {
public:
    // Decides whether a child view is listed (and descended into).
    using ChildViewFilter = bool (*)(const TyDbObjectId& childViewRepId);

    // Finding views, actions and relatives.
    // The views on every layout block of the database.
    static Tyrn::ErrorStatus viewRepIdsOnDatabase(TyDbDatabase* pDatabase, TyDbObjectIdArray& viewRepIds);
    // The views of the actions in the layout block's network; eMissingCompanion without one.
    static Tyrn::ErrorStatus viewRepIdsOnLayout(const TyDbObjectId& layoutBlockId, TyDbObjectIdArray& viewRepIds);
    // The view shown by the viewport, as its main or its image viewport.
    static Tyrn::ErrorStatus viewRepIdByViewportId(const TyDbObjectId& viewportId, TyDbObjectId& viewRepId);
    static Tyrn::ErrorStatus viewportIdFromViewRepId(const TyDbObjectId& viewRepId, TyDbObjectId& viewportId);
    // The view's owner.
    static TyDbObjectId viewRepActionBodyId(const TyDbObjectId& viewRepId);
    // The view action body holding a dependency on the border.
    static TyDbObjectId viewActionBodyByViewBorder(const TyDbObjectId& viewBorderId);
    // Appends, once per dependency, the view action bodies depending on the object.
    static Tyrn::ErrorStatus viewActionBodiesByObject(const TyDbObject* pObject, TyDbObjectIdArray& bodyIds);
    // The view that the section line or detail boundary defines.
    static Tyrn::ErrorStatus viewRepIdByViewSymbolId(const TyDbObjectId& viewSymbolId, TyDbObjectId& viewRepId);
    static TyDbObjectId parentViewRepId(const TyDbObjectId& viewRepId);
    // The children (and, unless immediate only, all descendants) of the view. The filter
    // applies to the immediate children only; a rejected child is not descended into.
    static Tyrn::ErrorStatus childViewRepIdsByParentViewRepId(const TyDbObjectId& viewRepId,
                                                              TyDbObjectIdArray& childIds, bool immediateOnly,
                                                              ChildViewFilter filter = nullptr);
    // The actions of the children (or descendants), appended.
    static Tyrn::ErrorStatus childViewRepActionIdsByParentActionId(const TyDbObjectId& actionId,
                                                                   TyDbObjectIdArray& childActionIds,
                                                                   bool immediateOnly);
    // The view or one of its ancestors owns a cut definition / is a section view.
    static bool containCutViewInParentViewReps(const TyDbObjectId& viewRepId);
    static bool containSectionViewInParentViewReps(const TyDbObjectId& viewRepId);
    // The section view style of the view or its closest ancestor that has one, with that view.
    static Tyrn::ErrorStatus getClosestSectionStyleFromParentViewReps(const TyDbObjectId& viewRepId,
                                                                      TyDbObjectId& sectionStyleId,
                                                                      TyDbObjectId& sectionViewRepId);
    // The view's hatches, label and first symbol, each when present.
    static void assocLayoutEnts(const TyDbObjectId& viewRepId, TyDbObjectIdArray& entityIds);

    // Alignment.
    static Tyrn::ErrorStatus repairAlignment(const TyDbObjectId& viewRepId);
    static Tyrn::ErrorStatus breakAlignment(const TyDbObjectId& viewRepId);
    static bool canBreakOrRepairAlignment(const TyDbObjectId& viewRepId);
    static bool isAligned(const TyDbObjectId& viewRepId);
    static bool isHorizontalAligned(const TyDbObjectId& viewRepId);
    static Tyrn::ErrorStatus breakAlignmentOfImmediateProjectedChildrenViewReps(const TyDbObjectId& actionId,
                                                                                 bool& anyBroken);
    static Tyrn::ErrorStatus notifyAlignmentChangeOfImmediateChildrenViewReps(const TyDbObjectId& actionId);

    // Label, by view; a null view id gives eNullBlockName.
    static Tyrn::ErrorStatus setViewLabelToViewRep(const TyDbObjectId& viewRepId, const TyDbObjectId& labelId);
    static TyDbObjectId getViewLabel(const TyDbObjectId& viewRepId);
    static Tyrn::ErrorStatus getViewLabelOffset(const TyDbObjectId& viewRepId, TyGeVector2d& offset, bool bySide);
    static Tyrn::ErrorStatus setViewLabelOffset(const TyDbObjectId& viewRepId, const TyGeVector2d& offset, bool bySide);
    static Tyrn::ErrorStatus getViewLabelPosition(const TyDbObjectId& viewRepId,
                                                  TyDbViewProp::LabelPositionType& position);
    static Tyrn::ErrorStatus setViewLabelPosition(const TyDbObjectId& viewRepId,
                                                  TyDbViewProp::LabelPositionType position);
    static Tyrn::ErrorStatus setShowViewLabel(const TyDbObjectId& viewRepId, bool show);
    static Tyrn::ErrorStatus setShowLabelOverride(const TyDbObjectId& viewRepId, bool overridden);
    static Tyrn::ErrorStatus setInitialLabelVisibility(const TyDbObjectId& viewRepId,
                                                       TyDbAssocViewRepActionBody::InitialLabelVisibility visibility);
    static Tyrn::ErrorStatus getInitialLabelVisibility(const TyDbObjectId& viewRepId,
                                                       TyDbAssocViewRepActionBody::InitialLabelVisibility& visibility);

    // Symbol, style and cut definitions, by view.
    static Tyrn::ErrorStatus setViewSymbolToViewRep(const TyDbObjectId& viewRepId, const TyDbObjectId& symbolId);
    static TyDbObjectId getViewSymbol(const TyDbObjectId& viewRepId);
    static TyDbObjectId getViewStyle(const TyDbObjectId& viewRepId);
    // The body's style parameter, then the view's own style.
    static Tyrn::ErrorStatus setViewStyleToViewRep(const TyDbObjectId& viewRepId, const TyDbObjectId& styleId);
    static Tyrn::ErrorStatus setDefinitionToViewRep(const TyDbObjectId& viewRepId, const TyDbObjectId& definitionId,
                                                    uint16_t index);
    static Tyrn::ErrorStatus removeDefinitionParametersFromViewRep(const TyDbObjectId& viewRepId, uint16_t index);
    // Whether a section view is constrained to the first segment of its section line.
    static Tyrn::ErrorStatus getWhichSegmentSectionViewConstrainedTo(const TyDbObjectId& viewRepId, bool& firstSegment);

    // Identifier of the view's defining symbol.
    static Tyrn::ErrorStatus getViewIdentifier(const TyDbObjectId& viewRepId, TyString& identifier);
    static Tyrn::ErrorStatus setViewIdentifier(const TyDbObjectId& viewRepId, const char16_t* identifier);
    static Tyrn::ErrorStatus validateViewIdentifier(bool& valid, const TyDbObjectId& styleId,
                                                    const char16_t* identifier);

    // Section hatches; each id form empties the array first.
    static void viewRepHatchesByViewActionBody(const TyDbObjectId& bodyId, TyDbObjectIdArray& hatchIds);
    static void viewRepHatchesByViewRep(const TyDbObjectId& viewRepId, TyDbObjectIdArray& hatchIds);
    static void viewRepHatchesByViewBorder(const TyDbObjectId& viewBorderId, TyDbObjectIdArray& hatchIds);
    static bool isHatchOptionEnable(const TyDbObjectId& viewRepId);
    static Tyrn::ErrorStatus getShowHatch(const TyDbObjectId& viewRepId, bool& show);
    static Tyrn::ErrorStatus setShowHatch(const TyDbObjectId& viewRepId, bool show, bool secondFlag);

    // The view's detail symbol (its defining symbol, a detail symbol): 3 for a null view id or
    // a view or body that does not open, 2 without a detail symbol.
    static Tyrn::ErrorStatus getDetailSymbolModelEdgeType(const TyDbObjectId& viewRepId,
                                                          TyDbDetailViewStyle::ModelEdge& modelEdge);
    static Tyrn::ErrorStatus setDetailSymbolModelEdgeType(const TyDbObjectId& viewRepId,
                                                          TyDbDetailViewStyle::ModelEdge modelEdge);
    static Tyrn::ErrorStatus setDetailSymbolBoundaryType(const TyDbObjectId& viewRepId,
                                                         TyDbViewProp::DetailBoundaryType boundaryType);
    static Tyrn::ErrorStatus setDetailSymbolViewScale(const TyDbObjectId& viewRepId, double scale);

    // Statuses and flags.
    // ORs the flag into the dirty flags of the view the symbol defines; always eOk.
    static Tyrn::ErrorStatus setDirtyFlagToAssocActionBody(const TyDbViewSymbol* pSymbol,
                                                           TyDbAssocViewRepActionBody::DirtyFlag flag);
    static Tyrn::ErrorStatus setStatusToAssocDependency(const TyDbObjectId& paramId, TyDbAssocStatus status);
    // Sets the status of the parameter's first dependency owned by a view action.
    static Tyrn::ErrorStatus setStatusToAssocDependency(TyDbAssocActionParam* pParam, TyDbAssocStatus status);
    static Tyrn::ErrorStatus setDirtyFlagToObjAssocActionBodies(const TyDbObject* pObject,
                                                                TyDbAssocViewRepActionBody::DirtyFlag flag);
    // Marks every descendant of a view with a cut in its ancestry to be erased.
    static Tyrn::ErrorStatus setChildViewsNeedEraseFlag(const TyDbObjectId& actionId, const TyDbObjectId& viewRepId);
    static Tyrn::ErrorStatus unsetInheritScaleFlagOfImmediateChildViews(const TyDbObjectId& actionId);

private:
    static Tyrn::ErrorStatus childViewRepIdsByParentActionId(const TyDbObjectId& actionId, TyDbObjectIdArray& childIds,
                                                             bool immediateOnly, ChildViewFilter filter);
};

// Marks the labels of every view depending on the object for field evaluation at the next
// evaluation; sibling modules call it.
extern "C" TYHV_EXPORT Tyrn::ErrorStatus tyDezirOzoSetViewIdentifierDirty(const TyDbObject* pObject);
