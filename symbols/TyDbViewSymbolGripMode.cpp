#include "TyDbViewSymbolGripMode.h"

// Not built yet: the multi-mode grip extension of the symbols and its mode per database.
int currentSymbolGripMode()
{
    return 1;
}

// Not built yet: the grip glyphs of the multi-mode grip extension; the host draws its own.
bool drawSymbolGrip(TyDbGripData*, TyGiViewportDraw*, const TyDbObjectId&, TyDbGripOperations::DrawType,
                    TyGePoint3d*, int)
{
    return false;
}

// Not built yet: the grip mode texts of the multi-mode grip extension.
const char16_t* symbolGripPrompt(TyDbGripData*)
{
    return nullptr;
}

// Not built yet: the grip mode texts of the multi-mode grip extension.
const char16_t* symbolGripDisplayString(TyDbGripData*)
{
    return nullptr;
}
