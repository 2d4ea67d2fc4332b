#pragma once
// The links between a drawing view, its view action body and its action that the navigation
// utility follows everywhere, each answering what it found without saying why a link failed.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

// Whether the object is a view action body, by its class alone.
bool tyhvIsViewActionBody(const TyDbObjectId& bodyId);
// The body of an action opened for read; null when the action does not open.
TyDbObjectId tyhvBodyOfAction(const TyDbObjectId& actionId);
// The actions that depend on the action through dependencies of the kinds wanted. An action
// that is being erased is open for write while its body goes; it is then read through a notify
// opening, which the host always grants.
Tyrn::ErrorStatus tyhvActionsDependentOnAction(const TyDbObjectId& actionId, bool readDependenciesWanted,
                                               bool writeDependenciesWanted, TyDbObjectIdArray& actionIds);
// The view's body id: the view's owner. The view's open status; eNullBlockName for a view without
// owner.
Tyrn::ErrorStatus tyhvBodyOfView(const TyDbObjectId& viewRepId, TyDbObjectId& bodyId);
