#pragma once
// One bend of a cloud source's sheet-metal bodies, as the bend data manager keeps it, and the
// values of its centre line as the source delivers them.
#include "TyHvExport.h"

#include <cstdint>
#include <string>

// The values of one bend centre line; texts are UTF-8.
struct BendCenterEdgeData {
    std::string bindTag;
    bool up = false;
    double radius = 0.0;
    double angle = 0.0;
    uint64_t bendId = 0;
    // The centre line is a back edge.
    bool backEdge = false;
    bool validFactor = false;
    double factor = 0.0;
    bool outerAngle = false;
    int32_t type = 0;
    uint64_t plateId = 0;
    std::string pairedBindTag;

    // Not built yet: the comparison of two records.
};

class TYHV_EXPORT BendData {
public:
    BendData(const BendData&) = delete;
    BendData& operator=(const BendData&) = delete;

    const BendCenterEdgeData& rawData() const;

    // Not built yet: the key, the overwritten values and the value names; items are made by the
    // bend data manager, which does not exist yet.

private:
    struct implBendData;

    BendData();
    ~BendData();

    implBendData* mpImpl;
};
