// The model-documentation mappings of a drawing, reached through their static interface.
#include "imported/TyDbHalvornMappingsUtil.h"

// Not built yet: the mappings object, so no database has one to list layers from.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getViewEdgeLayerIds(TyDbDatabase* pDb, TyArray<TyDbObjectId>&)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    return Tyrn::eMissingCompanion;
}
