// The recording events interface: each operation records its call and gives the set answer.
#include "TyHvRecordingEventReactor.h"

// The result holds copies, so it stays usable while further calls are recorded. The name must
// match exactly; an operation that was never called gives an empty vector.
std::vector<TyHvRecordingEventReactor::Call> TyHvRecordingEventReactor::callsOf(const std::string& operation) const
{
    std::vector<Call> found;
    for (const Call& call : mCalls) {
        if (call.operation == operation)
            found.push_back(call);
    }
    return found;
}

// Appends an empty call and hands it back for the operation to fill. The reference is good only
// until the next record, because growing the vector can move its elements, so an operation must
// finish filling its call before anything else can record. It is const, working on the mutable
// list, so that isReplaceBrontule can use it.
TyHvRecordingEventReactor::Call& TyHvRecordingEventReactor::record(const char* operation) const
{
    mCalls.push_back(Call());
    mCalls.back().operation = operation;
    return mCalls.back();
}

// Arguments go into the list of their kind and the other lists stay empty: id 7 with the text
// "Move" gives integers {7} and texts {"Move"}.
void TyHvRecordingEventReactor::onLumbraTransactionStarted(int64_t transactionId, const TyString& transactionText)
{
    Call& call = record("onLumbraTransactionStarted");
    call.integers = {transactionId};
    call.texts = {transactionText};
}

void TyHvRecordingEventReactor::onLumbraTransactionEnded(int64_t transactionId)
{
    record("onLumbraTransactionEnded").integers = {transactionId};
}

void TyHvRecordingEventReactor::onLumbraTransactionCommitted(int64_t transactionId)
{
    record("onLumbraTransactionCommitted").integers = {transactionId};
}

void TyHvRecordingEventReactor::onBulletinUndoRedo(TyDbDatabase* pDb, int32_t kind, int64_t transactionId,
                                                   const TyString& text)
{
    Call& call = record("onBulletinUndoRedo");
    call.pointers = {pDb};
    // The 32-bit kind is widened, so it is found at integers[0] and the transaction id at
    // integers[1].
    call.integers = {kind, transactionId};
    call.texts = {text};
}

void TyHvRecordingEventReactor::onViewRepErasing(TyDbViewRep* pView)
{
    // Only the address is kept. A test should compare it and not read through it later, as the
    // view may be gone by then.
    record("onViewRepErasing").pointers = {pView};
}

void TyHvRecordingEventReactor::onViewRepErased(TyDbViewRep* pView)
{
    record("onViewRepErased").pointers = {pView};
}

void TyHvRecordingEventReactor::onViewRepCloned(TyDbViewRep* pSource, TyDbObject* pClone, TyDbIdMapping& idMap)
{
    // The mapping comes as a reference, so its address is taken to store it beside the two
    // pointers: source, clone, mapping.
    record("onViewRepCloned").pointers = {pSource, pClone, &idMap};
}

Tyrn::ErrorStatus TyHvRecordingEventReactor::getViewRepInfo(const TyDbObjectId& viewId, TyDbViewRepInfo* pInfo)
{
    Call& call = record("getViewRepInfo");
    call.ids = {viewId};
    call.pointers = {pInfo};
    // A null record is still recorded and answered with the status, but never reaches the filler.
    // The filler runs whatever the status is, so a test wanting success must set both. The call is
    // complete by now, so a filler that calls the reactor again cannot disturb it.
    if (answers.fillViewRepInfo && pInfo)
        answers.fillViewRepInfo(viewId, *pInfo);
    return answers.viewRepInfo;
}

void TyHvRecordingEventReactor::onViewRepMoved(const TyDbObjectId& viewId)
{
    record("onViewRepMoved").ids = {viewId};
}

void TyHvRecordingEventReactor::onViewRepRotated(const TyDbObjectId& viewId)
{
    record("onViewRepRotated").ids = {viewId};
}

void TyHvRecordingEventReactor::onViewAlignmentChanged(const TyDbObjectId& viewId, bool aligned)
{
    Call& call = record("onViewAlignmentChanged");
    call.ids = {viewId};
    call.flags = {aligned};
}

void TyHvRecordingEventReactor::getViewEdgeLayerName(int32_t edgeStyleType, TyString& name)
{
    record("getViewEdgeLayerName").integers = {edgeStyleType};
    // The name is assigned on every call, so the caller's earlier text is replaced even if the
    // test set none.
    name = answers.viewEdgeLayerName;
}

Tyrn::ErrorStatus TyHvRecordingEventReactor::renderViewImage(const TyDbObjectId& viewId, TyGiImageBGRA32& image,
                                                             int32_t option, int32_t dotsPerInch, TyDbExtents& extents)
{
    Call& call = record("renderViewImage");
    call.ids = {viewId};
    // The addresses of the caller's image and extents are stored, not their contents, so the call
    // does not show what the filler put into them.
    call.pointers = {&image, &extents};
    call.integers = {option, dotsPerInch};
    if (answers.fillViewImage)
        answers.fillViewImage(image, extents);
    return answers.renderViewImage;
}

int32_t TyHvRecordingEventReactor::viewImageRenderOption()
{
    // A query without arguments still leaves a call holding just its name, which lets a test count
    // how often it was asked.
    record("viewImageRenderOption");
    return answers.viewImageRenderOption;
}

bool TyHvRecordingEventReactor::isDezirOzoActive(TyDbDatabase* pDb)
{
    record("isDezirOzoActive").pointers = {pDb};
    return answers.dezirOzoActive;
}

bool TyHvRecordingEventReactor::suppressViewBlockExtents()
{
    record("suppressViewBlockExtents");
    return answers.suppressViewBlockExtents;
}

bool TyHvRecordingEventReactor::isViewRepUpdatePending(const TyDbObjectId& viewId)
{
    // The answer does not depend on the view. A test that needs different answers for two views
    // must change it between the calls.
    record("isViewRepUpdatePending").ids = {viewId};
    return answers.viewRepUpdatePending;
}

bool TyHvRecordingEventReactor::isViewRepBusy(const TyDbObjectId& viewId)
{
    record("isViewRepBusy").ids = {viewId};
    return answers.viewRepBusy;
}

bool TyHvRecordingEventReactor::isDerivedFromCutView(const TyDbObjectId& viewId)
{
    record("isDerivedFromCutView").ids = {viewId};
    return answers.derivedFromCutView;
}

bool TyHvRecordingEventReactor::isViewportOutOfDate(TyDbViewport* pViewport, bool flag)
{
    Call& call = record("isViewportOutOfDate");
    call.pointers = {pViewport};
    call.flags = {flag};
    return answers.viewportOutOfDate;
}

void TyHvRecordingEventReactor::onModelSpaceSelectionErased(const TyArray<TyDbObjectId>& ids)
{
    // The whole array becomes one element of idArrays and ids stays empty, so an empty selection
    // still shows as one array of length zero.
    record("onModelSpaceSelectionErased").idArrays = {ids};
}

bool TyHvRecordingEventReactor::updateViewScale(const TyDbObjectId& viewId, double scale,
                                                const TyDbObjectId& annotationScaleId, bool followsParent)
{
    Call& call = record("updateViewScale");
    // Both ids share one list although the scale stands between them in the parameters: the view
    // is ids[0], the annotation scale ids[1].
    call.ids = {viewId, annotationScaleId};
    call.doubles = {scale};
    call.flags = {followsParent};
    return answers.updateViewScale;
}

Tyrn::ErrorStatus TyHvRecordingEventReactor::createBrontulePersSubent(TyDbDatabase* pDb, uint64_t viewKey,
                                                                      uint64_t bodyId, const TyDbEdgeRep* pEdge,
                                                                      int32_t& index)
{
    Call& call = record("createBrontulePersSubent");
    call.pointers = {pDb, pEdge};
    // The index is recorded before it is overwritten below, so the call shows what the caller
    // passed in. The 64-bit keys need explicit casts because braces reject narrowing; a key of
    // 2^63 or more shows as negative, and casting it back to uint64_t restores it.
    call.integers = {int64_t(viewKey), int64_t(bodyId), index};
    // The index is written whatever the status. With the default answers, a caller passing 5
    // leaves 5 in the call and gets back -1 with eNotApplicable.
    index = answers.brontulePersSubentIndex;
    return answers.createBrontulePersSubent;
}

// The curve argument is neither recorded nor assigned, so a caller must set its pointer before the
// call if it reads it afterwards.
Tyrn::ErrorStatus TyHvRecordingEventReactor::getBrontuleSubentityGeometry(TyDbDatabase* pDb, uint64_t viewKey,
                                                                          int32_t index, TyGeCurve3d*&)
{
    Call& call = record("getBrontuleSubentityGeometry");
    call.pointers = {pDb};
    call.integers = {int64_t(viewKey), index};
    return answers.brontuleSubentityGeometry;
}

Tyrn::ErrorStatus TyHvRecordingEventReactor::removeBrontulePersSubent(TyDbDatabase* pDb, uint64_t viewKey,
                                                                      int32_t index)
{
    Call& call = record("removeBrontulePersSubent");
    call.pointers = {pDb};
    call.integers = {int64_t(viewKey), index};
    return answers.removeBrontulePersSubent;
}

void TyHvRecordingEventReactor::getBrontuleRevisionGuid(TyDbDatabase* pDb, uint64_t viewKey, uint64_t bodyId,
                                                        int32_t index, GUID& guid)
{
    Call& call = record("getBrontuleRevisionGuid");
    call.pointers = {pDb};
    call.integers = {int64_t(viewKey), int64_t(bodyId), index};
    // There is no status here, so the assigned GUID is the whole answer, the same for any view,
    // body or index.
    guid = answers.brontuleRevisionGuid;
}

Tyrn::ErrorStatus TyHvRecordingEventReactor::getBrontuleTransientSubentIds(TyDbDatabase* pDb, uint64_t viewKey,
                                                                           int32_t index, uint64_t& bodyId,
                                                                           TyArray<TyDbSubentId>&)
{
    Call& call = record("getBrontuleTransientSubentIds");
    call.pointers = {pDb};
    call.integers = {int64_t(viewKey), index};
    // The body id is output only: its incoming value is not recorded, and it is assigned even when
    // the returned status reports a failure.
    bodyId = answers.brontuleTransientBodyId;
    return answers.brontuleTransientSubentIds;
}

void TyHvRecordingEventReactor::onViewSymbolChanged(const TyDbObjectId& viewId, TyArray<TyDbObjectId> changedSymbolIds)
{
    Call& call = record("onViewSymbolChanged");
    call.ids = {viewId};
    // The changed symbols are kept as one array, apart from the view's id, so the two cannot be
    // mixed up when a test checks them.
    call.idArrays = {changedSymbolIds};
}

void TyHvRecordingEventReactor::setViewRepInfo(const TyDbObjectId& viewId, TyDbViewRepInfo* pInfo)
{
    Call& call = record("setViewRepInfo");
    call.ids = {viewId};
    // The record's contents are not copied. A test that wants to check them must look while the
    // caller's record still exists.
    call.pointers = {pInfo};
}

Tyrn::ErrorStatus TyHvRecordingEventReactor::resolvePersSilhouetteId(TyDbObjectId viewId, int32_t silhouette,
                                                                     int32_t index)
{
    Call& call = record("resolvePersSilhouetteId");
    call.ids = {viewId};
    call.integers = {silhouette, index};
    return answers.resolvePersSilhouetteId;
}

void TyHvRecordingEventReactor::onViewGraphicsGenerated(const TyDbObjectId& viewId)
{
    record("onViewGraphicsGenerated").ids = {viewId};
}

void TyHvRecordingEventReactor::onViewSymbolsChanged(const TyDbObjectId& viewId)
{
    record("onViewSymbolsChanged").ids = {viewId};
}

bool TyHvRecordingEventReactor::isOffscreenRenderingAvailable()
{
    record("isOffscreenRenderingAvailable");
    return answers.offscreenRenderingAvailable;
}

uint16_t TyHvRecordingEventReactor::swapImageRenderState(uint16_t state)
{
    record("swapImageRenderState").integers = {state};
    // The state passed in does not become the next answer: with the previous state set to 3,
    // swapping in 5 and then 6 returns 3 both times.
    return answers.previousImageRenderState;
}

bool TyHvRecordingEventReactor::isPropertyEditLocked()
{
    record("isPropertyEditLocked");
    return answers.propertyEditLocked;
}

void TyHvRecordingEventReactor::onBodyOccurrenceSnapshotCloned(TyDbDatabase* pDb, const TyString& fixupFilePath)
{
    Call& call = record("onBodyOccurrenceSnapshotCloned");
    call.pointers = {pDb};
    call.texts = {fixupFilePath};
}

uint32_t TyHvRecordingEventReactor::createLumbraPersSubent(TyDbDatabase* pDb, const TyString& sourceKey,
                                                           const TyArray<uint64_t>& occurrencePath, int64_t code)
{
    Call& call = record("createLumbraPersSubent");
    call.pointers = {pDb};
    call.texts = {sourceKey};
    // The path is stored as one element, so its steps are read from paths[0] and do not appear
    // among the integers.
    call.paths = {occurrencePath};
    call.integers = {code};
    return answers.lumbraPersSubentIndex;
}

Tyrn::ErrorStatus TyHvRecordingEventReactor::removeLumbraPersSubent(TyDbDatabase* pDb, int64_t index,
                                                                    const TyArray<uint64_t>& occurrencePath,
                                                                    uint64_t viewKey)
{
    Call& call = record("removeLumbraPersSubent");
    call.pointers = {pDb};
    // The view key is the last parameter but sits at integers[1], since the path between it and
    // the index goes to its own list.
    call.integers = {index, int64_t(viewKey)};
    call.paths = {occurrencePath};
    return answers.removeLumbraPersSubent;
}

bool TyHvRecordingEventReactor::isReplaceBrontule() const
{
    record("isReplaceBrontule");
    // The qualified call reaches the interface's own version without virtual dispatch, which would
    // come back here endlessly. As an argument of value_or it is evaluated even when the test has
    // set an answer. A set false counts as an answer and is not replaced by the interface's.
    return answers.replaceBrontule.value_or(ITyHalvornEventReactor::isReplaceBrontule());
}

void TyHvRecordingEventReactor::getLumbraSubentGeometry(uint64_t viewKey, uint64_t bodyId,
                                                        TyArray<uint64_t>& occurrencePath, bool flag)
{
    Call& call = record("getLumbraSubentGeometry");
    call.integers = {int64_t(viewKey), int64_t(bodyId)};
    // The path arrives as a modifiable reference but is only recorded; the caller gets it back
    // unchanged.
    call.paths = {occurrencePath};
    call.flags = {flag};
}

void TyHvRecordingEventReactor::getLumbraTransientSubentIds(uint64_t viewKey, const TyArray<uint64_t>& bodyPath,
                                                            const TyArray<uint64_t>& answeredPath)
{
    Call& call = record("getLumbraTransientSubentIds");
    call.integers = {int64_t(viewKey)};
    // Two paths of the same type are told apart by position alone: paths[0] is the body path,
    // paths[1] the answered one.
    call.paths = {bodyPath, answeredPath};
}

TyString TyHvRecordingEventReactor::getCutBodiesJsonString(const TyDbObjectId& viewId)
{
    record("getCutBodiesJsonString").ids = {viewId};
    return answers.cutBodiesJson;
}

void TyHvRecordingEventReactor::loadBendData()
{
    record("loadBendData");
}

void TyHvRecordingEventReactor::onBendDataItem(const TyDbObjectId& annotationId)
{
    record("onBendDataItem").ids = {annotationId};
}

void TyHvRecordingEventReactor::generateBalloonsForPartsList(const TyString& listName)
{
    record("generateBalloonsForPartsList").texts = {listName};
}

TyString TyHvRecordingEventReactor::formatBendValue(double value, int32_t precision)
{
    Call& call = record("formatBendValue");
    call.doubles = {value};
    call.integers = {precision};
    // Nothing is formatted: 12.5 with precision 2 and 3.14 with precision 4 both return the text
    // the test set. The value and precision can be checked in the recorded call.
    return answers.formattedBendValue;
}

void TyHvRecordingEventReactor::onLumbraViewsUndoRedo(TyDbObjectId viewId, const TyGePoint3d& firstPoint,
                                                      const TyGePoint3d& secondPoint, const TyGeVector3d& vector)
{
    Call& call = record("onLumbraViewsUndoRedo");
    call.ids = {viewId};
    // The points keep their parameter order, so a swapped pair shows up as a difference in the
    // recorded call.
    call.points = {firstPoint, secondPoint};
    call.vectors = {vector};
}
