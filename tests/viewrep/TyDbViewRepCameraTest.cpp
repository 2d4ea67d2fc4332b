/*
 * The camera is checked as a set of three values, eye, target and up vector, against results
 * worked out by hand. The tests go from storing and refusing values, through free orbiting, to the
 * turns for projected zones and the standard orientations, with a short check of the compute
 * context's flags at the end. Many of them start from the same camera looking straight down, so
 * that an expected result can be followed axis by axis. Tolerances carry meaning here: 0.0 asks
 * for values that come through unchanged, while the tight ones tell the module's rounded angles
 * from the full-precision ones.
 */
#include "viewrep/TyDbViewRepCamera.h"

#include "viewrep/TyDbViewRepComputeContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <numbers>

namespace {

// The turns of a projected view exactly as the module uses them.
constexpr double kQuarter = 1.5707963267946;
// This falls short of pi/4 by about 1.5e-13, which moves an eye 10 units away by about 1.5e-12,
// still well above kTight.
constexpr double kEighth = 0.7853981633973;
// Used for the even zones, where it turns about the side axis and goes together with an eighth
// turn about the up vector.
constexpr double kTilt = 0.6136577650010904;

// Tight enough to tell these turns from the full-precision quarter and eighth turns on a camera
// 10 units from its target (they differ by about 3e-12 there).
constexpr double kTight = 1e-13;

::testing::AssertionResult isNear(const TyGeVector3d& actual, const TyGeVector3d& expected, double tolerance)
{
    // Each component is compared by itself and the bound is inclusive, so a tolerance of 0.0 means
    // equality, with -0 and 0 counted as equal. A NaN in either vector fails the comparison, as
    // does the same infinity in both, because their difference is NaN.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance
        && std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    // Seventeen significant digits identify a double uniquely, so a mismatch around 1e-13 stays
    // visible in the message.
    return ::testing::AssertionFailure() << std::setprecision(17) << "(" << actual.x << ", " << actual.y << ", "
                                         << actual.z << ") is not within " << tolerance << " of (" << expected.x
                                         << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult isNear(const TyGePoint3d& actual, const TyGePoint3d& expected, double tolerance)
{
    return isNear(actual.asVector(), expected.asVector(), tolerance);
}

::testing::AssertionResult isSameCamera(const TyDbViewRepCamera& actual, const TyDbViewRepCamera& expected)
{
    if (isNear(actual.eye(), expected.eye(), 0.0) && isNear(actual.target(), expected.target(), 0.0)
        && isNear(actual.upVector(), expected.upVector(), 0.0))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the camera is another one";
}

// Looks along -Z from 10 units above `target`, with +Y up.
TyDbViewRepCamera topDownCamera(const TyGePoint3d& target)
{
    TyDbViewRepCamera camera;
    // The up vector is already of unit length and square to the view direction, so it is stored as
    // given. EXPECT is used because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(camera.setEyeTargetUpVector(target + TyGeVector3d(0, 0, 10), target, TyGeVector3d(0, 1, 0)));
    return camera;
}

}

TEST(ViewRepCamera, StartsAllZeroAndCopiesAllNineValues)
{
    // A default camera holds a zero up vector, a state that setEyeTargetUpVector() refuses to set.
    const TyDbViewRepCamera empty;
    EXPECT_TRUE(isNear(empty.eye(), TyGePoint3d(0, 0, 0), 0.0));
    EXPECT_TRUE(isNear(empty.target(), TyGePoint3d(0, 0, 0), 0.0));
    EXPECT_TRUE(isNear(empty.upVector(), TyGeVector3d(0, 0, 0), 0.0));

    TyDbViewRepCamera copy;
    copy = topDownCamera(TyGePoint3d(1, 2, 3));
    EXPECT_TRUE(isSameCamera(copy, topDownCamera(TyGePoint3d(1, 2, 3))));
}

TEST(ViewRepCamera, StoresTheUpVectorsPartAcrossTheViewDirectionWithoutNormalisingIt)
{
    struct Case {
        const char* what;
        TyGePoint3d eye;
        TyGePoint3d target;
        TyGeVector3d up;
        TyGeVector3d storedUp;
    };
    // The given vector is normalised first, and then its part along the view direction is taken
    // away. {0, 5, 0} therefore gives length 1, not 5, while {0, 1, 1} becomes (0, 0.707, 0.707)
    // and keeps (0, 0.707, 0), whose length is the sine of the 45 degrees between up vector and
    // direction.
    const Case cases[] = {
        {"perpendicular up is normalised", {0, 0, 10}, {0, 0, 0}, {0, 5, 0}, {0, 1, 0}},
        {"oblique up keeps the sine as length", {0, 0, 10}, {0, 0, 0}, {0, 1, 1}, {0, std::sqrt(0.5), 0}},
        {"oblique up, eye off the axes", {3, 4, 5}, {3, 4, -5}, {1, 0, -1}, {std::sqrt(0.5), 0, 0}},
        {"nearly along the direction but outside the tolerance", {0, 0, 10}, {0, 0, 0}, {1e-6, 0, 1}, {1e-6, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbViewRepCamera camera;
        ASSERT_TRUE(camera.setEyeTargetUpVector(c.eye, c.target, c.up));
        EXPECT_TRUE(isNear(camera.eye(), c.eye, 0.0));
        EXPECT_TRUE(isNear(camera.target(), c.target, 0.0));
        EXPECT_TRUE(isNear(camera.upVector(), c.storedUp, 1e-15));
    }
    TyDbViewRepCamera camera;
    ASSERT_TRUE(camera.setEyeTargetUpVector({0, 0, 10}, {0, 0, 0}, {0, 1, 1}));
    EXPECT_DOUBLE_EQ(camera.upVector().y, 0.7071067811865476);
    // The direction points from eye to target and is of unit length, although the two lie 10 units
    // apart.
    EXPECT_TRUE(isNear(camera.getViewDirection(), TyGeVector3d(0, 0, -1), 0.0));
}

TEST(ViewRepCamera, ADegenerateCameraIsRefusedInsteadOfStoringAZeroUpVector)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        TyGePoint3d eye;
        TyGePoint3d target;
        TyGeVector3d up;
    };
    // An up vector 1e-12 off the view direction is refused here, while one 1e-6 off is stored in
    // the test above, so the tolerance lies between the two.
    const Case cases[] = {
        {"NaN eye", {nan, 0, 10}, {0, 0, 0}, {0, 1, 0}},
        {"infinite target", {0, 0, 10}, {0, -inf, 0}, {0, 1, 0}},
        {"NaN up vector", {0, 0, 10}, {0, 0, 0}, {0, 0, nan}},
        {"eye on the target", {2, 2, 2}, {2, 2, 2}, {0, 1, 0}},
        {"eye within the tolerance of the target", {2, 2, 2 + 1e-12}, {2, 2, 2}, {0, 1, 0}},
        {"up along the view direction", {0, 0, 10}, {0, 0, 0}, {0, 0, -3}},
        {"up against the view direction", {0, 0, 10}, {0, 0, 0}, {0, 0, 1}},
        {"up within the tolerance of the view direction", {0, 0, 10}, {0, 0, 0}, {1e-12, 0, 1}},
        {"zero up vector", {0, 0, 10}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a valid camera makes a partial write visible: a refusal has to leave eye,
        // target and up vector exactly as they were.
        TyDbViewRepCamera camera = topDownCamera(TyGePoint3d(1, 2, 3));
        const TyDbViewRepCamera before = camera;
        EXPECT_FALSE(camera.setEyeTargetUpVector(c.eye, c.target, c.up));
        EXPECT_TRUE(isSameCamera(camera, before));
        EXPECT_TRUE(camera.upVector().isUnitLength());
    }
}

TEST(ViewRepCamera, OrbitTurnsTheEyeAboutTheTargetRightHanded)
{
    // The target lies off the origin, so a turn made about the origin instead of the target would
    // fail.
    const TyGePoint3d target(1, 2, 3);
    TyDbViewRepCamera still = topDownCamera(target);
    still.orbit(0.0, 0.0);
    EXPECT_TRUE(isSameCamera(still, topDownCamera(target)));

    // A quarter turn about +Y takes +Z to +X.
    TyDbViewRepCamera aboutUp = topDownCamera(target);
    // The first angle turns about the up vector, the second about the side axis, both in radians.
    aboutUp.orbit(std::numbers::pi / 2, 0.0);
    EXPECT_TRUE(isNear(aboutUp.eye(), target + TyGeVector3d(10, 0, 0), 1e-12));
    EXPECT_TRUE(isNear(aboutUp.target(), target, 0.0));
    // The up vector is the axis of this turn, so it must come through without even a rounding
    // error.
    EXPECT_TRUE(isNear(aboutUp.upVector(), TyGeVector3d(0, 1, 0), 0.0));

    // The side axis is direction x up = +X here: a quarter turn takes the eye from +Z to -Y and
    // the up vector from +Y to +Z.
    TyDbViewRepCamera aboutSide = topDownCamera(target);
    aboutSide.orbit(0.0, std::numbers::pi / 2);
    EXPECT_TRUE(isNear(aboutSide.eye(), target + TyGeVector3d(0, -10, 0), 1e-12));
    EXPECT_TRUE(isNear(aboutSide.target(), target, 0.0));
    EXPECT_TRUE(isNear(aboutSide.upVector(), TyGeVector3d(0, 0, 1), 1e-15));
}

TEST(ViewRepCamera, ProjectedZonesTurnTheParentCameraByTheModulesOwnAngles)
{
    struct Case {
        int zone;
        int direction;
        double angleAboutUp;      // per unit of direction
        double angleAboutSide;
    };
    // Odd zones take one quarter turn about a single axis; even zones combine an eighth turn about
    // the up vector with a tilt about the side axis. The direction multiplies both angles: zone 2
    // with direction 2 turns by 2 * kEighth, which is as far about the up vector as zone 1 goes,
    // and tilts by -2 * kTilt.
    const Case cases[] = {
        {1, 1, kQuarter, 0.0},
        {2, 1, kEighth, -kTilt},
        {3, 1, 0.0, -kQuarter},
        {4, 1, -kEighth, -kTilt},
        {5, 1, -kQuarter, 0.0},
        {6, 1, -kEighth, kTilt},
        {7, 1, 0.0, kQuarter},
        {8, 1, kEighth, kTilt},
        {1, -1, kQuarter, 0.0},
        {4, -1, -kEighth, -kTilt},
        {7, -1, 0.0, kQuarter},
        {2, 2, kEighth, -kTilt},
    };
    const TyGePoint3d target(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zone " << c.zone << ", direction " << c.direction);
        TyDbViewRepCamera camera = topDownCamera(target);
        ASSERT_TRUE(TyDbViewRepCamera::adjustCamera(TyHalvornObj::ViewRepZoneType(c.zone), c.direction, camera));
        // By hand for a camera 10 above its target looking down with +Y up: the turn a about +Y
        // puts the eye at 10 (sin a, 0, cos a); the side axis is then (cos a, 0, -sin a), about
        // which the turn b takes eye and up vector to the values below.
        const double a = c.direction * c.angleAboutUp;
        const double b = c.direction * c.angleAboutSide;
        // For zone 3 with direction 1, a is 0 and b is -kQuarter, which gives an eye offset of
        // about (0, 10, 0) and an up vector of about (0, 0, -1).
        const TyGeVector3d eyeOffset(10 * std::sin(a) * std::cos(b), -10 * std::sin(b), 10 * std::cos(a) * std::cos(b));
        const TyGeVector3d up(std::sin(a) * std::sin(b), std::cos(b), std::cos(a) * std::sin(b));
        EXPECT_TRUE(isNear(camera.eye(), target + eyeOffset, kTight));
        EXPECT_TRUE(isNear(camera.target(), target, 0.0));
        EXPECT_TRUE(isNear(camera.upVector(), up, kTight));
    }
}

TEST(ViewRepCamera, ZoneOneLooksFromTheRightAndZoneThreeFromAbove)
{
    const TyGePoint3d target(1, 2, 3);
    TyDbViewRepCamera right = topDownCamera(target);
    ASSERT_TRUE(TyDbViewRepCamera::adjustCamera(TyHalvornObj::kZoneRight, 1, right));
    // The bound is 1e-11 rather than kTight because the comparison is with the exact axis, which
    // the module's quarter turn misses by about 3e-12.
    EXPECT_TRUE(isNear(right.eye(), target + TyGeVector3d(10, 0, 0), 1e-11));
    EXPECT_TRUE(isNear(right.upVector(), TyGeVector3d(0, 1, 0), 1e-11));
    // The module's quarter turn falls short by 3e-13: the eye stays that far off the axis.
    EXPECT_NEAR(right.eye().z - target.z, 10 * std::cos(kQuarter), 1e-14);
    // This pins the shortened angle from below: 10 * cos(kQuarter) is about 3e-12, whereas pi/2 in
    // full precision would leave about 6e-16 and fail here.
    EXPECT_GT(right.eye().z - target.z, 2e-12);

    TyDbViewRepCamera top = topDownCamera(target);
    ASSERT_TRUE(TyDbViewRepCamera::adjustCamera(TyHalvornObj::kZoneTop, 1, top));
    EXPECT_TRUE(isNear(top.eye(), target + TyGeVector3d(0, 10, 0), 1e-11));
    // The up vector turns along with the eye: as the eye goes from +Z to +Y, up goes from +Y to
    // -Z.
    EXPECT_TRUE(isNear(top.upVector(), TyGeVector3d(0, 0, -1), 1e-11));
}

TEST(ViewRepCamera, AdjustingRefusesValuesThatAreNotZonesAndZeroDirectionKeepsTheCamera)
{
    // 0 and 9 are the nearest values outside the valid range of 1 to 8. The direction passed is 1,
    // so a turn made in spite of the refusal would show.
    for (int zone : {0, 9, -1, 100}) {
        SCOPED_TRACE(zone);
        TyDbViewRepCamera camera = topDownCamera(TyGePoint3d(1, 2, 3));
        EXPECT_FALSE(TyDbViewRepCamera::adjustCamera(TyHalvornObj::ViewRepZoneType(zone), 1, camera));
        EXPECT_TRUE(isSameCamera(camera, topDownCamera(TyGePoint3d(1, 2, 3))));
    }
    for (int zone = 1; zone <= 8; ++zone) {
        SCOPED_TRACE(zone);
        TyDbViewRepCamera camera = topDownCamera(TyGePoint3d(1, 2, 3));
        // A zero direction makes both angles zero, which counts as success and not as a refusal.
        EXPECT_TRUE(TyDbViewRepCamera::adjustCamera(TyHalvornObj::ViewRepZoneType(zone), 0, camera));
        EXPECT_TRUE(isSameCamera(camera, topDownCamera(TyGePoint3d(1, 2, 3))));
    }
}

TEST(ViewRepCamera, StandardOrientationsLookAtTheTargetFromTheirDirection)
{
    struct Case {
        int orientation;
        bool yUp;
        TyGeVector3d direction;   // eye = target - direction
        TyGeVector3d storedUp;    // the given up vector's part across the direction
    };
    const double third = 1.0 / 3.0;
    // For orientation 6 with z up, the given up vector is (0, 0, 1) and the direction (-1, 1, -1)
    // / sqrt(3). Their product is -1 / sqrt(3), and taking that part away leaves (-1/3, 1/3, 2/3).
    // The y-up rows are the z-up rows with (x, y, z) turned into (x, z, -y), for the direction and
    // the stored up vector alike, so a change to one half belongs in the other too.
    const Case cases[] = {
        {0, false, {0, 1, 0}, {0, 0, 1}},
        {1, false, {0, 0, -1}, {0, 1, 0}},
        {2, false, {-1, 0, 0}, {0, 0, 1}},
        {3, false, {0, -1, 0}, {0, 0, 1}},
        {4, false, {0, 0, 1}, {0, -1, 0}},
        {5, false, {1, 0, 0}, {0, 0, 1}},
        {6, false, {-1, 1, -1}, {-third, third, 2 * third}},
        {7, false, {1, 1, -1}, {third, third, 2 * third}},
        {8, false, {-1, 1, 1}, {third, -third, 2 * third}},
        {9, false, {1, 1, 1}, {-third, -third, 2 * third}},
        {0, true, {0, 0, -1}, {0, 1, 0}},
        {1, true, {0, -1, 0}, {0, 0, -1}},
        {2, true, {-1, 0, 0}, {0, 1, 0}},
        {3, true, {0, 0, 1}, {0, 1, 0}},
        {4, true, {0, 1, 0}, {0, 0, 1}},
        {5, true, {1, 0, 0}, {0, 1, 0}},
        {6, true, {-1, -1, -1}, {-third, 2 * third, -third}},
        {7, true, {1, -1, -1}, {third, 2 * third, -third}},
        {8, true, {-1, 1, -1}, {third, 2 * third, third}},
        {9, true, {1, 1, -1}, {-third, 2 * third, third}},
    };
    const TyGePoint3d target(5, 5, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "orientation " << c.orientation << (c.yUp ? ", y up" : ", z up"));
        TyDbViewRepCamera camera = topDownCamera(target);
        ASSERT_TRUE(TyDbViewRepCamera::changeCameraOrientation(TyDbViewRepEnums::ViewOrientType(c.orientation),
                                                               camera, c.yUp));
        // The former distance of 10 is not kept: the eye ends up 1 unit from the target for
        // orientations 0 to 5 and sqrt(3) units for 6 to 9. The small whole numbers involved allow
        // an exact comparison.
        EXPECT_TRUE(isNear(camera.eye(), target - c.direction, 0.0));
        EXPECT_TRUE(isNear(camera.target(), target, 0.0));
        EXPECT_TRUE(isNear(camera.upVector(), c.storedUp, 1e-15));
    }
}

TEST(ViewRepCamera, TopViewOfTheStandardExampleAndOrientationsBeyondNineAreRefused)
{
    TyDbViewRepCamera camera = topDownCamera(TyGePoint3d(5, 5, 0));
    // This camera is oblique and has another up vector, to show that nothing but the target
    // carries over: the eye lands 1 above it at (5, 5, 1) and up becomes +Y.
    ASSERT_TRUE(camera.setEyeTargetUpVector({7, 7, 7}, {5, 5, 0}, {1, 0, 0}));
    ASSERT_TRUE(TyDbViewRepCamera::changeCameraOrientation(TyDbViewRepEnums::kTop, camera, false));
    EXPECT_TRUE(isNear(camera.eye(), TyGePoint3d(5, 5, 1), 0.0));
    EXPECT_TRUE(isNear(camera.upVector(), TyGeVector3d(0, 1, 0), 0.0));

    for (int orientation : {10, 14, 20, 21, -1}) {
        SCOPED_TRACE(orientation);
        // The snapshot is the camera left by the successful change above, which a refused
        // orientation must not disturb.
        const TyDbViewRepCamera before = camera;
        EXPECT_FALSE(TyDbViewRepCamera::changeCameraOrientation(TyDbViewRepEnums::ViewOrientType(orientation),
                                                                camera, false));
        EXPECT_TRUE(isSameCamera(camera, before));
    }
}

TEST(ViewRepComputeContext, StartsClearAndCopiesItsFlags)
{
    TyDbViewRepComputeContext context;
    EXPECT_EQ(context.flags(), 0);
    // Bits 0 and 15 are set, so a copy narrowed to 8 bits would lose the upper one, and one passed
    // through a signed 16-bit type would come back negative.
    context.setFlags(0x8001);
    TyDbViewRepComputeContext copy;
    copy = context;
    EXPECT_EQ(copy.flags(), 0x8001);
}
