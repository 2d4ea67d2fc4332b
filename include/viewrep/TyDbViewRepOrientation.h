#pragma once
// The camera a drawing view keeps in the drawing: a small object the view hard-owns, holding the
// eye, target and up vector in engine space.
#include "TyHvExport.h"
#include "db/TyDbObject.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

class TYHV_EXPORT TyDbViewRepOrientation : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepOrientation);
    // Eye, target and up vector all zero.
    TyDbViewRepOrientation();
    TyDbViewRepOrientation(const TyGePoint3d& eye, const TyGePoint3d& target, const TyGeVector3d& upVector);
    ~TyDbViewRepOrientation() override;

    const TyGePoint3d& eye() const;
    const TyGePoint3d& target() const;
    const TyGeVector3d& upVector() const;
    void setEye(const TyGePoint3d& eye);
    void setTarget(const TyGePoint3d& target);
    void setUpVector(const TyGeVector3d& upVector);

    // The eye is filed before the target in both forms. A record that cannot be read whole leaves
    // the camera as it was.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyGePoint3d mTarget;
    TyGePoint3d mEye;
    TyGeVector3d mUpVector;
};
