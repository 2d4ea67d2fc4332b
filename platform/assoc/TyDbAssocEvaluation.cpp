// The running evaluations and the global evaluation callbacks: the combined callback, the scopes
// of nested evaluations, the evaluation of one action and of a network, the manager's entry
// points and the association-aware opening of objects.
#include "TyDbAssocEvaluation.h"

#include "TyDbAssocEvaluationOrder.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocActionBody.h"
#include "assoc/TyDbAssocManager.h"
#include "assoc/TyDbAssocNetwork.h"
#include "assoc/TyDbAssocObjectPointer.h"
#include "db/TyDbObjectPointer.h"

#include <algorithm>
#include <utility>

namespace {

// The pointer is held and not owned, so a callback has to outlive its registration.
struct GlobalCallback {
    TyDbAssocEvaluationCallback* pCallback;
    int ordering;
};

// Kept sorted by addGlobalEvaluationCallback. As a local static it is created on first use, so
// code that registers during start-up finds it ready.
std::vector<GlobalCallback>& globalCallbacks()
{
    static std::vector<GlobalCallback> sCallbacks;
    return sCallbacks;
}

// Innermost last. The entries point into live TyAssocEvaluationScope objects, which add and remove
// them.
std::vector<TyAssocCombinedCallback*>& runningEvaluations()
{
    static std::vector<TyAssocCombinedCallback*> sRunning;
    return sRunning;
}

// The actions whose bodies are at work, innermost last, as evaluateWith enters them. The list of
// ids below covers a longer stretch, from before the action is opened until after it is closed.
std::vector<TyDbAssocAction*>& actionsBeingEvaluated()
{
    static std::vector<TyDbAssocAction*> sActions;
    return sActions;
}

std::vector<TyDbObjectId>& actionsInEvaluation()
{
    static std::vector<TyDbObjectId> sActions;
    return sActions;
}

// Has no given callback, so it passes each call to the global callbacks registered at that moment.
TyAssocCombinedCallback& globalMultiCallback()
{
    static TyAssocCombinedCallback sMulti(nullptr);
    return sMulti;
}

bool isToBeEvaluated(TyDbObjectId actionId)
{
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
    return pAction.openStatus() == Tyrn::eOk && tyassocIsToBeEvaluatedStatus(pAction->status());
}

TyDbObjectIdArray toBeEvaluated(const TyDbObjectIdArray& actionIds)
{
    TyDbObjectIdArray wanted;
    for (const TyDbObjectId& id : actionIds) {
        if (isToBeEvaluated(id))
            wanted.append(id);
    }
    return wanted;
}

// Tells of the association status, not of erasure in the database.
bool isErasedStatus(TyDbObjectId actionId)
{
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
    return pAction.openStatus() == Tyrn::eOk && pAction->status() == kErasedAssocStatus;
}

}

// ----- the combined callback

TyAssocCombinedCallback::TyAssocCombinedCallback(TyDbAssocEvaluationCallback* pGiven) : mpGiven(pGiven) {}

// The given callback comes before the global ones, which decides whose answer wins where the first
// one counts. The list is built anew for each call, so a callback may register or remove others
// while it is being called without upsetting the loop; one removed then is still called in that
// round.
std::vector<TyDbAssocEvaluationCallback*> TyAssocCombinedCallback::callbacks() const
{
    std::vector<TyDbAssocEvaluationCallback*> all;
    if (mpGiven)
        all.push_back(mpGiven);
    for (const GlobalCallback& global : globalCallbacks())
        all.push_back(global.pCallback);
    return all;
}

// The first callback that asks for something other than the default mode decides; the rest are not
// asked.
TyDbAssocEvaluationMode TyAssocCombinedCallback::evaluationMode() const
{
    for (TyDbAssocEvaluationCallback* pCallback : callbacks()) {
        if (const TyDbAssocEvaluationMode mode = pCallback->evaluationMode(); mode != kModifyObjectsAssocEvaluationMode)
            return mode;
    }
    return kModifyObjectsAssocEvaluationMode;
}

void TyAssocCombinedCallback::beginActionEvaluation(TyDbAssocAction* pAction)
{
    for (TyDbAssocEvaluationCallback* pCallback : callbacks())
        pCallback->beginActionEvaluation(pAction);
}

void TyAssocCombinedCallback::endActionEvaluation(TyDbAssocAction* pAction)
{
    for (TyDbAssocEvaluationCallback* pCallback : callbacks())
        pCallback->endActionEvaluation(pAction);
}

void TyAssocCombinedCallback::setActionEvaluationErrorStatus(TyDbAssocAction* pAction, Tyrn::ErrorStatus errorStatus,
                                                             const TyDbObjectId& objectId, TyDbObject* pErrorInfo)
{
    for (TyDbAssocEvaluationCallback* pCallback : callbacks())
        pCallback->setActionEvaluationErrorStatus(pAction, errorStatus, objectId, pErrorInfo);
}

// Every callback hears of the use; the substitute is the first one handed out.
void TyAssocCombinedCallback::beginActionEvaluationUsingObject(TyDbAssocAction* pAction, const TyDbObjectId& objectId,
                                                               bool objectIsGoingToBeUsed,
                                                               bool objectIsGoingToBeModified,
                                                               TyDbObject*& pSubstituteObject)
{
    for (TyDbAssocEvaluationCallback* pCallback : callbacks()) {
        // Each callback gets its own empty slot, so it cannot see or overwrite what an earlier one
        // handed out.
        TyDbObject* pHandedOut = nullptr;
        pCallback->beginActionEvaluationUsingObject(pAction, objectId, objectIsGoingToBeUsed,
                                                    objectIsGoingToBeModified, pHandedOut);
        if (!pSubstituteObject)
            pSubstituteObject = pHandedOut;
    }
}

void TyAssocCombinedCallback::endActionEvaluationUsingObject(TyDbAssocAction* pAction, const TyDbObjectId& objectId,
                                                             TyDbObject* pObject)
{
    for (TyDbAssocEvaluationCallback* pCallback : callbacks())
        pCallback->endActionEvaluationUsingObject(pAction, objectId, pObject);
}

bool TyAssocCombinedCallback::cancelActionEvaluation()
{
    for (TyDbAssocEvaluationCallback* pCallback : callbacks()) {
        if (pCallback->cancelActionEvaluation())
            return true;
    }
    return false;
}

// A drag is reported if any callback is in one, the given callback being asked first.
TyDbAssocDraggingState TyAssocCombinedCallback::draggingState() const
{
    for (TyDbAssocEvaluationCallback* pCallback : callbacks()) {
        if (const TyDbAssocDraggingState state = pCallback->draggingState(); state != kNotDraggingAssocDraggingState)
            return state;
    }
    return kNotDraggingAssocDraggingState;
}

bool TyAssocCombinedCallback::getDragCloneInfo(const TyDbObject* pCopy, TyDbObjectId& originalId,
                                               TyGeMatrix3d& transform) const
{
    for (TyDbAssocEvaluationCallback* pCallback : callbacks()) {
        if (pCallback->getDragCloneInfo(pCopy, originalId, transform))
            return true;
    }
    return false;
}

// ----- scopes

TyAssocEvaluationScope::TyAssocEvaluationScope(TyDbAssocEvaluationCallback* pGiven) : mCombined(pGiven)
{
    // The address of a member is listed, so the scope must stay in place, and scopes must end in
    // the reverse order of their start: the destructor removes whatever is last.
    runningEvaluations().push_back(&mCombined);
}

TyAssocEvaluationScope::~TyAssocEvaluationScope()
{
    runningEvaluations().pop_back();
}

TyAssocActionBeingEvaluated::TyAssocActionBeingEvaluated(TyDbAssocAction* pAction)
{
    actionsBeingEvaluated().push_back(pAction);
}

TyAssocActionBeingEvaluated::~TyAssocActionBeingEvaluated()
{
    actionsBeingEvaluated().pop_back();
}

// With nested evaluations this is the innermost action; null means that no body is at work.
TyDbAssocAction* tyassocActionBeingEvaluated()
{
    return actionsBeingEvaluated().empty() ? nullptr : actionsBeingEvaluated().back();
}

Tyrn::ErrorStatus TyAssocEvaluator::evaluate(TyDbObjectId actionId, TyDbAssocEvaluationCallback& callback)
{
    actionsInEvaluation().push_back(actionId);
    Tyrn::ErrorStatus es = Tyrn::eOk;
    {
        // The action must close before its id leaves the list: closing sends the change
        // notification, which dependencies on this action ignore as long as
        // tyassocIsActionInEvaluation finds the id.
        TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForWrite);
        es = pAction.openStatus() == Tyrn::eOk ? pAction->evaluateWith(callback) : pAction.openStatus();
    }
    actionsInEvaluation().pop_back();
    return es;
}

bool tyassocIsActionInEvaluation(TyDbObjectId actionId)
{
    return std::find(actionsInEvaluation().begin(), actionsInEvaluation().end(), actionId)
        != actionsInEvaluation().end();
}

void tyassocResetEvaluationForTests()
{
    // The running lists need no reset, as the scopes take out what they put in.
    globalCallbacks().clear();
}

// ----- actions and networks

Tyrn::ErrorStatus TyDbAssocAction::evaluate(TyDbAssocEvaluationCallback* pCallback)
{
    assertWriteEnabled();
    // A nested call gets a combined callback of its own on top of the outer one, and the outer one
    // becomes current again when this scope ends.
    TyAssocEvaluationScope scope(pCallback);
    return evaluateWith(scope.callback());
}

// Outside an evaluation the global callbacks still answer, so the result is never null.
TyDbAssocEvaluationCallback* TyDbAssocAction::currentEvaluationCallback()
{
    return runningEvaluations().empty() ? &globalMultiCallback() : runningEvaluations().back();
}

Tyrn::ErrorStatus TyDbAssocAction::evaluateDependencies()
{
    TyDbObjectAccess body;
    if (const Tyrn::ErrorStatus es = body.forWrite(actionBody(), false, TyDbAssocActionBody::desc()); es != Tyrn::eOk)
        return es;
    return static_cast<TyDbAssocActionBody*>(body.object())->evaluateDependencies();
}

// An action without a body has nothing of its own to do, and is still brought up to date.
Tyrn::ErrorStatus TyDbAssocAction::evaluateWith(TyDbAssocEvaluationCallback& callback)
{
    callback.beginActionEvaluation(this);
    Tyrn::ErrorStatus es = Tyrn::eOk;
    if (!mBodyId.isNull()) {
        // Names this action as the one at work, which lets tyassocBeginUsingObject know for whom
        // an object is opened. This mark and the access to the body both end before
        // endActionEvaluation is sent.
        TyAssocActionBeingEvaluated being(this);
        TyDbObjectAccess body;
        es = body.forWrite(mBodyId, false, TyDbAssocActionBody::desc());
        if (es == Tyrn::eOk)
            static_cast<TyDbAssocActionBody*>(body.object())->evaluateOverride();
    }
    // Sent also when the body could not be opened, so that the begin call has its end.
    callback.endActionEvaluation(this);
    // Read again after the body ran: a status set there that no longer asks for evaluation is
    // kept.
    if (tyassocIsToBeEvaluatedStatus(mStatus))
        setStatus(kIsUpToDateAssocStatus, false);
    return es;
}

// Evaluates the held actions that need it, in dependency order, and removes those that ended as
// erased. A failure does not stop the rest; the first error is returned.
Tyrn::ErrorStatus TyDbAssocNetwork::evaluateWith(TyDbAssocEvaluationCallback& callback)
{
    callback.beginActionEvaluation(this);
    TyDbObjectIdArray leaves;
    for (const TyDbObjectId& heldId : getActions())
        leaves.append(tyassocLeafActions(heldId));
    // The result is dropped; the call is made for the marks it leaves on the readers, which is why
    // the statuses are read afresh for the loop below.
    tyassocCloseOverReaders(toBeEvaluated(leaves), true);
    Tyrn::ErrorStatus first = Tyrn::eOk;
    for (const TyDbObjectId& heldId : tyassocEvaluationOrder(toBeEvaluated(getActions()))) {
        // Asked before each action; the ones not reached are left as they are.
        if (callback.cancelActionEvaluation())
            break;
        if (const Tyrn::ErrorStatus es = TyAssocEvaluator::evaluate(heldId, callback); es != Tyrn::eOk && first == Tyrn::eOk)
            first = es;
    }
    callback.endActionEvaluation(this);
    // Removal waits until the loop is done and the callbacks have heard of the network's end, so
    // the loop does not lose an action under way.
    for (const TyDbObjectId& heldId : getActions()) {
        if (isErasedStatus(heldId))
            removeAction(heldId, true);
    }
    setStatus(kIsUpToDateAssocStatus, false);
    return first;
}

// ----- the manager

Tyrn::ErrorStatus TyDbAssocManager::evaluateTopLevelNetwork(TyDbDatabase* pDatabase,
                                                           TyDbAssocEvaluationCallback* pCallback)
{
    if (!pDatabase)
        return Tyrn::eNoDatabase;
    // A drawing without a network has nothing to evaluate, and null counts as success.
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromDatabase(pDatabase, false);
    if (networkId.isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForWrite);
    if (pNetwork.openStatus() != Tyrn::eOk)
        return pNetwork.openStatus();
    return pNetwork->evaluate(pCallback);
}

Tyrn::ErrorStatus TyDbAssocManager::addGlobalEvaluationCallback(TyDbAssocEvaluationCallback* pCallback, int ordering)
{
    if (!pCallback)
        return Tyrn::eNullObjectPointer;
    // Drops an earlier registration, so a callback is held once and adding it again moves it to
    // the new ordering.
    removeGlobalEvaluationCallback(pCallback);
    std::vector<GlobalCallback>& callbacks = globalCallbacks();
    // Equal orderings keep their order of registration: with 0, 10 and 20 held, another 10 goes
    // between 10 and 20.
    const auto after = std::upper_bound(callbacks.begin(), callbacks.end(), ordering,
                                        [](int wanted, const GlobalCallback& held) { return wanted < held.ordering; });
    callbacks.insert(after, GlobalCallback{pCallback, ordering});
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocManager::removeGlobalEvaluationCallback(TyDbAssocEvaluationCallback* pCallback)
{
    const size_t removed = std::erase_if(globalCallbacks(),
                                         [pCallback](const GlobalCallback& held) { return held.pCallback == pCallback; });
    return removed ? Tyrn::eOk : Tyrn::eNotInList;
}

TyDbAssocEvaluationCallback* TyDbAssocManager::globalEvaluationMultiCallback()
{
    return &globalMultiCallback();
}

// ----- association-aware opening

TyDbObject* tyassocBeginUsingObject(TyDbObjectId id, bool isGoingToBeModified)
{
    TyDbAssocAction* pAction = tyassocActionBeingEvaluated();
    if (!pAction)
        return nullptr;
    TyDbObject* pSubstitute = nullptr;
    // The innermost running evaluation is told, which in a drag sample hands out the copy.
    TyDbAssocAction::currentEvaluationCallback()->beginActionEvaluationUsingObject(pAction, id, true,
                                                                                  isGoingToBeModified, pSubstitute);
    return pSubstitute;
}

// Tells the same callbacks as the begin call, provided the same evaluation is still the innermost.
void tyassocEndUsingObject(TyDbObjectId id, TyDbObject* pObject)
{
    if (TyDbAssocAction* pAction = tyassocActionBeingEvaluated())
        TyDbAssocAction::currentEvaluationCallback()->endActionEvaluationUsingObject(pAction, id, pObject);
}
