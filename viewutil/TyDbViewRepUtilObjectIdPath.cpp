#include "viewutil/TyDbViewRepUtilObjectIdPath.h"

Tyrn::ErrorStatus TyDbViewRepUtil::getObjectIdPathFromHandles(TyDbDatabase* pDb, std::vector<uint64_t> handles,
                                                              TyDbObjectIdArray& ids)
{
    ids.removeAll();
    if (!pDb)
        return Tyrn::eInvalidInput;
    if (handles.empty())
        return Tyrn::eOk;
    // Not built yet: the resolution of the handles; no handle is known.
    return Tyrn::eUnknownHandle;
}
