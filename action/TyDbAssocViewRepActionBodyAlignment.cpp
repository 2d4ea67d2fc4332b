// The alignment of a view to its parent view, as the body stores it: the flags say whether the
// view has an alignment at all and whether it is broken, the angle says along which line.
#include "action/TyDbAssocViewRepActionBody.h"

#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kAngleTolerance = 1e-6;
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

bool isNear(double value, double target)
{
    return std::fabs(value - target) < kAngleTolerance;
}

// Into [0, 2 pi); pi and 2 pi become 0, 3 pi / 2 becomes pi / 2, so that opposite sides of the
// parent share one angle. The angle is taken by its remainder, so that an angle of any size is
// folded at once.
double foldedAlignmentAngle(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    if (angle < 0.0)
        angle += kTwoPi;
    if (isNear(angle, std::numbers::pi) || isNear(angle, kTwoPi))
        angle = 0.0;
    if (isNear(angle, 3.0 * kHalfPi))
        angle = kHalfPi;
    return angle;
}

}

TyDbAssocViewRepActionBody::AlignmentTypeEnum TyDbAssocViewRepActionBody::getOriginalAlignmentType() const
{
    if (isFlagOn(kNoAlignment))
        return kAlignmentNone;
    if (isNear(mAlignmentAngle, 0.0))
        return kAlignmentHorizontal;
    if (isNear(mAlignmentAngle, kHalfPi))
        return kAlignmentVertical;
    return kAlignmentOther;
}

TyDbAssocViewRepActionBody::AlignmentTypeEnum TyDbAssocViewRepActionBody::getCurrentAlignmentType() const
{
    return isFlagOn(kAlignmentBroken) ? kAlignmentNone : getOriginalAlignmentType();
}

bool TyDbAssocViewRepActionBody::canBreakOrRepairAlignment() const
{
    return getOriginalAlignmentType() != kAlignmentNone;
}

bool TyDbAssocViewRepActionBody::isAligned() const
{
    return getCurrentAlignmentType() != kAlignmentNone;
}

bool TyDbAssocViewRepActionBody::isHorizontalAligned() const
{
    return getCurrentAlignmentType() == kAlignmentHorizontal;
}

bool TyDbAssocViewRepActionBody::breakAlignment()
{
    if (isFlagOn(kAlignmentBroken) || getOriginalAlignmentType() == kAlignmentNone)
        return false;
    setFlag(kAlignmentBroken | kAlignmentChangeToReport);
    return true;
}

void TyDbAssocViewRepActionBody::repairAlignment()
{
    if (isAligned())
        return;
    unsetFlag(kAlignmentBroken);
    if (isAligned())
        setFlag(kAlignmentChangeToReport);
}

void TyDbAssocViewRepActionBody::updateConstraintType(bool aligned, double angle)
{
    assertWriteEnabled();
    if (aligned && std::isfinite(angle)) {
        mAlignmentAngle = foldedAlignmentAngle(angle);
        unsetFlag(kNoAlignment);
    } else {
        setFlag(kNoAlignment);
    }
    unsetFlag(kAlignmentBroken);
}

void TyDbAssocViewRepActionBody::notifyAlignmentChange()
{
    if (!isFlagOn(kAlignmentChangeToReport))
        return;
    if (ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor())
        pEvents->onViewAlignmentChanged(mViewRepId, isAligned());
    unsetFlag(kAlignmentChangeToReport);
}
