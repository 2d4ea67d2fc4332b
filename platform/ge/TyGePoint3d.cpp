// 3D point constants and transformation.
#include "ge/TyGePoint3d.h"

#include "ge/TyGeMatrix3d.h"

const TyGePoint3d TyGePoint3d::kOrigin(0.0, 0.0, 0.0);

TyGePoint3d& TyGePoint3d::transformBy(const TyGeMatrix3d& m)
{
    const auto& e = m.entry;
    double tx = e[0][0] * x + e[0][1] * y + e[0][2] * z + e[0][3];
    double ty = e[1][0] * x + e[1][1] * y + e[1][2] * z + e[1][3];
    double tz = e[2][0] * x + e[2][1] * y + e[2][2] * z + e[2][3];
    double w = e[3][0] * x + e[3][1] * y + e[3][2] * z + e[3][3];
    // A perspective matrix divides by w; w of 0 maps to infinity, which no caller can use, so
    // the unprojected coordinates are kept then.
    if (w != 1.0 && w != 0.0)
        return set(tx / w, ty / w, tz / w);
    return set(tx, ty, tz);
}
