#pragma once
// The base of the geometry library's 3D curves.
#include "TyHostExport.h"
#include "ge/TyGeEntity3d.h"

class TYHOST_EXPORT TyGeCurve3d : public TyGeEntity3d {
public:
    ~TyGeCurve3d() override;

protected:
    TyGeCurve3d() = default;
    TyGeCurve3d(const TyGeCurve3d&) = default;
    TyGeCurve3d& operator=(const TyGeCurve3d&) = default;
};
