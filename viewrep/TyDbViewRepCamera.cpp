#include "viewrep/TyDbViewRepCamera.h"

#include "ge/TyGeMatrix3d.h"

#include <cmath>

namespace {

// The turns of a projected view, per unit of direction. They fall a little short of a quarter
// and an eighth turn and are kept exactly so: every module that derives a projected view from the
// same parent must arrive at the same camera.
constexpr double kQuarterTurn = 1.5707963267946;
constexpr double kEighthTurn = 0.7853981633973;
constexpr double kDiagonalTilt = 0.6136577650010904;

struct ZoneTurn {
    double angleAboutUp;
    double angleAboutSide;
};

// Indexed by zone - 1.
constexpr ZoneTurn kZoneTurns[] = {
    {kQuarterTurn, 0.0},
    {kEighthTurn, -kDiagonalTilt},
    {0.0, -kQuarterTurn},
    {-kEighthTurn, -kDiagonalTilt},
    {-kQuarterTurn, 0.0},
    {-kEighthTurn, kDiagonalTilt},
    {0.0, kQuarterTurn},
    {kEighthTurn, kDiagonalTilt},
};

struct StandardView {
    TyGeVector3d direction;
    TyGeVector3d upVector;
};

// Indexed by orientation; the directions are not normalised, so that the eye of an isometric
// view ends the square root of 3 from the target.
constexpr StandardView kZUpViews[] = {
    {{0, 1, 0}, {0, 0, 1}},
    {{0, 0, -1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, 1}},
    {{0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, 1}},
    {{-1, 1, -1}, {0, 0, 1}},
    {{1, 1, -1}, {0, 0, 1}},
    {{-1, 1, 1}, {0, 0, 1}},
    {{1, 1, 1}, {0, 0, 1}},
};

constexpr StandardView kYUpViews[] = {
    {{0, 0, -1}, {0, 1, 0}},
    {{0, -1, 0}, {0, 0, -1}},
    {{-1, 0, 0}, {0, 1, 0}},
    {{0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}},
    {{1, 0, 0}, {0, 1, 0}},
    {{-1, -1, -1}, {0, 1, 0}},
    {{1, -1, -1}, {0, 1, 0}},
    {{-1, 1, -1}, {0, 1, 0}},
    {{1, 1, -1}, {0, 1, 0}},
};

bool isFinite(const TyGePoint3d& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

bool isFinite(const TyGeVector3d& vector)
{
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

}

TyDbViewRepCamera::TyDbViewRepCamera() = default;

TyDbViewRepCamera::TyDbViewRepCamera(const TyDbViewRepCamera& other) = default;

TyDbViewRepCamera& TyDbViewRepCamera::operator=(const TyDbViewRepCamera& other) = default;

TyDbViewRepCamera::~TyDbViewRepCamera() = default;

TyGeVector3d TyDbViewRepCamera::getViewDirection() const
{
    return (mTarget - mEye).normal();
}

bool TyDbViewRepCamera::setEyeTargetUpVector(const TyGePoint3d& eye, const TyGePoint3d& target,
                                             const TyGeVector3d& upVector)
{
    if (!isFinite(eye) || !isFinite(target) || !isFinite(upVector))
        return false;
    const TyGeVector3d direction = (target - eye).normal();
    const TyGeVector3d up = upVector.normal();
    // Without a direction, or with an up vector that has no part across it, the stored up vector
    // would be zero and every later frame built from it would normalise it into NaN.
    if (direction.isZeroLength() || up.isZeroLength() || up.isParallelTo(direction))
        return false;
    mEye = eye;
    mTarget = target;
    mUpVector = up.isPerpendicularTo(direction) ? up : direction.crossProduct(up).crossProduct(direction);
    return true;
}

void TyDbViewRepCamera::orbit(double angleAboutUp, double angleAboutSide)
{
    if (angleAboutUp != 0.0)
        mEye.transformBy(TyGeMatrix3d::rotation(angleAboutUp, mUpVector, mTarget));
    if (angleAboutSide == 0.0)
        return;
    const TyGeVector3d sideAxis = (mTarget - mEye).normal().crossProduct(mUpVector);
    mEye.transformBy(TyGeMatrix3d::rotation(angleAboutSide, sideAxis, mTarget));
    mUpVector.rotateBy(angleAboutSide, sideAxis);
}

bool TyDbViewRepCamera::adjustCamera(TyHalvornObj::ViewRepZoneType zone, int32_t direction,
                                     TyDbViewRepCamera& camera)
{
    if (zone < TyHalvornObj::kZoneRight || zone > TyHalvornObj::kZoneBottomRight)
        return false;
    const ZoneTurn& turn = kZoneTurns[zone - 1];
    const double factor = double(direction);
    camera.orbit(factor * turn.angleAboutUp, factor * turn.angleAboutSide);
    return true;
}

bool TyDbViewRepCamera::changeCameraOrientation(TyDbViewRepEnums::ViewOrientType orientation,
                                                TyDbViewRepCamera& camera, bool yUp)
{
    if (orientation < TyDbViewRepEnums::kFront || orientation > TyDbViewRepEnums::kIsoBottomLeft)
        return false;
    const StandardView& view = yUp ? kYUpViews[orientation] : kZUpViews[orientation];
    const TyGePoint3d target = camera.mTarget;
    camera.setEyeTargetUpVector(target - view.direction, target, view.upVector);
    return true;
}
