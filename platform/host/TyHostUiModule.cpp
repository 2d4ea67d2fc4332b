// TyHostUi.pmod, the scenario's stand-in of the user-interface module. It plays the side that
// runs the projection engine: it sets up the sheet, fills the view record of each of the plate's
// views and hands it with the view's projection result to the module's view creation interface,
// hands new results and edited records to the module, copies and erases views as the user asks,
// and reads back what the module made; while loaded it has its events interface installed. It
// reaches the module only through what the module exports, linked against TyDezirOzoObj.omod as
// the real one is.
#include "TyHostUi.h"

#include "TyHostExport.h"
#include "TyHostUiSymbols.h"
#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbArc.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbCurve.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbLine.h"
#include "db/TyDbMText.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepImage.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxEntryPoint.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepHelper.h"
#include "viewrep/TyDbViewRepHiddenLineData.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyDbViewRepUtilViewports.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr const char16_t* kLayoutName = u"Layout1";
// The host keeps its view styles in a dictionary of the named-objects dictionary.
constexpr const char16_t* kViewStylesKey = u"TYMD_VIEW_STYLES";
constexpr const char16_t* kSectionStyleName = u"Section";
constexpr const char16_t* kDetailStyleName = u"Detail";
constexpr const char16_t* kBaseStyleName = u"Base";

// The plate, as the views' cut definitions name its places: 100 x 60 x 10, the hole about
// (50, 30), the section line across the top at y = 30 and the detail circle of radius 25 about
// the middle of the hole in the front view.
constexpr double kPlateLength = 100.0;
constexpr double kPlateThickness = 10.0;
constexpr double kSectionY = 30.0;
constexpr double kDetailCentreX = 50.0;
constexpr double kDetailRadius = 25.0;

// Each view: its kind, name, identifier letters, scale, centre on the sheet and the id under which
// the projection engine knows it (its results carry it).
struct PlateViewSetting {
    TyDbViewRep::ViewType viewType;
    const char16_t* name;
    const char16_t* identifier;
    double scale;
    TyGePoint3d sheetCenter;
    uint64_t engineViewId;
};
const PlateViewSetting kPlateViews[TyHostUi::kPlateViewCount] = {
    {TyDbViewRep::kBaseView, u"Front", u"", 1.0, TyGePoint3d(110, 150, 0), 201},
    {TyDbViewRep::kProjectedView, u"Top", u"", 1.0, TyGePoint3d(110, 230, 0), 202},
    {TyDbViewRep::kSectionView, u"Section A-A", u"A", 1.0, TyGePoint3d(280, 150, 0), 203},
    {TyDbViewRep::kDetailView, u"Detail B", u"B", 2.0, TyGePoint3d(290, 60, 0), 204},
};

// The engine ids of copied views, one after the other from here; the plate's own views have ids
// far below.
constexpr uint64_t kFirstCopyEngineViewId = 1001;

// The stand-in's events interface, installed while the stand-in is loaded. The module tells the
// user-interface side about views copied, moved, turned, realigned and erased, and asks it what
// only it knows. The stand-in keeps no state of its own about views, transactions or references.
// A copied view is a new view to the projection engine, so the stand-in gives it an engine id of
// its own; every other notice it takes without keeping it. It leaves every record as the module
// filled it, says that no view is busy or waiting for an update and that no model-documentation
// work is in progress, and offers no rendering, persistent sub-entities or formatting of its own.
class StandInEvents final : public ITyHalvornEventReactor {
public:
    void onLumbraTransactionStarted(int64_t, const TyString&) override {}
    void onLumbraTransactionEnded(int64_t) override {}
    void onLumbraTransactionCommitted(int64_t) override {}
    void onBulletinUndoRedo(TyDbDatabase*, int32_t, int64_t, const TyString&) override {}
    void onViewRepErasing(TyDbViewRep*) override {}
    void onViewRepErased(TyDbViewRep*) override {}
    void onViewRepCloned(TyDbViewRep*, TyDbObject* pClone, TyDbIdMapping&) override
    {
        if (TyDbViewRep* pCopy = TyDbViewRep::cast(pClone))
            pCopy->setBrontuleDrawingViewId(mNextCopyEngineViewId++);
    }
    // The stand-in holds no settings of a view beyond those the module keeps in the view: the
    // record stands as the module passed it.
    Tyrn::ErrorStatus getViewRepInfo(const TyDbObjectId&, TyDbViewRepInfo*) override { return Tyrn::eOk; }
    void onViewRepMoved(const TyDbObjectId&) override {}
    void onViewRepRotated(const TyDbObjectId&) override {}
    void onViewAlignmentChanged(const TyDbObjectId&, bool) override {}
    void getViewEdgeLayerName(int32_t, TyString&) override {}
    Tyrn::ErrorStatus renderViewImage(const TyDbObjectId&, TyGiImageBGRA32&, int32_t, int32_t, TyDbExtents&) override
    {
        return Tyrn::eNotApplicable;
    }
    int32_t viewImageRenderOption() override { return 0; }
    bool isDezirOzoActive(TyDbDatabase*) override { return false; }
    bool suppressViewBlockExtents() override { return false; }
    bool isViewRepUpdatePending(const TyDbObjectId&) override { return false; }
    bool isViewRepBusy(const TyDbObjectId&) override { return false; }
    bool isDerivedFromCutView(const TyDbObjectId&) override { return false; }
    bool isViewportOutOfDate(TyDbViewport*, bool) override { return false; }
    void onModelSpaceSelectionErased(const TyArray<TyDbObjectId>&) override {}
    // The scale the module works out stands: the stand-in changes nothing of it.
    bool updateViewScale(const TyDbObjectId&, double, const TyDbObjectId&, bool) override { return false; }
    Tyrn::ErrorStatus createBrontulePersSubent(TyDbDatabase*, uint64_t, uint64_t, const TyDbEdgeRep*, int32_t&) override
    {
        return Tyrn::eNotApplicable;
    }
    Tyrn::ErrorStatus getBrontuleSubentityGeometry(TyDbDatabase*, uint64_t, int32_t, TyGeCurve3d*&) override
    {
        return Tyrn::eNotApplicable;
    }
    Tyrn::ErrorStatus removeBrontulePersSubent(TyDbDatabase*, uint64_t, int32_t) override
    {
        return Tyrn::eNotApplicable;
    }
    void getBrontuleRevisionGuid(TyDbDatabase*, uint64_t, uint64_t, int32_t, GUID&) override {}
    Tyrn::ErrorStatus getBrontuleTransientSubentIds(TyDbDatabase*, uint64_t, int32_t, uint64_t&,
                                                    TyArray<TyDbSubentId>&) override
    {
        return Tyrn::eNotApplicable;
    }
    void onViewSymbolChanged(const TyDbObjectId&, TyArray<TyDbObjectId>) override {}
    void setViewRepInfo(const TyDbObjectId&, TyDbViewRepInfo*) override {}
    Tyrn::ErrorStatus resolvePersSilhouetteId(TyDbObjectId, int32_t, int32_t) override { return Tyrn::eNotApplicable; }
    void onViewGraphicsGenerated(const TyDbObjectId&) override {}
    void onViewSymbolsChanged(const TyDbObjectId&) override {}
    bool isOffscreenRenderingAvailable() override { return false; }
    uint16_t swapImageRenderState(uint16_t) override { return 0; }
    bool isPropertyEditLocked() override { return false; }
    void onBodyOccurrenceSnapshotCloned(TyDbDatabase*, const TyString&) override {}
    uint32_t createLumbraPersSubent(TyDbDatabase*, const TyString&, const TyArray<uint64_t>&, int64_t) override
    {
        return 0;
    }
    Tyrn::ErrorStatus removeLumbraPersSubent(TyDbDatabase*, int64_t, const TyArray<uint64_t>&, uint64_t) override
    {
        return Tyrn::eNotApplicable;
    }
    void getLumbraSubentGeometry(uint64_t, uint64_t, TyArray<uint64_t>&, bool) override {}
    void getLumbraTransientSubentIds(uint64_t, const TyArray<uint64_t>&, const TyArray<uint64_t>&) override {}
    TyString getCutBodiesJsonString(const TyDbObjectId&) override { return TyString(); }
    void loadBendData() override {}
    void onBendDataItem(const TyDbObjectId&) override {}
    void generateBalloonsForPartsList(const TyString&) override {}
    TyString formatBendValue(double, int32_t) override { return TyString(); }
    void onLumbraViewsUndoRedo(TyDbObjectId, const TyGePoint3d&, const TyGePoint3d&, const TyGeVector3d&) override {}

private:
    uint64_t mNextCopyEngineViewId = kFirstCopyEngineViewId;
};

StandInEvents sEvents;

std::vector<uint8_t> readResult(const char16_t* resultPath)
{
    std::ifstream file(tyToPosixPath(TyString(resultPath)), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TyDbObjectId layoutOf(TyDbDatabase& database)
{
    return tydbLayoutManager()->findLayoutNamed(kLayoutName, &database);
}

TyDbObjectId layoutBlockOf(const TyDbObjectId& layoutId)
{
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    return pLayout.openStatus() == Tyrn::eOk ? pLayout->getBlockTableRecordId() : TyDbObjectId();
}

Tyrn::ErrorStatus setUpLayout(TyDbDatabase& database)
{
    TyDbObjectPointer<TyDbLayout> pLayout(layoutOf(database), TyDb::kForWrite);
    if (pLayout.openStatus() != Tyrn::eOk)
        return pLayout.openStatus();
    if (Tyrn::ErrorStatus es = pLayout->setPlotPaperUnits(TyDbPlotSettings::kMillimeters); es != Tyrn::eOk)
        return es;
    return pLayout->setCustomPrintScale(1.0, 1.0);
}

Tyrn::ErrorStatus addStyle(TyDbDictionary& styles, const char16_t* name, TyDbDezirOzoViewStyle* pStyle)
{
    pStyle->setName(name);
    TyDbObjectId styleId;
    if (Tyrn::ErrorStatus es = styles.setAt(name, pStyle, styleId); es != Tyrn::eOk) {
        delete pStyle;
        return es;
    }
    return pStyle->close();
}

Tyrn::ErrorStatus addStyles(TyDbDatabase& database)
{
    TyDbObjectPointer<TyDbDictionary> pNamed(database.namedObjectsDictionaryId(), TyDb::kForWrite);
    if (pNamed.openStatus() != Tyrn::eOk)
        return pNamed.openStatus();
    auto* pStyles = new TyDbDictionary;
    TyDbObjectId stylesId;
    if (Tyrn::ErrorStatus es = pNamed->setAt(kViewStylesKey, pStyles, stylesId); es != Tyrn::eOk) {
        delete pStyles;
        return es;
    }
    TyDbObjectPointer<TyDbDictionary> styles;
    styles.acquire(pStyles);
    if (Tyrn::ErrorStatus es = addStyle(*styles, kBaseStyleName, new TyDbDezirOzoViewStyle); es != Tyrn::eOk)
        return es;
    if (Tyrn::ErrorStatus es = addStyle(*styles, kSectionStyleName, new TyDbSectionViewStyle); es != Tyrn::eOk)
        return es;
    return addStyle(*styles, kDetailStyleName, new TyDbDetailViewStyle);
}

TyDbObjectId styleNamed(TyDbDatabase& database, const char16_t* name)
{
    TyDbObjectPointer<TyDbDictionary> pNamed(database.namedObjectsDictionaryId(), TyDb::kForRead);
    TyDbObjectId stylesId;
    if (pNamed.openStatus() != Tyrn::eOk || pNamed->getAt(kViewStylesKey, stylesId) != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbDictionary> pStyles(stylesId, TyDb::kForRead);
    TyDbObjectId styleId;
    if (pStyles.openStatus() != Tyrn::eOk || pStyles->getAt(name, styleId) != Tyrn::eOk)
        return TyDbObjectId();
    return styleId;
}

// The view of "Layout1" that the engine knows under the plate view's id; null when there is none.
TyDbObjectId plateViewOf(TyDbDatabase& database, int32_t view)
{
    TyDbObjectIdArray viewIds;
    if (TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(layoutBlockOf(layoutOf(database)), viewIds) != Tyrn::eOk)
        return TyDbObjectId();
    for (const TyDbObjectId& viewId : viewIds) {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() == Tyrn::eOk && pView->brontuleDrawingViewId() == kPlateViews[view].engineViewId)
            return viewId;
    }
    return TyDbObjectId();
}

// The base view shows the front with hidden edges in the base style; the others are its
// children and follow its display style.
void fillViewSettings(TyDbDatabase& database, int32_t view, TyDbViewRepInfo& info)
{
    const PlateViewSetting& setting = kPlateViews[view];
    info.setDatabase(&database);
    info.setLayoutId(layoutOf(database));
    info.setViewRepName(setting.name);
    info.setSourceType(TyDbViewRep::kBrontuleSource);
    info.setProjectionType(TyDbViewRepStandard::kThirdAngleProjection);
    info.setViewType(setting.viewType);
    info.setLabel(setting.name);
    info.setLabelVisibility(true);
    info.setLabelIdentifier(setting.identifier);
    info.setCenter(setting.sheetCenter);
    info.setScale(setting.scale);
    info.setViewStyleType(TyDbViewRep::kHiddenEdgesStyle1);
    if (view == TyHostUi::kPlateBase) {
        info.setViewOrientType(TyDbViewRep::kFront);
        info.setViewStyleId(styleNamed(database, kBaseStyleName));
        return;
    }
    info.setParentViewRepId(plateViewOf(database, TyHostUi::kPlateBase));
    info.setViewOrientType(TyDbViewRep::kDependentOrient);
    info.setInheritStyle(true);
}

// Above the base view, looking down: the zone that turns the base view's camera a quarter turn up.
void fillProjected(TyDbViewRepInfo& info)
{
    info.setProjectedViewZoneType(TyHalvornObj::kZoneTop);
    info.setInheritScale(true);
    info.setAlignToBase(true);
    info.setOrientToParent(true);
}

// Cut along the line y = 30 across the plate's top, its cut faces hatched.
void fillSection(TyDbDatabase& database, TyDbViewRepInfo& info)
{
    info.setViewStyleId(styleNamed(database, kSectionStyleName));
    info.setShowHatching(true, false);
    info.setInheritScale(true);
    info.setAlignToBase(true);
    info.setSectionFullDepth(true);
    TyGeLineSeg3d sectionLine(TyGePoint3d(-10, kSectionY, kPlateThickness),
                              TyGePoint3d(kPlateLength + 10, kSectionY, kPlateThickness));
    info.setCutCurves(TyArray<TyGeCurve3d*>{&sectionLine});
}

// The circle about the hole in the front view, drawn at its own scale with its full boundary.
void fillDetail(TyDbDatabase& database, TyDbViewRepInfo& info)
{
    info.setViewStyleId(styleNamed(database, kDetailStyleName));
    info.setInheritScale(false);
    info.setBoundaryType(tybr::ViewEnums::eCircularFence);
    info.setDetailViewModelEdgeType(TyDbViewRepInfo::kFullBoundary);
    TyGeCircArc3d boundary(TyGePoint3d(kDetailCentreX, 0, kPlateThickness / 2), TyGeVector3d(0, -1, 0), kDetailRadius);
    info.setCutCurves(TyArray<TyGeCurve3d*>{&boundary});
}

void fillRecord(TyDbDatabase& database, int32_t view, TyDbViewRepInfo& info)
{
    fillViewSettings(database, view, info);
    if (view == TyHostUi::kPlateProjected)
        fillProjected(info);
    if (view == TyHostUi::kPlateSection)
        fillSection(database, info);
    if (view == TyHostUi::kPlateDetail)
        fillDetail(database, info);
}

bool isPlateView(int32_t view)
{
    return view >= 0 && view < TyHostUi::kPlateViewCount;
}

// The curves of the view's geometry block by kind, and their handles.
void readCurves(const TyDbObjectId& blockId, TyHostUi::ViewContents& contents)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return;
    std::vector<uint64_t> handles;
    for (const TyDbObjectId& entityId : pBlock->entityIds()) {
        TyDbObjectPointer<TyDbCurve> pCurve(entityId, TyDb::kForRead);
        if (pCurve.openStatus() != Tyrn::eOk)
            continue;
        contents.lines += pCurve->isKindOf(TyDbLine::desc()) ? 1 : 0;
        contents.arcs += pCurve->isKindOf(TyDbArc::desc()) || pCurve->isKindOf(TyDbCircle::desc()) ? 1 : 0;
        contents.invisibleCurves += pCurve->visibility() == TyDb::kInvisible ? 1 : 0;
        handles.push_back(entityId.handle().value());
    }
    std::sort(handles.begin(), handles.end());
    contents.curveCount = int32_t(handles.size());
    std::copy_n(handles.begin(), std::min<size_t>(handles.size(), TyHostUi::kMaxViewCurves), contents.curveHandles);
}

// The view block reference, drawn in the view's main viewport, and the sketch block reference in
// model space whose block holds it.
void readBlocks(const TyDbViewRep& view, TyHostUi::ViewContents& contents)
{
    TyDbObjectPointer<TyDbViewRepBlockReference> pViewBlock(view.viewBlockReference(), TyDb::kForRead);
    if (pViewBlock.openStatus() != Tyrn::eOk)
        return;
    contents.viewBlock = !pViewBlock->blockTableRecord().isNull() && pViewBlock->ownerViewportId() == view.viewportId();
    TyDbObjectPointer<TyDbBlockReference> pSketchBlock(view.blockReference(), TyDb::kForRead);
    contents.sketchBlock = pSketchBlock.openStatus() == Tyrn::eOk
        && pSketchBlock->blockTableRecord() == pViewBlock->ownerId()
        && pSketchBlock->ownerId() == view.database()->modelSpaceId();
    readCurves(pViewBlock->blockTableRecord(), contents);
}

// Where the view stands: its border, the border's centre on the sheet and whether the view is
// aligned to its parent.
Tyrn::ErrorStatus readPlacement(const TyDbObjectId& viewId, TyHostUi::ViewPlacement& placement)
{
    TyHostUi::ViewPlacement read;
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return pView.openStatus();
        read.borderId = pView->viewBorderId();
    }
    TyDbObjectPointer<TyDbViewBorder> pBorder(read.borderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return pBorder.openStatus();
    const TyGePoint2d center = pBorder->centerPoint(false);
    read.x = center.x;
    read.y = center.y;
    read.aligned = TyDbAssocViewRepActionBodyUtil::isAligned(viewId);
    placement = read;
    return Tyrn::eOk;
}

// What a user picks of the view on the layout: its viewports and its border.
Tyrn::ErrorStatus pickView(const TyDbObjectId& viewId, const TyDbObjectId& layoutId, TyDbObjectIdArray& pickedIds)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return pLayout.openStatus();
    for (const TyDbObjectId& viewportId : pLayout->getViewportArray()) {
        TyDbObjectId ownerViewId;
        if (TyDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(viewportId, ownerViewId) == Tyrn::eOk
            && ownerViewId == viewId)
            pickedIds.append(viewportId);
    }
    pickedIds.append(pView->viewBorderId());
    return Tyrn::eOk;
}

// The copy the clone operation made of the object; null when it made none.
TyDbObjectId cloneOf(const TyDbIdMapping& idMap, const TyDbObjectId& id)
{
    TyDbIdPair pair(id);
    return idMap.compute(pair) && pair.isCloned() ? pair.value() : TyDbObjectId();
}

void readViewports(const TyDbViewRep& view, const TyDbObjectId& layoutId, TyHostUi::ViewContents& contents)
{
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return;
    for (const TyDbObjectId& viewportId : pLayout->getViewportArray()) {
        TyDbObjectId ownerViewId;
        if (TyDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(viewportId, ownerViewId) != Tyrn::eOk
            || ownerViewId != view.objectId())
            continue;
        ++contents.viewports;
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
        if (viewportId == view.viewportId())
            contents.mainViewportOn = pViewport.openStatus() == Tyrn::eOk && pViewport->isOn();
    }
}

}

// Like the user-interface module, the stand-in has its events interface installed for as long as
// it is loaded.
extern "C" TYHOST_EXPORT int32_t tyrxEntryPoint(int32_t message, void*)
{
    if (message == TyRx::kInitAppMsg)
        TyHalvornEventReactorMgr::setHalvornEventReactor(&sEvents);
    if (message == TyRx::kUnloadAppMsg)
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    return TyRx::kRetOK;
}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiPrepareSheet(TyDbDatabase* pDatabase)
{
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    if (Tyrn::ErrorStatus es = setUpLayout(*pDatabase); es != Tyrn::eOk)
        return es;
    return addStyles(*pDatabase);
}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiMakePlateView(TyDbDatabase* pDatabase, int32_t view,
                                                                 const char16_t* resultPath)
{
    if (!pDatabase || !isPlateView(view) || !resultPath)
        return Tyrn::eInvalidInput;
    const std::vector<uint8_t> bytes = readResult(resultPath);
    if (bytes.empty())
        return Tyrn::eFileNotFound;
    TyDbViewRepHiddenLineData result(bytes.data(), bytes.size());
    TyDbViewRepInfo info;
    fillRecord(*pDatabase, view, info);
    info.setViewRepHiddenLineData(&result);
    TyDbObjectId viewId;
    if (const Tyrn::ErrorStatus es = TyDbViewRepHelper::createViewRep(&info, viewId); es != Tyrn::eOk)
        return es;
    return TyHostUi::defineViewBySymbol(*pDatabase, viewId, view);
}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiReadPlateView(TyDbDatabase* pDatabase, int32_t view,
                                                                 TyHostUi::ViewContents* pContents)
{
    if (!pDatabase || !isPlateView(view) || !pContents)
        return Tyrn::eInvalidInput;
    const TyDbObjectId viewId = plateViewOf(*pDatabase, view);
    if (viewId.isNull())
        return Tyrn::eNotApplicable;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    TyHostUi::ViewContents contents;
    readViewports(*pView, layoutOf(*pDatabase), contents);
    readBlocks(*pView, contents);
    TyDbObjectPointer<TyDbViewBorder> pBorder(pView->viewBorderId(), TyDb::kForRead);
    contents.border = pBorder.openStatus() == Tyrn::eOk && pBorder->ownerId() == layoutBlockOf(layoutOf(*pDatabase));
    contents.action = !TyDbAssocViewRepActionBodyUtil::viewRepActionBodyId(viewId).isNull();
    contents.definedBySymbol = !TyDbAssocViewRepActionBodyUtil::getViewSymbol(viewId).isNull();
    *pContents = contents;
    return Tyrn::eOk;
}

// The regeneration leaves the view's main viewport off for whoever shows the view again: without
// an evaluation of the view's action, the user-interface side does.
extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiUpdatePlateView(TyDbDatabase* pDatabase, int32_t view,
                                                                   const char16_t* resultPath)
{
    if (!pDatabase || !isPlateView(view) || !resultPath)
        return Tyrn::eInvalidInput;
    const std::vector<uint8_t> bytes = readResult(resultPath);
    if (bytes.empty())
        return Tyrn::eFileNotFound;
    TyDbViewRepHiddenLineData result(bytes.data(), bytes.size());
    if (Tyrn::ErrorStatus es = TyDbViewRepHelper::updateViewRep(&result, layoutOf(*pDatabase)); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbViewRep> pView(plateViewOf(*pDatabase, view), TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    TyDbViewRepUtil::setViewportOn(pView->viewportId(), true);
    return Tyrn::eOk;
}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiEditBaseViewStyle(TyDbDatabase* pDatabase, int32_t style)
{
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    TyDbViewRepInfo info;
    fillRecord(*pDatabase, TyHostUi::kPlateBase, info);
    const TyDbObjectId viewId = plateViewOf(*pDatabase, TyHostUi::kPlateBase);
    info.setViewRepId(viewId);
    info.setViewStyleType(TyDbViewRep::ViewStyleType(style));
    {
        // The view keeps its shading; only the display style changes.
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return pView.openStatus();
        info.setIsShaded(pView->isShaded());
    }
    return TyDbViewRepHelper::editViewRep(&info, true);
}

// ----- Shaded images: the base view shaded, then regenerated from a result whose header names the
// image file the engine left; the pixel size its image entity holds afterwards.
extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiShadeBaseView(TyDbDatabase* pDatabase, const char16_t* resultPath,
                                                                 uint32_t* pPixelWidth, uint32_t* pPixelHeight)
{
    if (!pDatabase || !resultPath || !pPixelWidth || !pPixelHeight)
        return Tyrn::eInvalidInput;
    TyDbViewRepInfo info;
    fillRecord(*pDatabase, TyHostUi::kPlateBase, info);
    const TyDbObjectId viewId = plateViewOf(*pDatabase, TyHostUi::kPlateBase);
    info.setViewRepId(viewId);
    info.setIsShaded(true);
    if (Tyrn::ErrorStatus es = TyDbViewRepHelper::editViewRep(&info, true); es != Tyrn::eOk)
        return es;
    if (Tyrn::ErrorStatus es = tyHostUiUpdatePlateView(pDatabase, TyHostUi::kPlateBase, resultPath); es != Tyrn::eOk)
        return es;
    // The base view is the sheet's only shaded view: its image is the one of model space.
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(pDatabase->modelSpaceId(), TyDb::kForRead);
    if (pModelSpace.openStatus() != Tyrn::eOk)
        return pModelSpace.openStatus();
    for (const TyDbObjectId& id : pModelSpace->entityIds()) {
        TyDbObjectPointer<TyDbViewRepImage> pImage(id, TyDb::kForRead);
        if (pImage.openStatus() != Tyrn::eOk)
            continue;
        *pPixelWidth = pImage->getPixelWidth();
        *pPixelHeight = pImage->getPixelHeight();
        return Tyrn::eOk;
    }
    return Tyrn::eNotApplicable;
}

// Views moved as a user moves them: where each stands and whether it keeps its alignment.
extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiReadPlateViewPlacement(TyDbDatabase* pDatabase, int32_t view,
                                                                          TyHostUi::ViewPlacement* pPlacement)
{
    if (!pDatabase || !isPlateView(view) || !pPlacement)
        return Tyrn::eInvalidInput;
    const TyDbObjectId viewId = plateViewOf(*pDatabase, view);
    if (viewId.isNull())
        return Tyrn::eNotApplicable;
    return readPlacement(viewId, *pPlacement);
}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiReadViewPlacement(const TyDbObjectId* pViewId,
                                                                     TyHostUi::ViewPlacement* pPlacement)
{
    if (!pViewId || pViewId->isNull() || !pPlacement)
        return Tyrn::eInvalidInput;
    return readPlacement(*pViewId, *pPlacement);
}

// The user picks the views on the sheet and copies them: one clone operation of the host, views
// allowed in it, brings each whole view along; the copies stand where their originals do.
extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiCopyPlateViews(TyDbDatabase* pDatabase, const int32_t* pViews,
                                                                  int32_t count, TyDbObjectId* pCopyIds)
{
    if (!pDatabase || !pViews || !pCopyIds || count <= 0 || !std::all_of(pViews, pViews + count, isPlateView))
        return Tyrn::eInvalidInput;
    std::vector<TyDbObjectId> viewIds;
    TyDbObjectIdArray pickedIds;
    for (int32_t i = 0; i < count; ++i) {
        viewIds.push_back(plateViewOf(*pDatabase, pViews[i]));
        if (Tyrn::ErrorStatus es = pickView(viewIds.back(), layoutOf(*pDatabase), pickedIds); es != Tyrn::eOk)
            return es;
    }
    TyDbIdMapping idMap;
    TyDbAssocViewRepActionBody::onBeginDeepClone(pDatabase, idMap);
    TyDbAssocViewRepActionBody::enableDeepClone(true);
    const Tyrn::ErrorStatus es = pDatabase->deepCloneObjects(pickedIds, layoutBlockOf(layoutOf(*pDatabase)), idMap);
    TyDbAssocViewRepActionBody::onEndDeepClone(idMap);
    if (es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i)
        pCopyIds[i] = cloneOf(idMap, viewIds[size_t(i)]);
    return std::any_of(pCopyIds, pCopyIds + count, [](const TyDbObjectId& id) { return id.isNull(); })
        ? Tyrn::eNotApplicable
        : Tyrn::eOk;
}

// The user erases a view as the user-interface side offers it: the view's action goes, and with
// it the view; the evaluation after the edit settles what depended on it.
extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiEraseView(const TyDbObjectId* pViewId)
{
    if (!pViewId || pViewId->isNull())
        return Tyrn::eInvalidInput;
    TyDbObjectId actionId;
    {
        TyDbObjectPointer<TyDbObject> pBody(TyDbAssocViewRepActionBodyUtil::viewRepActionBodyId(*pViewId),
                                            TyDb::kForRead);
        if (pBody.openStatus() != Tyrn::eOk)
            return pBody.openStatus();
        actionId = pBody->ownerId();
    }
    TyDbObjectPointer<TyDbObject> pAction(actionId, TyDb::kForWrite);
    if (pAction.openStatus() != Tyrn::eOk)
        return pAction.openStatus();
    return pAction->erase();
}

// ----- Labels

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiShowPlateViewLabel(TyDbDatabase* pDatabase, int32_t view,
                                                                      char16_t* pContents, int32_t capacity)
{
    if (!pDatabase || !isPlateView(view) || !pContents || capacity < 1)
        return Tyrn::eInvalidInput;
    const TyDbObjectId viewId = plateViewOf(*pDatabase, view);
    if (viewId.isNull())
        return Tyrn::eNotApplicable;
    // The style the stand-in gave the view's record when it made the view.
    const TyDbObjectId styleId =
        styleNamed(*pDatabase, view == TyHostUi::kPlateSection ? kSectionStyleName : kDetailStyleName);
    if (Tyrn::ErrorStatus es = TyDbAssocViewRepActionBodyUtil::setViewStyleToViewRep(viewId, styleId); es != Tyrn::eOk)
        return es;
    if (Tyrn::ErrorStatus es = TyDbAssocViewRepActionBodyUtil::setShowViewLabel(viewId, true); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbMText> pLabel(TyDbAssocViewRepActionBodyUtil::getViewLabel(viewId), TyDb::kForRead);
    if (pLabel.openStatus() != Tyrn::eOk)
        return pLabel.openStatus();
    const TyString text = pLabel->contents().left(capacity - 1);
    std::copy(text.constPtr(), text.constPtr() + text.length() + 1, pContents);
    return Tyrn::eOk;
}
