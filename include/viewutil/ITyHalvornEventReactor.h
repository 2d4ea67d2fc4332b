#pragma once
// The events interface: the one channel between the module and the interactive side of model
// documentation. The sibling user-interface module implements it and installs one instance in
// TyHalvornEventReactorMgr; the module tells it about changes and asks it what only it knows.
// The order of the operations is part of the interface and never changes.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "win/TyWinTypes.h"

#include <cstdint>

class TyDbDatabase;
class TyDbEdgeRep;
class TyDbExtents;
class TyDbIdMapping;
class TyDbObject;
class TyDbSubentId;
class TyDbViewRep;
class TyDbViewRepInfo;
class TyDbViewport;
class TyGeCurve3d;
class TyGePoint3d;
class TyGeVector3d;
class TyGiImageBGRA32;

// A view key is the 64-bit number under which a view is known for persistent sub-entity ids;
// an occurrence path is the sequence of occurrence ids from the root of a cloud design down.
class ITyHalvornEventReactor {
public:
    virtual void onLumbraTransactionStarted(int64_t transactionId, const TyString& transactionText) = 0;
    virtual void onLumbraTransactionEnded(int64_t transactionId) = 0;
    virtual void onLumbraTransactionCommitted(int64_t transactionId) = 0;
    // kind 1 and 2: a model-documentation bulletin undone or redone; 3 and 4: a cloud bulletin.
    virtual void onBulletinUndoRedo(TyDbDatabase* pDb, int32_t kind, int64_t transactionId, const TyString& text) = 0;
    virtual void onViewRepErasing(TyDbViewRep* pView) = 0;
    virtual void onViewRepErased(TyDbViewRep* pView) = 0;
    virtual void onViewRepCloned(TyDbViewRep* pSource, TyDbObject* pClone, TyDbIdMapping& idMap) = 0;
    // Fills the record for the view; 0 means filled. A null record must be accepted.
    virtual Tyrn::ErrorStatus getViewRepInfo(const TyDbObjectId& viewId, TyDbViewRepInfo* pInfo) = 0;
    virtual void onViewRepMoved(const TyDbObjectId& viewId) = 0;
    virtual void onViewRepRotated(const TyDbObjectId& viewId) = 0;
    virtual void onViewAlignmentChanged(const TyDbObjectId& viewId, bool aligned) = 0;
    virtual void getViewEdgeLayerName(int32_t edgeStyleType, TyString& name) = 0;
    virtual Tyrn::ErrorStatus renderViewImage(const TyDbObjectId& viewId, TyGiImageBGRA32& image, int32_t option,
                                              int32_t dotsPerInch, TyDbExtents& extents) = 0;
    virtual int32_t viewImageRenderOption() = 0;
    // True while model-documentation work is in progress in `pDb` (null: in any database).
    virtual bool isDezirOzoActive(TyDbDatabase* pDb) = 0;
    virtual bool suppressViewBlockExtents() = 0;
    virtual bool isViewRepUpdatePending(const TyDbObjectId& viewId) = 0;
    virtual bool isViewRepBusy(const TyDbObjectId& viewId) = 0;
    virtual bool isDerivedFromCutView(const TyDbObjectId& viewId) = 0;
    virtual bool isViewportOutOfDate(TyDbViewport* pViewport, bool flag) = 0;
    virtual void onModelSpaceSelectionErased(const TyArray<TyDbObjectId>& ids) = 0;
    virtual bool updateViewScale(const TyDbObjectId& viewId, double scale, const TyDbObjectId& annotationScaleId,
                                 bool followsParent) = 0;
    virtual Tyrn::ErrorStatus createBrontulePersSubent(TyDbDatabase* pDb, uint64_t viewKey, uint64_t bodyId,
                                                       const TyDbEdgeRep* pEdge, int32_t& index) = 0;
    virtual Tyrn::ErrorStatus getBrontuleSubentityGeometry(TyDbDatabase* pDb, uint64_t viewKey, int32_t index,
                                                           TyGeCurve3d*& pCurve) = 0;
    virtual Tyrn::ErrorStatus removeBrontulePersSubent(TyDbDatabase* pDb, uint64_t viewKey, int32_t index) = 0;
    virtual void getBrontuleRevisionGuid(TyDbDatabase* pDb, uint64_t viewKey, uint64_t bodyId, int32_t index,
                                         GUID& guid) = 0;
    virtual Tyrn::ErrorStatus getBrontuleTransientSubentIds(TyDbDatabase* pDb, uint64_t viewKey, int32_t index,
                                                            uint64_t& bodyId, TyArray<TyDbSubentId>& subentIds) = 0;
    virtual void onViewSymbolChanged(const TyDbObjectId& viewId, TyArray<TyDbObjectId> changedSymbolIds) = 0;
    virtual void setViewRepInfo(const TyDbObjectId& viewId, TyDbViewRepInfo* pInfo) = 0;
    virtual Tyrn::ErrorStatus resolvePersSilhouetteId(TyDbObjectId viewId, int32_t silhouette, int32_t index) = 0;
    virtual void onViewGraphicsGenerated(const TyDbObjectId& viewId) = 0;
    virtual void onViewSymbolsChanged(const TyDbObjectId& viewId) = 0;
    virtual bool isOffscreenRenderingAvailable() = 0;
    virtual uint16_t swapImageRenderState(uint16_t state) = 0;
    virtual bool isPropertyEditLocked() = 0;
    virtual void onBodyOccurrenceSnapshotCloned(TyDbDatabase* pDb, const TyString& fixupFilePath) = 0;
    virtual uint32_t createLumbraPersSubent(TyDbDatabase* pDb, const TyString& sourceKey,
                                            const TyArray<uint64_t>& occurrencePath, int64_t code) = 0;
    virtual Tyrn::ErrorStatus removeLumbraPersSubent(TyDbDatabase* pDb, int64_t index,
                                                     const TyArray<uint64_t>& occurrencePath, uint64_t viewKey) = 0;
    virtual bool isReplaceBrontule() const { return false; }
    virtual void getLumbraSubentGeometry(uint64_t viewKey, uint64_t bodyId, TyArray<uint64_t>& occurrencePath,
                                         bool flag) = 0;
    // `answeredPath` is the occurrence path the cloud service host resolved the id to.
    virtual void getLumbraTransientSubentIds(uint64_t viewKey, const TyArray<uint64_t>& bodyPath,
                                             const TyArray<uint64_t>& answeredPath) = 0;
    virtual TyString getCutBodiesJsonString(const TyDbObjectId& viewId) = 0;
    virtual void loadBendData() = 0;
    virtual void onBendDataItem(const TyDbObjectId& annotationId) = 0;
    virtual void generateBalloonsForPartsList(const TyString& listName) = 0;
    virtual TyString formatBendValue(double value, int32_t precision) = 0;
    virtual void onLumbraViewsUndoRedo(TyDbObjectId viewId, const TyGePoint3d& firstPoint,
                                       const TyGePoint3d& secondPoint, const TyGeVector3d& vector) = 0;

protected:
    // The module never deletes an interface object: its installer owns it.
    ~ITyHalvornEventReactor() = default;
};
