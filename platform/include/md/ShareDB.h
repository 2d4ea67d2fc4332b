#pragma once
// Services the host shares with the modules that draw into its drawings: what a viewport's
// render mode stands for among the drawing's visual styles.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"

#include <vector>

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

// The host's rectangle grip glyph: a square of `size` pixels at the point, stretched by the two
// scales, in the colour, drawn as `drawType` (a TyDbGripOperations::DrawType) says, filled when
// `flag` is set. The stand-in has no screen: it records each call, in order, for tests to read.
struct RectangleGripDrawing {
    TyGePoint3d mPoint;
    int mDrawType = 0;
    int mSize = 0;
    double mXScale = 1.0;
    double mYScale = 1.0;
    int mColor = 0;
    bool mFlag = false;
};
TYHOST_EXPORT void drawRectangleGrip(const TyGePoint3d& point, int drawType, int size, double xScale, double yScale,
                                     int color, bool flag);
// What drawRectangleGrip recorded since the start or the last clear.
TYHOST_EXPORT std::vector<RectangleGripDrawing> drawnRectangleGrips();
TYHOST_EXPORT void clearDrawnRectangleGrips();

}
