#pragma once
// The drawing view shown through a paper-space viewport, for the lookups that start from a curve,
// a view block reference or a view border.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

// The first view of the viewport's layout, in the layout's order, whose main or image viewport
// is `viewportId`; views that cannot be opened are passed over. eOk with a null id when none
// matches; the open status when the viewport cannot be read.
Tyrn::ErrorStatus tyhvViewOfViewport(const TyDbObjectId& viewportId, TyDbObjectId& viewId);
