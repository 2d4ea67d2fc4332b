#pragma once
// Who depends on whom among association actions, read from their dependencies: the actions an
// object's dependencies belong to, the closure of an evaluation over what reads what, and the
// order in which actions are evaluated.
#include "db/TyDbObjectId.h"

// The actions owning a dependency on the object that reads (`read`) or writes it, each once.
TyDbObjectIdArray tyassocActionsOnObject(TyDbObjectId objectId, bool read, bool write);
// The objects the action's dependencies of a kind wanted depend on, in order.
TyDbObjectIdArray tyassocObjectsOfAction(TyDbObjectId actionId, bool read, bool write);
// The action itself, or for a network every action it holds, through nested networks.
TyDbObjectIdArray tyassocLeafActions(TyDbObjectId actionId);
// The actions reached from the starts by taking, again and again, each action that reads a
// reached action or an object a reached action writes; the starts first. Erased, suppressed and
// unresolved actions are neither reached nor followed. With `mark`, each reached action that is
// up to date (or failed) is marked changed transitively.
TyDbObjectIdArray tyassocCloseOverReaders(const TyDbObjectIdArray& starts, bool mark);
// The actions (or networks) in evaluation order: each after the ones it reads or whose written
// objects it reads; unrelated ones, and those of a cycle, in the order given.
TyDbObjectIdArray tyassocEvaluationOrder(const TyDbObjectIdArray& actions);
