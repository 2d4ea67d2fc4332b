// The allow-unload switch: a plain static, only read by the unload message.
#include "module/TyHalvornObjUtil.h"

namespace {
bool msAllowUnload = true;
}

void TyHalvornObjUtil::setAllowUnload(bool allow)
{
    msAllowUnload = allow;
}

bool TyHalvornObjUtil::isUnloadAllowed()
{
    return msAllowUnload;
}
