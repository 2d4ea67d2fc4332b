/*
 * Answers grip queries with fixed defaults: no mode list, mode 0, a default-constructed GripMode
 * and the primary grip type. Nothing is stored, so setMode and reset change nothing.
 */
#include "rx/TyDbMultiModesGripPE.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbMultiModesGripPE, TyRxObject)

TyDbMultiModesGripPE::~TyDbMultiModesGripPE() = default;

bool TyDbMultiModesGripPE::getGripModes(TyDbEntity*, TyDbGripData*, std::vector<GripMode>&, unsigned&) const
{
    // Both reference arguments stay as the caller left them.
    return false;
}

unsigned TyDbMultiModesGripPE::mode(TyDbEntity*, TyDbGripData*) const
{
    return 0;
}

TyDbMultiModesGripPE::GripMode TyDbMultiModesGripPE::modeEx(TyDbEntity*, TyDbGripData*) const
{
    return GripMode();
}

bool TyDbMultiModesGripPE::setMode(TyDbEntity*, TyDbGripData*, unsigned)
{
    return false;
}

TyDbMultiModesGripPE::GripType TyDbMultiModesGripPE::gripType(TyDbEntity*, TyDbGripData*) const
{
    return kPrimary;
}

void TyDbMultiModesGripPE::reset(TyDbEntity*) {}
