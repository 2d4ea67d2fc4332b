#pragma once
// The keeper of one drawing view's sketches: the free, section and detail sketches drawn in the
// view's sketch block, and the sketch block reference that shows that block.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"

class TYHV_EXPORT TyRxSketchManager {
public:
    // A manager without sketches, owning view or sketch block reference.
    TyRxSketchManager();
    // Deletes the manager with its sketches.
    virtual ~TyRxSketchManager();
    TyRxSketchManager(const TyRxSketchManager&) = delete;
    TyRxSketchManager& operator=(const TyRxSketchManager&) = delete;

    // The model-space reference of the view's sketch block; null while there is none.
    TyDbObjectId sketchBlockReference() const;

    // Not built yet: the run-time class, the implementation with its sketch list, tags, owning
    // view and sketch mode, the filing and the partial undo.
};
