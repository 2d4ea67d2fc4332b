#pragma once
// The flags of one regeneration, handed to the body manager as they are: the view core carries
// them without reading them.
#include "TyHvExport.h"

#include <cstdint>

class TYHV_EXPORT TyDbViewRepComputeContext {
public:
    TyDbViewRepComputeContext();
    TyDbViewRepComputeContext(const TyDbViewRepComputeContext& other);
    TyDbViewRepComputeContext& operator=(const TyDbViewRepComputeContext& other);

    uint16_t flags() const { return mFlags; }
    void setFlags(uint16_t flags) { mFlags = flags; }

private:
    uint16_t mFlags;
};
