#pragma once
// A recording stand-in of the events interface for tests: it keeps every call, in order, with
// its arguments, and answers what the test set beforehand. Statuses answer 2 (not applicable)
// and flags false until a test sets them, as an interactive side that knows nothing would.
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "viewutil/ITyHalvornEventReactor.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TyHvRecordingEventReactor : public ITyHalvornEventReactor {
public:
    // One call: the operation's name and its arguments, sorted by kind, each kind in the order
    // of the operation's parameters. Pointers (databases, views, records, viewports, edge
    // records, clones) are kept as addresses; integers of every width as 64-bit values.
    struct Call {
        std::string operation;
        std::vector<const void*> pointers;
        std::vector<TyDbObjectId> ids;
        std::vector<int64_t> integers;
        std::vector<double> doubles;
        std::vector<bool> flags;
        std::vector<TyString> texts;
        std::vector<TyArray<uint64_t>> paths;
        std::vector<TyArray<TyDbObjectId>> idArrays;
        std::vector<TyGePoint3d> points;
        std::vector<TyGeVector3d> vectors;
    };

    // What the operations answer. An output argument the stand-in cannot make (an image, a
    // curve, sub-entity ids, extents) is left as the caller passed it.
    struct Answers {
        Tyrn::ErrorStatus viewRepInfo = Tyrn::eNotApplicable;
        // Fills the record asked for the view; unset, the record stays as the caller passed it.
        std::function<void(const TyDbObjectId& viewId, TyDbViewRepInfo& info)> fillViewRepInfo;
        TyString viewEdgeLayerName;
        Tyrn::ErrorStatus renderViewImage = Tyrn::eNotApplicable;
        // Fills the image and extents of renderViewImage; unset, both stay as the caller passed them.
        std::function<void(TyGiImageBGRA32& image, TyDbExtents& extents)> fillViewImage;
        int32_t viewImageRenderOption = 0;
        bool dezirOzoActive = false;
        bool suppressViewBlockExtents = false;
        bool viewRepUpdatePending = false;
        bool viewRepBusy = false;
        bool derivedFromCutView = false;
        bool viewportOutOfDate = false;
        bool updateViewScale = false;
        Tyrn::ErrorStatus createBrontulePersSubent = Tyrn::eNotApplicable;
        int32_t brontulePersSubentIndex = -1;
        Tyrn::ErrorStatus brontuleSubentityGeometry = Tyrn::eNotApplicable;
        Tyrn::ErrorStatus removeBrontulePersSubent = Tyrn::eNotApplicable;
        GUID brontuleRevisionGuid = {};
        Tyrn::ErrorStatus brontuleTransientSubentIds = Tyrn::eNotApplicable;
        uint64_t brontuleTransientBodyId = 0;
        Tyrn::ErrorStatus resolvePersSilhouetteId = Tyrn::eNotApplicable;
        bool offscreenRenderingAvailable = false;
        uint16_t previousImageRenderState = 0;
        bool propertyEditLocked = false;
        uint32_t lumbraPersSubentIndex = 0;
        Tyrn::ErrorStatus removeLumbraPersSubent = Tyrn::eNotApplicable;
        // Unset: the interface's own answer.
        std::optional<bool> replaceBrontule;
        TyString cutBodiesJson;
        TyString formattedBendValue;
    };

    TyHvRecordingEventReactor() = default;
    TyHvRecordingEventReactor(const TyHvRecordingEventReactor&) = delete;
    TyHvRecordingEventReactor& operator=(const TyHvRecordingEventReactor&) = delete;
    virtual ~TyHvRecordingEventReactor() = default;

    Answers answers;

    const std::vector<Call>& calls() const { return mCalls; }
    // The calls of one operation, in order.
    std::vector<Call> callsOf(const std::string& operation) const;

    void onLumbraTransactionStarted(int64_t transactionId, const TyString& transactionText) override;
    void onLumbraTransactionEnded(int64_t transactionId) override;
    void onLumbraTransactionCommitted(int64_t transactionId) override;
    void onBulletinUndoRedo(TyDbDatabase* pDb, int32_t kind, int64_t transactionId, const TyString& text) override;
    void onViewRepErasing(TyDbViewRep* pView) override;
    void onViewRepErased(TyDbViewRep* pView) override;
    void onViewRepCloned(TyDbViewRep* pSource, TyDbObject* pClone, TyDbIdMapping& idMap) override;
    Tyrn::ErrorStatus getViewRepInfo(const TyDbObjectId& viewId, TyDbViewRepInfo* pInfo) override;
    void onViewRepMoved(const TyDbObjectId& viewId) override;
    void onViewRepRotated(const TyDbObjectId& viewId) override;
    void onViewAlignmentChanged(const TyDbObjectId& viewId, bool aligned) override;
    void getViewEdgeLayerName(int32_t edgeStyleType, TyString& name) override;
    Tyrn::ErrorStatus renderViewImage(const TyDbObjectId& viewId, TyGiImageBGRA32& image, int32_t option,
                                      int32_t dotsPerInch, TyDbExtents& extents) override;
    int32_t viewImageRenderOption() override;
    bool isDezirOzoActive(TyDbDatabase* pDb) override;
    bool suppressViewBlockExtents() override;
    bool isViewRepUpdatePending(const TyDbObjectId& viewId) override;
    bool isViewRepBusy(const TyDbObjectId& viewId) override;
    bool isDerivedFromCutView(const TyDbObjectId& viewId) override;
    bool isViewportOutOfDate(TyDbViewport* pViewport, bool flag) override;
    void onModelSpaceSelectionErased(const TyArray<TyDbObjectId>& ids) override;
    bool updateViewScale(const TyDbObjectId& viewId, double scale, const TyDbObjectId& annotationScaleId,
                         bool followsParent) override;
    Tyrn::ErrorStatus createBrontulePersSubent(TyDbDatabase* pDb, uint64_t viewKey, uint64_t bodyId,
                                               const TyDbEdgeRep* pEdge, int32_t& index) override;
    Tyrn::ErrorStatus getBrontuleSubentityGeometry(TyDbDatabase* pDb, uint64_t viewKey, int32_t index,
                                                   TyGeCurve3d*& pCurve) override;
    Tyrn::ErrorStatus removeBrontulePersSubent(TyDbDatabase* pDb, uint64_t viewKey, int32_t index) override;
    void getBrontuleRevisionGuid(TyDbDatabase* pDb, uint64_t viewKey, uint64_t bodyId, int32_t index,
                                 GUID& guid) override;
    Tyrn::ErrorStatus getBrontuleTransientSubentIds(TyDbDatabase* pDb, uint64_t viewKey, int32_t index,
                                                    uint64_t& bodyId, TyArray<TyDbSubentId>& subentIds) override;
    void onViewSymbolChanged(const TyDbObjectId& viewId, TyArray<TyDbObjectId> changedSymbolIds) override;
    void setViewRepInfo(const TyDbObjectId& viewId, TyDbViewRepInfo* pInfo) override;
    Tyrn::ErrorStatus resolvePersSilhouetteId(TyDbObjectId viewId, int32_t silhouette, int32_t index) override;
    void onViewGraphicsGenerated(const TyDbObjectId& viewId) override;
    void onViewSymbolsChanged(const TyDbObjectId& viewId) override;
    bool isOffscreenRenderingAvailable() override;
    uint16_t swapImageRenderState(uint16_t state) override;
    bool isPropertyEditLocked() override;
    void onBodyOccurrenceSnapshotCloned(TyDbDatabase* pDb, const TyString& fixupFilePath) override;
    uint32_t createLumbraPersSubent(TyDbDatabase* pDb, const TyString& sourceKey,
                                    const TyArray<uint64_t>& occurrencePath, int64_t code) override;
    Tyrn::ErrorStatus removeLumbraPersSubent(TyDbDatabase* pDb, int64_t index, const TyArray<uint64_t>& occurrencePath,
                                             uint64_t viewKey) override;
    bool isReplaceBrontule() const override;
    void getLumbraSubentGeometry(uint64_t viewKey, uint64_t bodyId, TyArray<uint64_t>& occurrencePath,
                                 bool flag) override;
    void getLumbraTransientSubentIds(uint64_t viewKey, const TyArray<uint64_t>& bodyPath,
                                     const TyArray<uint64_t>& answeredPath) override;
    TyString getCutBodiesJsonString(const TyDbObjectId& viewId) override;
    void loadBendData() override;
    void onBendDataItem(const TyDbObjectId& annotationId) override;
    void generateBalloonsForPartsList(const TyString& listName) override;
    TyString formatBendValue(double value, int32_t precision) override;
    void onLumbraViewsUndoRedo(TyDbObjectId viewId, const TyGePoint3d& firstPoint, const TyGePoint3d& secondPoint,
                               const TyGeVector3d& vector) override;

private:
    Call& record(const char* operation) const;

    // Recording is not a change of the interface's answers, so the const query records too.
    mutable std::vector<Call> mCalls;
};
