#pragma once
// The scenario's stand-in of the user-interface module, TyHostUi.pmod, as tyhost reaches it: by
// its file name through the host's module loading, and by the names of its exported C functions.
#include "db/TyrnErrorStatus.h"

#include <cstdint>

class TyDbDatabase;

namespace TyHostUi {

inline constexpr const char16_t* kFileName = u"TyHostUi.pmod";

// Where a new view goes: the centre and size of its viewport on the sheet, the view's scale
// (sheet units per drawing unit; the viewport looks at the middle of the view), and the point of
// model space where its view block reference stands (each view needs a place of its own there).
struct Placement {
    double sheetX = 0.0;
    double sheetY = 0.0;
    double width = 0.0;
    double height = 0.0;
    double scale = 1.0;
    double modelX = 0.0;
    double modelY = 0.0;
};

// Makes one drawing view on the database's current layout from the projection result in the
// file (a Windows-style path) and answers the number of curves its regeneration made.
inline constexpr const char* kMakeView = "tyHostUiMakeView";
using MakeView = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, const char16_t* resultPath,
                                        const Placement* pPlacement, int32_t* pCurves);

// The number of curves in the geometry block of the database's view number `index` (from 0, in
// the order of their view block references in model space); eNotApplicable past the last view,
// eNullObjectId for a view block reference that names no viewport or no block.
inline constexpr const char* kCountViewCurves = "tyHostUiCountViewCurves";
using CountViewCurves = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, int32_t index, int32_t* pCurves);

}
