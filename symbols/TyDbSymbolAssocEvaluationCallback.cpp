#include "TyDbSymbolAssocEvaluationCallback.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "assoc/TyDbAssoc2dConstraintGroup.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocManager.h"
#include "assoc/TyDbAssocNetwork.h"
#include "assoc/TyDbAssocObjectPointer.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyResbuf.h"
#include "output/TyDbViewRepBlockReference.h"
#include "symbols/TyDbSymbolEvaluationRelease.h"
#include "symbols/TyDbViewSymbol.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbViewRep.h"

#include <set>

namespace {

// The ordering of the callback among the host's global evaluation callbacks.
constexpr int kCallbackOrdering = 1000;
// 0 while a layout, not the model tab, is current.
constexpr const char16_t* kTileModeVariable = u"TILEMODE";
// 1 while paper space itself, not a viewport in it, is edited.
constexpr const char16_t* kCurrentViewportVariable = u"CVPORT";

TyDbSymbolAssocEvaluationCallback* gpCallback = nullptr;

bool systemVariableIs(const char16_t* name, int value)
{
    const TyDbSystemVariableReader* pReader = tydbHostApplicationServices()->systemVariableReader();
    if (!pReader)
        return false;
    resbuf result = {};
    return pReader->getVar(name, &result) == kTyRtNorm && result.resval.rint == value;
}

// The database is the working one, a layout is current and paper space itself is edited.
bool isEditingPaperSpace(const TyDbDatabase* pDatabase)
{
    return pDatabase && pDatabase == tydbHostApplicationServices()->workingDatabase()
           && systemVariableIs(kTileModeVariable, 0) && systemVariableIs(kCurrentViewportVariable, 1);
}

TyDbObjectId blockNetwork(const TyDbObjectId& blockId)
{
    return TyDbAssocNetwork::getInstanceFromObject(blockId, false, true, TyString());
}

// The action is the database's top-level network: the evaluation of the whole drawing.
bool isTopLevelNetwork(const TyDbAssocAction* pAction)
{
    TyDbDatabase* pDatabase = pAction->database();
    return pDatabase && pAction->isA() == TyDbAssocNetwork::desc()
           && pAction->objectId() == TyDbAssocNetwork::getInstanceFromDatabase(pDatabase, false, TyString());
}

// The network is that of the sketch block of a view on the working database's current layout.
bool isSketchNetwork(const TyDbObjectId& networkId)
{
    TyDbDatabase* pDatabase = tydbHostApplicationServices()->workingDatabase();
    if (!pDatabase)
        return false;
    TyDbObjectIdArray viewIds;
    if (TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(pDatabase->paperSpaceId(), viewIds) != Tyrn::eOk)
        return false;
    for (int i = 0; i < viewIds.length(); ++i) {
        TyDbObjectPointer<TyDbViewRep> pView(viewIds[i], TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk || !pView->getSketchManager())
            continue;
        TyDbObjectPointer<TyDbEntity> pReference(pView->getSketchManager()->sketchBlockReference(), TyDb::kForRead);
        if (pReference.openStatus() != Tyrn::eOk || pReference->isA() != TyDbViewRepBlockReference::desc())
            continue;
        const auto* pBlockReference = static_cast<const TyDbViewRepBlockReference*>(pReference.object());
        if (blockNetwork(pBlockReference->blockTableRecord()) == networkId)
            return true;
    }
    return false;
}

bool isLastDragSample()
{
    const TyDbAssocEvaluationCallback* pGlobal = TyDbAssocManager::globalEvaluationMultiCallback();
    return pGlobal && pGlobal->draggingState() == kLastSampleAssocDraggingState;
}

// Marks a network up to date and then changed directly, so that it is evaluated again with the
// definitions that changed during the drag.
void markNetworkChanged(const TyDbObjectId& networkId)
{
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForWrite);
    if (pNetwork.openStatus() != Tyrn::eOk)
        return;
    pNetwork->setStatus(kIsUpToDateAssocStatus, true, false);
    pNetwork->setStatus(kChangedDirectlyAssocStatus, true, false);
}

}

TyDbSymbolAssocEvaluationCallback::TyDbSymbolAssocEvaluationCallback() = default;

TyDbSymbolAssocEvaluationCallback::~TyDbSymbolAssocEvaluationCallback() = default;

void TyDbSymbolAssocEvaluationCallback::registerDefinitionEntity(const TyDbObjectId& definitionEntityId)
{
    mDefinitions.try_emplace(definitionEntityId);
}

TyDbEntity* TyDbSymbolAssocEvaluationCallback::getDefinitionEntityCopy(const TyDbObjectId& definitionEntityId)
{
    const auto found = mDefinitions.find(definitionEntityId);
    if (found != mDefinitions.end() && found->second)
        return found->second.get();
    TyDbObjectPointer<TyDbEntity> pEntity(definitionEntityId, TyDb::kForRead);
    if (pEntity.openStatus() != Tyrn::eOk)
        return nullptr;
    std::unique_ptr<TyDbObject> pClone(pEntity->clone());
    if (!TyDbEntity::cast(pClone.get()))
        return nullptr;
    std::unique_ptr<TyDbEntity>& copy = mDefinitions[definitionEntityId];
    copy.reset(static_cast<TyDbEntity*>(pClone.release()));
    return copy.get();
}

void TyDbSymbolAssocEvaluationCallback::appendChangedSymbol(const TyDbObjectId& symbolId)
{
    mChangedSymbols.push_back(symbolId);
}

TyDbAssocEvaluationMode TyDbSymbolAssocEvaluationCallback::evaluationMode() const
{
    if (!mSketchGroupEvaluating || !isEditingPaperSpace(tydbHostApplicationServices()->workingDatabase()))
        return kModifyObjectsAssocEvaluationMode;
    return mEvaluationMode;
}

void TyDbSymbolAssocEvaluationCallback::beginActionEvaluation(TyDbAssocAction* pAction)
{
    if (!pAction)
        return;
    if (isTopLevelNetwork(pAction)) {
        beginDrawingEvaluation();
        return;
    }
    noteSketchEvaluation(pAction);
    updateChangedSymbols();
}

// The start of an evaluation of the drawing: the dependents of every changed definition are
// told, and at the last sample of a drag the definitions' sketch networks are marked changed.
void TyDbSymbolAssocEvaluationCallback::beginDrawingEvaluation()
{
    mCurrentSpaceEvaluating = false;
    mSketchGroupEvaluating = false;
    mEvaluationMode = kModifyObjectsAssocEvaluationMode;
    const bool lastDragSample = isLastDragSample() && !mDefinitions.empty();
    std::set<TyDbObjectId> markedNetworks;
    for (const auto& entry : mDefinitions) {
        TyDbObjectPointer<TyDbObject> pObject(entry.first, TyDb::kForRead);
        if (pObject.openStatus() != Tyrn::eOk)
            continue;
        TyDbAssocDependency::notifyDependenciesOnObject(pObject.object(), kChangedDirectlyAssocStatus);
        const TyDbEntity* pEntity = TyDbEntity::cast(pObject.object());
        if (!lastDragSample || !pEntity)
            continue;
        const TyDbObjectId networkId = blockNetwork(pEntity->blockId());
        if (!networkId.isNull() && markedNetworks.insert(networkId).second)
            markNetworkChanged(networkId);
    }
}

// Remembers the mode of the current space's network evaluation, and notes that a constraint
// group of a sketch on the current layout evaluates inside it.
void TyDbSymbolAssocEvaluationCallback::noteSketchEvaluation(TyDbAssocAction* pAction)
{
    TyDbDatabase* pDatabase = pAction->database();
    if (!isEditingPaperSpace(pDatabase))
        return;
    if (TyDbAssocNetwork::cast(pAction) && pAction->objectId() == blockNetwork(pDatabase->paperSpaceId())) {
        mEvaluationMode = TyDbAssocAction::currentEvaluationCallback()->evaluationMode();
        mCurrentSpaceEvaluating = true;
        return;
    }
    if (TyDbAssoc2dConstraintGroup::cast(pAction) && mCurrentSpaceEvaluating
        && isSketchNetwork(pAction->owningNetwork()))
        mSketchGroupEvaluating = true;
}

// Brings the definitions of the changed symbols up to date, through the objects the running
// evaluation substitutes for them.
void TyDbSymbolAssocEvaluationCallback::updateChangedSymbols()
{
    const std::vector<TyDbObjectId> symbolIds = std::move(mChangedSymbols);
    mChangedSymbols.clear();
    for (const TyDbObjectId& symbolId : symbolIds) {
        if (!symbolId.isValid())
            continue;
        TyDbAssocObjectPointer<TyDbViewSymbol> pSymbol(symbolId, TyDb::kForWrite);
        if (pSymbol.openStatus() == Tyrn::eOk)
            pSymbol->updateDefinition();
    }
}

void TyDbSymbolAssocEvaluationCallback::endActionEvaluation(TyDbAssocAction* pAction)
{
    if (!pAction || !isTopLevelNetwork(pAction))
        return;
    mEvaluationMode = kModifyObjectsAssocEvaluationMode;
    mCurrentSpaceEvaluating = false;
    mSketchGroupEvaluating = false;
    mDefinitions.clear();
}

void TyDbSymbolAssocEvaluationCallback::setActionEvaluationErrorStatus(TyDbAssocAction*, Tyrn::ErrorStatus,
                                                                       const TyDbObjectId&, TyDbObject*)
{
}

void TyDbSymbolAssocEvaluationCallback::beginActionEvaluationUsingObject(TyDbAssocAction*, const TyDbObjectId& objectId,
                                                                         bool, bool, TyDbObject*& pSubstituteObject)
{
    const auto found = mDefinitions.find(objectId);
    pSubstituteObject = found == mDefinitions.end() ? nullptr : found->second.get();
}

void TyDbSymbolAssocEvaluationCallback::endActionEvaluationUsingObject(TyDbAssocAction*, const TyDbObjectId&,
                                                                       TyDbObject*)
{
}

TyDbSymbolAssocEvaluationCallback* symbolEvaluationCallback()
{
    if (gpCallback)
        return gpCallback;
    gpCallback = new TyDbSymbolAssocEvaluationCallback;
    TyDbAssocManager::addGlobalEvaluationCallback(gpCallback, kCallbackOrdering);
    return gpCallback;
}

void releaseSymbolEvaluationCallback()
{
    if (!gpCallback)
        return;
    TyDbAssocManager::removeGlobalEvaluationCallback(gpCallback);
    delete gpCallback;
    gpCallback = nullptr;
}
