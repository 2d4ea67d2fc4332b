#pragma once
// What the symbol grips take of the multi-mode grip extension: the grip mode the user chose in
// the working database, and the callbacks that draw a grip and give its command-line texts.
#include "db/TyDbGripData.h"

// The chosen grip mode (101 to 121); 1 while none is chosen, which stretches.
int currentSymbolGripMode();

// The callbacks installed on the symbols' grips: the drawing of midpoint and edge grips, the
// prompt while a grip is dragged and the text that names it.
bool drawSymbolGrip(TyDbGripData* pGrip, TyGiViewportDraw* pViewportDraw, const TyDbObjectId& entityId,
                    TyDbGripOperations::DrawType type, TyGePoint3d* pImageGripPoint, int gripSize);
const char16_t* symbolGripPrompt(TyDbGripData* pGrip);
const char16_t* symbolGripDisplayString(TyDbGripData* pGrip);
