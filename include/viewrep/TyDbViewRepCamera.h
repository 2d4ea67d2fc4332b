#pragma once
// The camera of a drawing view as a plain value (eye, target, up vector), with the operations
// that turn a parent's camera into a projected view's camera and set the standard orientations.
#include "TyHvExport.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "viewrep/TyDbViewRepEnums.h"
#include "viewrep/TyHalvornObjEnums.h"

#include <cstdint>

class TYHV_EXPORT TyDbViewRepCamera {
public:
    // Eye, target and up vector all zero.
    TyDbViewRepCamera();
    TyDbViewRepCamera(const TyDbViewRepCamera& other);
    TyDbViewRepCamera& operator=(const TyDbViewRepCamera& other);
    ~TyDbViewRepCamera();

    const TyGePoint3d& eye() const { return mEye; }
    const TyGePoint3d& target() const { return mTarget; }
    const TyGeVector3d& upVector() const { return mUpVector; }

    // From the eye towards the target, of unit length (zero while eye and target coincide).
    TyGeVector3d getViewDirection() const;

    // Sets the camera. The up vector is stored as given (normalised) when it is perpendicular to
    // the view direction, otherwise as its part perpendicular to the view direction, whose length
    // is the sine of the angle between them. Refused, with the camera left as it was, for a
    // coordinate that is not finite, an eye on the target, a zero up vector or one along the view
    // direction: none of these gives a camera frame.
    bool setEyeTargetUpVector(const TyGePoint3d& eye, const TyGePoint3d& target, const TyGeVector3d& upVector);

    // Turns the eye about the target: first by `angleAboutUp` about the up vector, then by
    // `angleAboutSide` (eye and up vector together) about the axis to the right of the view
    // direction. Right-handed; the target never moves.
    void orbit(double angleAboutUp, double angleAboutSide);

    // Turns the parent camera into the camera of a view projected into `zone`: with direction 1
    // the eye moves towards the zone, with -1 away from it. False, camera unchanged, for a value
    // that is not a zone.
    static bool adjustCamera(TyHalvornObj::ViewRepZoneType zone, int32_t direction, TyDbViewRepCamera& camera);

    // Looks at the camera's target from one of the standard orientations 0 to 9, with z up or,
    // when `yUp`, with y up; the eye ends 1 (orthographic) or the square root of 3 (isometric)
    // from the target. False, camera unchanged, for any other orientation.
    static bool changeCameraOrientation(TyDbViewRepEnums::ViewOrientType orientation, TyDbViewRepCamera& camera,
                                        bool yUp);

private:
    TyGePoint3d mEye;
    TyGePoint3d mTarget;
    TyGeVector3d mUpVector;
};
