#include "bends/BendDataUtil.h"

BendData* BendDataUtil::itemOf(const TyString&, const std::vector<uint64_t>&, uint64_t)
{
    // Not built yet: the bend data manager that loads a source's bends; no source has any.
    return nullptr;
}
