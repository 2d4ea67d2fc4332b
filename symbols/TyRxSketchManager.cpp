#include "symbols/TyRxSketchManager.h"

TyRxSketchManager::TyRxSketchManager() = default;

TyRxSketchManager::~TyRxSketchManager() = default;

TyDbObjectId TyRxSketchManager::sketchBlockReference() const
{
    // Not built yet: the implementation that keeps the id; a new manager has none.
    return TyDbObjectId();
}
