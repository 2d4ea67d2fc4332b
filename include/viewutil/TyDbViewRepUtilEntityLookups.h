#pragma once
// TyDbViewRepUtil's small lookups from an entity or object to the view or action body behind it,
// and the cut-view questions forwarded to the events interface.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

class TyDbEntity;
class TyRxClass;

namespace TyDbViewRepUtil {

// Whether the entity is a view border (or of a class derived from it); false for null.
TYHV_EXPORT bool isSupportedAutomationEntity(const TyDbEntity* pEntity);
// What an automation client addresses through the entity: for a view border the view its
// viewport shows (null when it shows none), for any other entity the entity itself; null for
// null.
TYHV_EXPORT TyDbObjectId getTargetObjectId(const TyDbEntity* pEntity);

// The events interface's cut bodies of the view as JSON text; empty without an events interface.
TYHV_EXPORT TyString getCutBodiesJsonString(const TyDbObjectId& viewId);
// Whether the events interface reports the view as made from a cut view; false without one.
TYHV_EXPORT bool isDerivedFromCutView(const TyDbObjectId& viewId);

// The body of the first associative action depending on the object (reading or writing it)
// whose body is of `pBodyClass` or a class derived from it, into `actionBodyId` (set to null
// first). eNotApplicable when no such body exists; the status of opening the object or of
// listing its actions.
Tyrn::ErrorStatus getActionBodyDependentOnObject(const TyDbObjectId& objectId, const TyRxClass* pBodyClass,
                                                 TyDbObjectId& actionBodyId);

}
