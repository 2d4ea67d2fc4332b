// The stand-in's events interface. The module tells the user-interface side about views copied,
// moved, turned, realigned and erased, and asks it what only it knows. The stand-in keeps no
// state of its own about views, transactions or references. A copied view is a new view to the
// projection engine, so the stand-in gives it an engine id of its own, from the ids kept for
// copies; every other notice it takes without keeping it, and it leaves every record as the module filled it, says that no view is busy or waiting
// for an update and that no model-documentation work is in progress, and offers no rendering,
// persistent sub-entities or formatting of its own.
#include "TyHostUiEvents.h"

#include "viewrep/TyDbViewRep.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

namespace {

// The engine ids of copied views, one after the other from here; the plate's own views have ids
// far below.
constexpr uint64_t kFirstCopyEngineViewId = 1001;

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

}

void tyHostUiInstallEvents()
{
    TyHalvornEventReactorMgr::setHalvornEventReactor(&sEvents);
}

void tyHostUiRemoveEvents()
{
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
}
