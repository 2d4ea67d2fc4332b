// The recording cloud service host: each operation records its call and gives the set answer.
#include "TyHvRecordingLumbraServiceHost.h"

// The matches are copied into a new vector in call order, so calls made afterwards don't show in
// it. The name must match exactly; a name never recorded gives an empty vector.
std::vector<TyHvRecordingLumbraServiceHost::Call>
TyHvRecordingLumbraServiceHost::callsOf(const std::string& operation) const
{
    std::vector<Call> found;
    for (const Call& call : mCalls) {
        if (call.operation == operation)
            found.push_back(call);
    }
    return found;
}

// The call joins the log before its arguments are known, and the operation fills it through the
// returned reference. That reference points into mCalls, so the next record may invalidate it by
// growing the vector; finish with one call before starting another.
TyHvRecordingLumbraServiceHost::Call& TyHvRecordingLumbraServiceHost::record(const char* operation)
{
    mCalls.push_back(Call());
    mCalls.back().operation = operation;
    return mCalls.back();
}

// The body id and the subentity indices are overwritten whatever status is answered, so the
// caller's values are lost even when the status is not a success.
Tyrn::ErrorStatus TyHvRecordingLumbraServiceHost::querySubentIds(const TyString& sourceKey, int32_t index,
                                                                 uint64_t& bodyId, TyArray<uint64_t>& subentIndices,
                                                                 TyArray<uint64_t>& occurrencePath, uint64_t viewId)
{
    Call& call = record("querySubentIds");
    call.texts = {sourceKey};
    // Braces refuse an implicit change from unsigned to signed 64 bits, so the view id is cast. An
    // id above the largest int64_t is recorded as a negative number.
    call.integers = {index, int64_t(viewId)};
    // The path is both input and output; it has to be copied here, before the answer below may
    // replace it.
    call.paths = {occurrencePath};
    bodyId = answers.bodyId;
    subentIndices = answers.subentIndices;
    if (answers.occurrencePath)
        occurrencePath = *answers.occurrencePath;
    return answers.querySubentIds;
}

Tyrn::ErrorStatus TyHvRecordingLumbraServiceHost::getEdgeCurve(const TyString& sourceKey, int32_t index,
                                                               TyGeCurve3d*& pCurve, TyArray<uint64_t>& occurrencePath,
                                                               uint64_t viewId)
{
    Call& call = record("getEdgeCurve");
    call.texts = {sourceKey};
    call.integers = {index, int64_t(viewId)};
    call.paths = {occurrencePath};
    // The maker runs anew for each call, so the test decides whether calls get separate curves or
    // the same one. An empty std::function would throw if called, hence the check.
    if (answers.makeEdgeCurve)
        pCurve = answers.makeEdgeCurve();
    if (answers.occurrencePath)
        occurrencePath = *answers.occurrencePath;
    return answers.edgeCurve;
}

Tyrn::ErrorStatus TyHvRecordingLumbraServiceHost::renderShadedImage(
    const TyDbObjectId& viewId, const TyString& sourceKey, const TyGePoint3d& eye, const TyGePoint3d& target,
    const TyGeVector3d& up, double viewScale, TyString& imagePath, const TyArray<TyArray<TyGeCurve3d*>>& curveSets,
    const TyArray<TyGeVector3d>& viewDirections, TyDbExtents& extents, bool flag, double parentRotation)
{
    Call& call = record("renderShadedImage");
    call.ids = {viewId};
    call.texts = {sourceKey};
    call.points = {eye, target};
    // The up vector comes first and the view directions follow, so direction i is found at
    // vectors[i + 1].
    call.vectors = {up};
    for (const TyGeVector3d& direction : viewDirections)
        call.vectors.push_back(direction);
    call.doubles = {viewScale, parentRotation};
    call.integers = {curveSets.length()};
    // These addresses tell a test which objects were passed, and may be followed only while the
    // caller's objects live. The extents' incoming values are not kept.
    call.pointers = {&curveSets, &extents};
    call.flags = {flag};
    imagePath = answers.imagePath;
    if (answers.imageExtents)
        extents = *answers.imageExtents;
    return answers.renderShadedImage;
}

int32_t TyHvRecordingLumbraServiceHost::getCutBodyId(const std::string& bodyFilePath, double unitFactor,
                                                     int32_t currentCutBodyId, const TyGeMatrix3d& transform,
                                                     const TyArray<uint64_t>& ids, uint64_t viewId)
{
    Call& call = record("getCutBodyId");
    call.narrowTexts = {bodyFilePath};
    call.doubles = {unitFactor};
    call.integers = {currentCutBodyId, int64_t(viewId)};
    call.matrices = {transform};
    call.paths = {ids};
    return answers.cutBodyId;
}

void TyHvRecordingLumbraServiceHost::beginTransaction(const TyString& name, TyString& text, int64_t& transactionId)
{
    Call& call = record("beginTransaction");
    // Both texts are copied before the answer may replace the second one, so texts[1] holds what
    // the caller passed in.
    call.texts = {name, text};
    transactionId = answers.transactionId;
    if (answers.transactionText)
        text = *answers.transactionText;
}

void TyHvRecordingLumbraServiceHost::commitTransaction(int64_t transactionId)
{
    // The id is recorded as given and isn't compared with the one beginTransaction answered; a
    // test has to do that itself.
    record("commitTransaction").integers = {transactionId};
}

void TyHvRecordingLumbraServiceHost::abortTransaction(int64_t transactionId)
{
    record("abortTransaction").integers = {transactionId};
}

Tyrn::ErrorStatus TyHvRecordingLumbraServiceHost::getSilhouetteCurve(
    const TyString& sourceKey, int32_t index, const TyGePoint3d& eye, const TyGePoint3d& target,
    const TyArray<uint64_t>& occurrencePath, uint64_t viewId, int32_t silhouette, TyGeCurve3d*& pCurve,
    double unitFactor, int32_t& viewEdgeId, int32_t& auxiliary)
{
    Call& call = record("getSilhouetteCurve");
    call.texts = {sourceKey};
    // The auxiliary value is recorded but never written, so the caller keeps its own. The view
    // edge id is always overwritten below, and its incoming value isn't recorded.
    call.integers = {index, int64_t(viewId), silhouette, auxiliary};
    call.points = {eye, target};
    call.paths = {occurrencePath};
    call.doubles = {unitFactor};
    if (answers.makeSilhouetteCurve)
        pCurve = answers.makeSilhouetteCurve();
    viewEdgeId = answers.viewEdgeId;
    return answers.silhouetteCurve;
}

std::string TyHvRecordingLumbraServiceHost::resolveSourceKey()
{
    record("resolveSourceKey");
    return answers.sourceKey;
}

void TyHvRecordingLumbraServiceHost::onRefTableEvaluated(const TyDbObjectId& tableId, const TyString& listName,
                                                         int32_t tableType, bool flag)
{
    Call& call = record("onRefTableEvaluated");
    call.ids = {tableId};
    call.texts = {listName};
    call.integers = {tableType};
    call.flags = {flag};
}

void TyHvRecordingLumbraServiceHost::onRefTableCreated(TyDbDatabase* pDb, int32_t tableType,
                                                       TyDbObjectId& tableStyleId)
{
    Call& call = record("onRefTableCreated");
    call.pointers = {pDb};
    call.integers = {tableType};
    call.ids = {tableStyleId};
    if (answers.tableStyleId)
        tableStyleId = *answers.tableStyleId;
}

int32_t TyHvRecordingLumbraServiceHost::documentKind()
{
    record("documentKind");
    return answers.documentKind;
}

bool TyHvRecordingLumbraServiceHost::showBackEdgeBends()
{
    record("showBackEdgeBends");
    return answers.showBackEdgeBends;
}

bool TyHvRecordingLumbraServiceHost::isTemplateDocument()
{
    record("isTemplateDocument");
    return answers.templateDocument;
}

void TyHvRecordingLumbraServiceHost::getDisplayPrecision(int32_t& linearPrecision, int32_t& angularPrecision,
                                                         bool& flag1, bool& flag2, bool& flag3, int32_t& linearFormat)
{
    Call& call = record("getDisplayPrecision");
    // Kinds are kept apart, so linearFormat, the last parameter, lands at integers[2] right after
    // the two precisions. The three flags are recorded and left as they are.
    call.integers = {linearPrecision, angularPrecision, linearFormat};
    call.flags = {flag1, flag2, flag3};
    if (answers.linearPrecision)
        linearPrecision = *answers.linearPrecision;
    if (answers.angularPrecision)
        angularPrecision = *answers.angularPrecision;
    if (answers.linearFormat)
        linearFormat = *answers.linearFormat;
}

std::string TyHvRecordingLumbraServiceHost::getPartsListJson(const std::vector<PartsListRequest>& requests)
{
    record("getPartsListJson").pointers = {&requests};
    return answers.partsListJson;
}

bool TyHvRecordingLumbraServiceHost::getSelection(TyArray<TyDbObjectId>& ids)
{
    record("getSelection");
    // The list is replaced whatever the returned flag says: with selection false the caller still
    // receives selectedIds.
    ids = answers.selectedIds;
    return answers.selection;
}
