#pragma once
// What the view action's persistent classes share: the status of a refused un-erase.
#include "db/TyrnErrorStatus.h"

// Un-erasing a parameter outside undo.
inline constexpr Tyrn::ErrorStatus kTyHvUneraseRefused = Tyrn::ErrorStatus(105);
