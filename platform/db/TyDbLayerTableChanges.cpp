// Layer-table changes of the current drawing: the stand-in draws nothing, so there is nothing
// to regenerate.
#include "db/TyDbLayerTableChanges.h"

Tyrn::ErrorStatus applyCurDwgLayerTableChanges()
{
    return Tyrn::eOk;
}
