// 3D point constants and transformation.
#include "ge/TyGePoint3d.h"

#include "TyGePointMath.h"

const TyGePoint3d TyGePoint3d::kOrigin(0.0, 0.0, 0.0);

TyGePoint3d& TyGePoint3d::transformBy(const TyGeMatrix3d& m)
{
    TyGePointMath::movePoint(m, *this);
    return *this;
}
