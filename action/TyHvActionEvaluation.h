#pragma once
// What the steps of a view action's evaluation share: the dragging states, the drag transform a
// border copy carries, the copy of an entity outside the database, and the view symbols.
#include "assoc/TyDbAssocEvaluationCallback.h"
#include "ge/TyGeMatrix3d.h"

class TyDbEntity;
class TyDbObject;
class TyDbViewBorder;

// A first or intermediate drag sample.
bool tyhvIsDraggingState(TyDbAssocDraggingState state);

// The transform a drag has applied so far to a border copy outside the database; the identity for
// a border of a database.
TyGeMatrix3d tyhvBorderDragTransform(const TyDbViewBorder& border);

// A new entity of the entity's class, outside any database, holding its data (as a copy filer
// carries it); null when it cannot be made. The caller owns it.
TyDbEntity* tyhvCopyOutsideDatabase(const TyDbEntity& entity);

// A section line or detail boundary.
bool tyhvIsViewSymbol(const TyDbObject* pObject);
