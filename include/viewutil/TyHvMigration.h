#pragma once
// Brings the drawing views of a drawing written by an earlier release up to the current form,
// once, right after the drawing was read: the view's sketch geometry moves into a sketch block,
// the border gets the annotation scale matching its scale, section hatches get their colour
// applied again, and the border's and the view image's viewports are fitted to the border
// rectangle. Everything that cannot be opened in the mode needed is skipped silently.
#include "TyHvExport.h"

#include <cstdint>

class TyDbDatabase;

// The newest file-format version the migration acts on.
inline constexpr int32_t kTyHvLastMigratedFileVersion = 29;

// Nothing for a null drawing, a version above 29, or a drawing without views.
TYHV_EXPORT void migrateOldDezirOzoViews(TyDbDatabase* pDb, int32_t fileVersion);
