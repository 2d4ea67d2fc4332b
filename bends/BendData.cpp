/*
 * Keeps the raw bend data in a heap-allocated struct, made and deleted with its BendData.
 */
#include "bends/BendData.h"

struct BendData::implBendData {
    BendCenterEdgeData rawData;
};

BendData::BendData() : mpImpl(new implBendData)
{
}

BendData::~BendData()
{
    delete mpImpl;
}

const BendCenterEdgeData& BendData::rawData() const
{
    return mpImpl->rawData;
}
