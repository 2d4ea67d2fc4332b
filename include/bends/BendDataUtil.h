#pragma once
// The lookups of bends from the places that show them: a view curve, a body's edge, a bend
// annotation.
#include "TyHvExport.h"
#include "pal/TyString.h"

#include <cstdint>
#include <vector>

class BendData;

class TYHV_EXPORT BendDataUtil {
public:
    // The bend of centre line `edgeIndex` of the body at `occPath` in the cloud source
    // `sourceKey`; null when there is none.
    static BendData* itemOf(const TyString& sourceKey, const std::vector<uint64_t>& occPath, uint64_t edgeIndex);

    // Not built yet: the other lookups, the numbering and the annotation upkeep.

    BendDataUtil() = delete;
};
