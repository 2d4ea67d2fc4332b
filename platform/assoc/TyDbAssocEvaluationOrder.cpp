/*
 * Works out which actions an evaluation reaches and in what order they run, using the dependencies
 * as a graph: an action that writes an object comes before the actions that read it. The closure
 * walks this graph forwards, from writers to readers, and can mark what it reaches. The ordering
 * walks it backwards, from each action to the writers of what it reads, after networks have been
 * flattened to the actions they hold. Nothing is kept between calls; each call reads the
 * dependencies afresh.
 */
#include "TyDbAssocEvaluationOrder.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocNetwork.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <map>
#include <vector>

namespace {

// Nested networks are few and shallow; a deeper chain can only be a loop in damaged data.
constexpr int kMaxNetworkDepth = 64;

// Decided from the class the id reports, without opening the object; an id with no class is no
// network.
bool isNetwork(TyDbObjectId id)
{
    return id.objectClass() && id.objectClass()->isDerivedFrom(TyDbAssocNetwork::desc());
}

bool isAction(TyDbObjectId id)
{
    return id.objectClass() && id.objectClass()->isDerivedFrom(TyDbAssocAction::desc());
}

// Whether an action takes part in evaluations: not erased, suppressed or unresolved.
bool takesPart(TyDbObjectId actionId)
{
    TyDbObjectAccess action;
    if (action.forRead(actionId, false, TyDbAssocAction::desc()) != Tyrn::eOk)
        return false;
    const TyDbAssocStatus status = static_cast<TyDbAssocAction*>(action.object())->status();
    return status != kErasedAssocStatus && status != kSuppressedAssocStatus && status != kUnresolvedAssocStatus;
}

void markChangedTransitively(TyDbObjectId actionId)
{
    TyDbObjectAccess action;
    if (action.forWrite(actionId, false, TyDbAssocAction::desc()) != Tyrn::eOk)
        return;
    auto* pAction = static_cast<TyDbAssocAction*>(action.object());
    // Just these two statuses are replaced. An action already marked as changed in some way, or
    // erased, suppressed or unresolved, keeps its status, which says more than a transitive change
    // would.
    if (pAction->status() == kIsUpToDateAssocStatus || pAction->status() == kFailedToEvaluateAssocStatus)
        pAction->setStatus(kChangedTransitivelyAssocStatus);
}

// The actions that read the action, or an object it writes; the action itself left out.
TyDbObjectIdArray readersOf(TyDbObjectId actionId)
{
    // Two kinds of reader are gathered: those with a dependency on the action itself, then those
    // that read an object it writes. One action may read several of the written objects, hence the
    // test before each append.
    TyDbObjectIdArray readers = tyassocActionsOnObject(actionId, true, false);
    for (const TyDbObjectId& writtenId : tyassocObjectsOfAction(actionId, false, true)) {
        for (const TyDbObjectId& readerId : tyassocActionsOnObject(writtenId, true, false)) {
            if (!readers.contains(readerId))
                readers.append(readerId);
        }
    }
    // An action that both reads and writes one object turns up as its own reader.
    readers.remove(actionId);
    return readers;
}

// Actions are appended in the order their networks hold them. The leaf test comes before the depth
// test, so the limit stops networks alone: those at depths 0 to 64 are opened, one at depth 65
// adds nothing. A network that cannot be opened adds nothing either.
void appendLeaves(TyDbObjectId actionId, TyDbObjectIdArray& leaves, int depth)
{
    if (!isNetwork(actionId)) {
        leaves.append(actionId);
        return;
    }
    if (depth > kMaxNetworkDepth)
        return;
    TyDbObjectAccess network;
    if (network.forRead(actionId, false, TyDbAssocNetwork::desc()) != Tyrn::eOk)
        return;
    for (const TyDbObjectId& heldId : static_cast<TyDbAssocNetwork*>(network.object())->getActions())
        appendLeaves(heldId, leaves, depth + 1);
}

// The writers of each object, found once: many actions read the same object (the children of one
// parent), and an object with many dependencies takes as many openings to find its writers.
class WritersOf {
public:
    // The reference returned stays valid while further objects are looked up, because a std::map
    // does not move its entries on insertion.
    const TyDbObjectIdArray& operator()(TyDbObjectId objectId)
    {
        // The entry is created empty and filled just the first time. An object without writers is
        // remembered too, as an empty list, and is not searched again.
        const auto [it, isNew] = mWriters.try_emplace(objectId);
        if (isNew)
            it->second = tyassocActionsOnObject(objectId, false, true);
        return it->second;
    }

private:
    std::map<TyDbObjectId, TyDbObjectIdArray> mWriters;
};

// The actions whose evaluation the action's evaluation comes after: those it reads and those
// that write an object it reads.
TyDbObjectIdArray actionsReadBy(TyDbObjectId actionId, WritersOf& writersOf)
{
    TyDbObjectIdArray read;
    for (const TyDbObjectId& objectId : tyassocObjectsOfAction(actionId, true, false)) {
        // A dependency may be on an action rather than on plain data; then that action itself must
        // come first, besides whatever writes to it.
        if (isAction(objectId))
            read.append(objectId);
        read.append(writersOf(objectId));
    }
    read.remove(actionId);
    return read;
}

// For each of the actions, the indices of those it comes after.
std::vector<std::vector<int>> predecessors(const TyDbObjectIdArray& actions)
{
    // Works on leaves, since dependencies belong to single actions while the entries to be ordered
    // may be whole networks. With entries N and C, where N holds A and B, and C reads an object B
    // writes, B leads back to N and entry 1 gets predecessor 0.
    std::vector<TyDbObjectIdArray> leaves(size_t(actions.length()));
    std::map<TyDbObjectId, int> holders;
    for (int i = 0; i < actions.length(); ++i) {
        appendLeaves(actions[i], leaves[size_t(i)], 0);
        // A leaf reached through two entries counts for the first of them, as try_emplace keeps
        // the index already there.
        for (const TyDbObjectId& leafId : leaves[size_t(i)])
            holders.try_emplace(leafId, i);
    }
    WritersOf writersOf;
    std::vector<std::vector<int>> before(size_t(actions.length()));
    for (int i = 0; i < actions.length(); ++i) {
        for (const TyDbObjectId& leafId : leaves[size_t(i)]) {
            for (const TyDbObjectId& readId : actionsReadBy(leafId, writersOf)) {
                // Two sorts of predecessor are dropped: actions outside the given list, which this
                // ordering does not place, and leaves of the same entry, which would make a
                // network wait for itself.
                const auto holder = holders.find(readId);
                if (holder != holders.end() && holder->second != i)
                    before[size_t(i)].push_back(holder->second);
            }
        }
    }
    return before;
}

}

TyDbObjectIdArray tyassocActionsOnObject(TyDbObjectId objectId, bool read, bool write)
{
    TyDbObjectIdArray actionIds;
    TyDbObjectAccess object;
    if (object.forRead(objectId, true, nullptr) != Tyrn::eOk)
        return actionIds;
    TyDbAssocAction::getActionsDependentOnObject(object.object(), read, write, actionIds);
    return actionIds;
}

TyDbObjectIdArray tyassocObjectsOfAction(TyDbObjectId actionId, bool read, bool write)
{
    TyDbObjectIdArray objectIds;
    TyDbObjectAccess action;
    if (action.forRead(actionId, false, TyDbAssocAction::desc()) != Tyrn::eOk)
        return objectIds;
    // An object appears once for each dependency on it, so the result may hold repeats.
    // Dependencies that cannot be opened, or that depend on nothing, are passed over.
    for (const TyDbObjectId& dependencyId : static_cast<TyDbAssocAction*>(action.object())->getDependencies(read, write)) {
        TyDbObjectAccess dependency;
        if (dependency.forRead(dependencyId, false, TyDbAssocDependency::desc()) != Tyrn::eOk)
            continue;
        const TyDbObjectId objectId = static_cast<TyDbAssocDependency*>(dependency.object())->dependentOnObject();
        if (!objectId.isNull())
            objectIds.append(objectId);
    }
    return objectIds;
}

TyDbObjectIdArray tyassocLeafActions(TyDbObjectId actionId)
{
    TyDbObjectIdArray leaves;
    appendLeaves(actionId, leaves, 0);
    return leaves;
}

TyDbObjectIdArray tyassocCloseOverReaders(const TyDbObjectIdArray& starts, bool mark)
{
    TyDbObjectIdArray reached = starts;
    // The list is also the work queue: readers appended below are visited later by the same loop,
    // so it goes by index and takes a copy of the id, as appending may move the elements. If B
    // reads what A writes and C reads what B writes, starting from A gives A, B, C.
    for (int i = 0; i < reached.length(); ++i) {
        const TyDbObjectId actionId = reached[i];
        for (const TyDbObjectId& readerId : readersOf(actionId)) {
            // The first test also ends the walk on cycles. The starts are in the list from the
            // outset, so they are neither tested for taking part nor marked.
            if (reached.contains(readerId) || !takesPart(readerId))
                continue;
            if (mark)
                markChangedTransitively(readerId);
            reached.append(readerId);
        }
    }
    return reached;
}

// Each time the first action whose predecessors are all evaluated; when none is (a cycle), the
// first action not evaluated yet.
TyDbObjectIdArray tyassocEvaluationOrder(const TyDbObjectIdArray& actions)
{
    const std::vector<std::vector<int>> before = predecessors(actions);
    std::vector<bool> placed(size_t(actions.length()), false);
    TyDbObjectIdArray order;
    auto isReady = [&](int i) {
        for (int predecessor : before[size_t(i)]) {
            if (!placed[size_t(predecessor)])
                return false;
        }
        return true;
    };
    // The scan begins again at the front each round, so an early action goes in as soon as its
    // last predecessor is placed. For three actions where 0 comes after 2, the rounds place 1,
    // then 2, then 0.
    while (order.length() < actions.length()) {
        int next = -1;
        for (int i = 0; i < actions.length() && next < 0; ++i) {
            if (!placed[size_t(i)] && isReady(i))
                next = i;
        }
        // Reached with `next` still negative when each remaining action waits for another. Taking
        // the first unplaced one breaks the cycle and ensures that every round places one action,
        // so the loop ends.
        for (int i = 0; i < actions.length() && next < 0; ++i) {
            if (!placed[size_t(i)])
                next = i;
        }
        placed[size_t(next)] = true;
        order.append(actions[next]);
    }
    return order;
}
