#pragma once
// Services the host shares with the modules that draw into its drawings: what a viewport's
// render mode stands for among the drawing's visual styles.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TyDbDatabase;

namespace ShareDB {

// The render modes of a viewport the host knows.
enum RenderMode : int {
    k2DWireframe = 0,
    k3DWireframe = 1,
    kHiddenLine = 2,
    kShaded = 3,
    kRealistic = 4,
};

// The drawing's visual style that stands for the render mode: the standard style of that name
// in the drawing's visual-style dictionary (render mode 0, 2D wireframe, to the "2D Wireframe"
// style). eNullObjectPointer for no database, eInvalidInput for a mode the host does not know,
// eKeyNotFound when the drawing has no visual-style dictionary or no such style in it, the open
// status when the dictionary cannot be read. The id is null unless eOk.
TYHOST_EXPORT Tyrn::ErrorStatus mapRenderModeToVisualStyle(TyDbDatabase* pDatabase, int renderMode,
                                                           TyDbObjectId& visualStyleId);

}
