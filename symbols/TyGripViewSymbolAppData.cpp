/*
 * Constructs the grip data object by storing the grip point, kind and index unchanged.
 */
#include "symbols/TyGripViewSymbolAppData.h"

#include "rx/TyRxClass.h"

TYRX_CONS_DEFINE_MEMBERS(TyGripViewSymbolAppData, TyRxObject)

TyGripViewSymbolAppData::TyGripViewSymbolAppData(const TyGePoint3d& gripPoint, uint32_t kind, uint32_t index)
    : mGripPoint(gripPoint), mKind(kind), mIndex(index)
{
}
