#pragma once
// When the user interface leaves a view's symbols alone: shared by the section line and the
// detail boundary, which neither follow a transform nor offer grips then.
#include "db/TyDbObjectId.h"

// The service the user-interface module registers while it is loaded.
inline constexpr const char16_t* kTyHvSymbolUserInterfaceService = u"TYHALVORNUI";

// True when the user-interface module is not loaded, no events interface is installed, the
// owning view is busy or has an update pending, or the view is empty.
bool tyhvSymbolInteractionIsBlocked(const TyDbObjectId& owningViewId);
