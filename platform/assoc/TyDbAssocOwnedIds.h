#pragma once
// The steps the association objects share over the ids of what they own: adopting an object,
// letting it go, erasing all of them with their owner, and finding parameters by name.
#include "db/TyDbObject.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

// Opens the object (in the database, closed) for write, makes `pOwner` its owner and appends
// it; eInvalidInput when the list holds it already.
Tyrn::ErrorStatus tyassocAdopt(TyDbObject* pOwner, TyDbObjectIdArray& ids, TyDbObjectId id);
// Takes the id out of the list, erasing its object when asked. eNotInList when not there.
Tyrn::ErrorStatus tyassocRelease(TyDbObject* pOwner, TyDbObjectIdArray& ids, TyDbObjectId id, bool alsoEraseIt);
// Erases (or unerases) every object of the list whose state differs; the first failure is
// answered and nothing is changed after it.
Tyrn::ErrorStatus tyassocEraseAll(const TyDbObjectIdArray& ids, bool erasing);
// The parameters of the list with that name; those that cannot be opened for read are passed.
TyDbObjectIdArray tyassocParamsNamed(const TyDbObjectIdArray& ids, const TyString& name);
// The name of a parameter (closed); empty for an id that is not one.
TyString tyassocParamName(TyDbObjectId paramId);
