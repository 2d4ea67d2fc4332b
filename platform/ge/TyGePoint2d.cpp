// 2D point constants and transformation.
#include "ge/TyGePoint2d.h"

#include "ge/TyGeMatrix2d.h"

const TyGePoint2d TyGePoint2d::kOrigin(0.0, 0.0);

TyGePoint2d& TyGePoint2d::transformBy(const TyGeMatrix2d& m)
{
    double tx = m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2];
    double ty = m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2];
    double w = m.entry[2][0] * x + m.entry[2][1] * y + m.entry[2][2];
    // A projective matrix divides by w; w of 0 maps to infinity, which no caller can use, so
    // the unprojected coordinates are kept then.
    if (w != 1.0 && w != 0.0)
        return set(tx / w, ty / w);
    return set(tx, ty);
}
