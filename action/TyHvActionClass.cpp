#include "action/TyHvActionClass.h"

TyDbObjectId tyhvActionItemId(const resbuf& item)
{
    TyDbObjectId id;
    tydbGetObjectId(id, item.resval.rlname);
    return id;
}
